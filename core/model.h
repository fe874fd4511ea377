#pragma once
// Typed records the screens read: what the service tells about languages and support contacts,
// in our own names and types. Each is filled from a reply in one place (core/wire/records.h);
// no screen reads a reply key for these.
#include <string>

namespace velk {

// One language the member can choose.
struct Language {
  std::string id;  // decimal digits only: it goes into statements unquoted
  std::string nameArabic;
  std::string nameEnglish;
  std::string symbol;  // the flag's country symbol, as received
  bool rightToLeft = false;
};

// How members reach support, from the server settings.
struct SupportContacts {
  std::string webLink;
  std::string phone;  // with a leading "+" instead of the "00" the service stores
  std::string email;
};

}  // namespace velk
