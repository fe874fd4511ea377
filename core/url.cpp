#include "core/url.h"

#include <algorithm>

namespace velk {

namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// The characters besides the unreserved ones that a path segment holds as they are: the
// sub-delimiters, ":" and "@".
bool pathCharacter(unsigned char c) {
  return unreserved(c) || c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' ||
         c == '*' || c == '+' || c == ',' || c == ';' || c == '=' || c == ':' || c == '@';
}

template <class Keep>
std::string encodeExcept(std::string_view text, Keep keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string percentEncode(std::string_view text) {
  return encodeExcept(text, unreserved);
}

std::string encodePathSegment(std::string_view text) {
  // "." and ".." would climb the path when the link is resolved.
  if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '.'; })) {
    return encodeExcept(text, [](unsigned char) { return false; });
  }
  return encodeExcept(text, pathCharacter);
}

}  // namespace velk
