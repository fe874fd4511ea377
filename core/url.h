#pragma once
// Putting outside texts into links and download addresses.
#include <string>
#include <string_view>

namespace velk {

// Every byte outside the unreserved characters (letters, digits, "-", ".", "_", "~") as %XX,
// byte by byte, so a name or a number can never add a path, a query or a fragment to a link.
std::string percentEncode(std::string_view text);
// One segment of a link's path: every byte that a segment may not hold as it is ("/", "?", "#",
// "%", spaces, controls, non-ASCII ...) as %XX; letters, digits, "-._~", the sub-delimiters
// ("+" of a phone number among them), ":" and "@" stay. A segment of dots alone is encoded
// whole, so it cannot climb the path.
std::string encodePathSegment(std::string_view text);

}  // namespace velk
