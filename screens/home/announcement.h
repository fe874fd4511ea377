#pragma once
// The service's announcements (core/model.h, read from a reply by core/wire/replies.h), shown
// once per device. The rules here decide whether an announcement's file name and link may be
// used; they are pure so that every hostile value is tested.
#include <string>

namespace velk {

// A file name from the service is used only when it is plain: not empty, no separators, no
// "..", nothing but letters, digits, '.', '_' and '-'.
bool plainMediaFileName(const std::string& name);

// Links from the service go to the system only with the scheme http or https.
bool openableLink(const std::string& url);

}  // namespace velk
