/*
 * Turns addresses, numbers and texts into https links, or into nullopt when the input does not
 * qualify. The builders run small character checks first and join strings only afterwards, and the
 * two WhatsApp ones share the check of their base. The mail check stands apart: it builds nothing
 * and tests both parts against lists of allowed characters.
 */
#include "screens/settings/contact_links.h"

#include <algorithm>
#include <cctype>

namespace velk {

namespace {
constexpr std::string_view kHttps = "https://";

bool isAsciiAlnum(unsigned char c) {
  // The range test comes first, so the locale-dependent isalnum is not asked about bytes from 0x80
  // up.
  return c < 0x80 && std::isalnum(c);
}

bool startsWithHttps(std::string_view text) {
  if (text.size() <= kHttps.size()) return false;
  return std::equal(kHttps.begin(), kHttps.end(), text.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

bool hasSpaceOrControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7F;
  });
}

// A scheme is letters, digits, "+", "-" and "." before the first ":", starting with a letter.
bool namesAScheme(std::string_view text) {
  auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  // A "/" before the colon fails here, so "velk.app/a:b" names no scheme and its colon is part of
  // the path.
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return isAsciiAlnum(c) || c == '+' || c == '-' || c == '.';
  });
}

std::optional<std::string_view> httpsBase(std::string_view base) {
  if (!startsWithHttps(base) || hasSpaceOrControl(base)) return std::nullopt;
  return base;
}
}  // namespace

std::optional<std::string> supportWebLink(std::string_view address) {
  // Tested before the https shortcut, so that an https address with a line break in it is refused
  // too.
  if (address.empty() || hasSpaceOrControl(address)) return std::nullopt;
  if (startsWithHttps(address)) return std::string(address);
  // "velk.app/help" is meant as a web page; "http:", "file:", "javascript:" ... are not opened.
  if (namesAScheme(address) || address.find("//") == 0) return std::nullopt;
  return std::string(kHttps) + std::string(address);
}

std::optional<std::string> whatsAppChatLink(std::string_view base, std::string_view phone) {
  auto checked = httpsBase(base);
  if (!checked || phone.empty()) return std::nullopt;
  std::string_view trimmed = *checked;
  while (trimmed.size() > kHttps.size() && trimmed.back() == '/') trimmed.remove_suffix(1);
  // The "+" of an international number stays: the messenger reads the path as it is.
  return std::string(trimmed) + "/" + encodePathSegment(phone) + "?text=Hi";
}

std::optional<std::string> whatsAppShareLink(std::string_view base, std::string_view text) {
  auto checked = httpsBase(base);
  if (!checked) return std::nullopt;
  return std::string(*checked) + "?text=" + percentEncode(text);
}

bool isPlainMailAddress(std::string_view address) {
  auto at = address.find('@');
  // Both parts need a character: in "help@" at + 1 is 5, the size, so it fails.
  if (at == std::string_view::npos || at == 0 || at + 1 >= address.size()) return false;
  if (address.find('@', at + 1) != std::string_view::npos) return false;
  std::string_view local = address.substr(0, at);
  std::string_view domain = address.substr(at + 1);
  auto localOk = [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) return true;  // internationalised addresses
    return isAsciiAlnum(c) ||
           std::string_view("!$'*+-=^_`{|}~.").find(ch) != std::string_view::npos;
  };
  auto domainOk = [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c >= 0x80 || isAsciiAlnum(c) || c == '-' || c == '.';
  };
  // domain has at least one character by now, so front() and back() may be read.
  return std::all_of(local.begin(), local.end(), localOk) &&
         std::all_of(domain.begin(), domain.end(), domainOk) && domain.front() != '.' &&
         domain.back() != '.';
}

}  // namespace velk
