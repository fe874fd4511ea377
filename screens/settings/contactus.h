#pragma once
// `contactus`: four ways to reach support (web page, WhatsApp chat, mail, WhatsApp share),
// from the addresses of the global settings row. Sends nothing to the web service; every link
// goes through contact_links.h, so an address with the wrong scheme opens nothing. Captions of
// screen 5.
#include "screens/common/screen.h"

namespace velk {

class ContactScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;

 private:
  void addEntry(Group& panel, int entry, double y);
  void openWebPage();
  void askWhatsAppChat();
  void openMailForm();
  void shareByWhatsApp();
  void openLink(const std::optional<std::string>& link);
};

}  // namespace velk
