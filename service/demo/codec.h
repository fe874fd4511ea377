// The app's text codec, encoding direction only: demo texts are stored the way the app
// stores what a member types, so the app decodes them for display like any stored text.
#pragma once

#include <string>
#include <string_view>

namespace velk::service::demo {

// Replaces, in table order and each over the whole text, the digit groups "000".."009" and
// the characters that carry a meaning in statements, form bodies and JSON unwrapping with
// tokens of letters, digits and underscores. Bytes outside the table (letters of every
// script, spaces, full stops...) pass unchanged; "" gives "".
std::string unClean(std::string_view text);

}  // namespace velk::service::demo
