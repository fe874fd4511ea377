#pragma once
// Putting outside texts into links and download addresses.
#include <string>
#include <string_view>

namespace velk {

// Every byte outside the unreserved characters (letters, digits, "-", ".", "_", "~") as %XX,
// byte by byte, so a name or a number can never add a path, a query or a fragment to a link.
std::string percentEncode(std::string_view text);

}  // namespace velk
