#pragma once
// The text rules of the own-profile screens, kept apart from drawing so that each can be
// checked on its own: the phone's first digit, what an edit box opens with, and the camera's
// capture file name. Cuts to a width or a byte count are the shared ones of
// screens/components/name_cut.h.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// While the phone is typed: a field holding just "0" is emptied, so no number begins with 0.
std::string phoneWhileTyping(const std::string& text);

// What a details row's edit box opens with: "" when the shown value reads as 0; else the value
// without the unit and placeholder captions, and "" again when that reads as 0.
std::string editBoxText(const std::string& shown, const std::vector<std::string>& captions);

// The camera capture's file name: year_month_day_hour_minute_second.jpg, no leading zeros.
std::string captureFileName(const std::tm& local);

}  // namespace velk
