#pragma once
// The text rules of the member's own profile screens, kept apart from drawing so that each
// can be checked on its own: shortening for display, the phone's first digit, the byte limits
// of the details rows, what an edit box opens with, and the camera's capture file name.
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// The text whole when it is no wider than `maxWidth`; otherwise the longest start of it,
// followed by "..", that is narrower. A cut never ends inside a UTF-8 letter (an Arabic
// letter's lead byte 216 or 217 included).
std::string shortenToWidth(const std::string& text, double maxWidth,
                           const std::function<double(const std::string&)>& width);

// While the phone is typed: a field holding just "0" is emptied, so no number begins with 0.
std::string phoneWhileTyping(const std::string& text);

// A typed text cut back to `limit` bytes, at a letter boundary so the stored text stays valid
// UTF-8.
std::string cutToBytes(const std::string& text, std::size_t limit);

// What a details row's edit box opens with: "" when the shown value reads as 0; else the value
// without the unit and placeholder captions, and "" again when that reads as 0.
std::string editBoxText(const std::string& shown, const std::vector<std::string>& captions);

// The camera capture's file name: year_month_day_hour_minute_second.jpg, no leading zeros.
std::string captureFileName(const std::tm& local);

}  // namespace velk
