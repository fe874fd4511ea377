/*
 * Splits one statement into tokens in a single scan from left to right, and gives up on the whole
 * input at the first thing it does not know. Length, NUL bytes and UTF-8 are checked over the full
 * input first, so the scan can go byte by byte. Each branch of the scan starts at i, finds the end
 * j of its token, stores the token and moves i there; input that no branch takes is refused. Bytes
 * outside ASCII can therefore only get through inside strings and quoted identifiers.
 */
#include "service/sql/tokenizer.h"

namespace velk::service::sql {

namespace {

bool isWordStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isWordChar(unsigned char c) {
  return isWordStart(c) || (c >= '0' && c <= '9');
}
bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
bool isSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
// Control bytes other than the usual white space never belong in a statement, not even
// inside a string: the codec leaves none in member texts.
bool isBadControl(unsigned char c) {
  // c is unsigned, so the bytes of multi-byte characters, 0x80 and up, do not fall below 0x20 and
  // pass.
  return (c < 0x20 && !isSpace(c)) || c == 0x7f;
}

// Returns nullopt_t so that a caller can report and leave in one return statement. The reason is
// written only on failure; after a success *whyNot still holds whatever it held before.
std::nullopt_t fail(std::string* whyNot, const char* reason) {
  if (whyNot) *whyNot = reason;
  return std::nullopt;
}

}  // namespace

// The lead byte gives the length and the top bits, and each continuation byte adds six more: d9 85
// gives 0x19, then 0x19 * 64 + 5 = 0x645. An empty string is valid.
bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    unsigned cp = 0;
    // Starts at c2 because c0 and c1 could only encode values below 0x80; that is why the range
    // check below needs no case for two bytes.
    if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
      cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Must come before the loop, which reads up to s[i + len - 1].
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    // e0 80 80 decodes to 0 and is refused as overlong; f4 90 80 80 decodes to 0x110000, just past
    // the last code point.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff))) return false;
    if (cp >= 0xd800 && cp <= 0xdfff) return false;
    i += len;
  }
  return true;
}

std::optional<std::vector<Token>> tokenize(std::string_view in, std::string* whyNot,
                                           bool templates) {
  if (in.size() > kMaxStatementBytes) return fail(whyNot, "statement too long");
  if (in.find('\0') != std::string_view::npos) return fail(whyNot, "NUL byte");
  if (!isValidUtf8(in)) return fail(whyNot, "invalid UTF-8");
  std::vector<Token> out;
  std::size_t i = 0;
  const std::size_t n = in.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(in[i]);
    if (isSpace(c)) {
      ++i;
      continue;
    }
    if (isBadControl(c)) return fail(whyNot, "control character");
    // A single - or / is refused further down as well; these two checks give comments a reason of
    // their own. Inside a string the same characters are text, since the string branch has
    // consumed them before the scan gets here.
    if (c == '-' && i + 1 < n && in[i + 1] == '-') return fail(whyNot, "comment");
    if (c == '/' && i + 1 < n && in[i + 1] == '*') return fail(whyNot, "comment");
    if (isWordStart(c)) {
      std::size_t j = i;
      while (j < n && isWordChar(static_cast<unsigned char>(in[j]))) ++j;
      out.push_back({TokenKind::Word, std::string(in.substr(i, j - i))});
      i = j;
      continue;
    }
    if (isDigit(c)) {
      std::size_t j = i;
      while (j < n && isDigit(static_cast<unsigned char>(in[j]))) ++j;
      // "12abc", "1.5", "0x1f" and "1e9" are no numbers of ours.
      if (j < n && (isWordChar(static_cast<unsigned char>(in[j])) || in[j] == '.'))
        return fail(whyNot, "malformed number");
      out.push_back({TokenKind::Number, std::string(in.substr(i, j - i))});
      i = j;
      continue;
    }
    if (c == '\'') {
      std::string text;
      std::size_t j = i + 1;
      bool closed = false;
      // A quote followed by another quote adds one quote to the text and the loop goes on; any
      // other quote ends the string. So '' is an empty string and '''' is a single quote.
      while (j < n) {
        const auto cc = static_cast<unsigned char>(in[j]);
        if (cc == '\'') {
          if (j + 1 < n && in[j + 1] == '\'') {
            text.push_back('\'');
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        if (isBadControl(cc)) return fail(whyNot, "control character");
        text.push_back(static_cast<char>(cc));
        ++j;
      }
      if (!closed) return fail(whyNot, "unterminated string");
      // 'a''b' is one string; 'a' 'b' (two literals in a row) is refused by the parser.
      out.push_back({TokenKind::String, std::move(text)});
      i = j;
      continue;
    }
    if (c == '[' || c == '"') {
      const char close = c == '[' ? ']' : '"';
      std::string text;
      std::size_t j = i + 1;
      bool closed = false;
      while (j < n) {
        if (in[j] == close) {
          if (j + 1 < n && in[j + 1] == close) {
            text.push_back(close);
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        // Stricter than in strings: a line break is refused in a quoted identifier, while a tab is
        // still allowed.
        if (isBadControl(static_cast<unsigned char>(in[j])) || in[j] == '\n' || in[j] == '\r')
          return fail(whyNot, "control character");
        text.push_back(in[j]);
        ++j;
      }
      if (!closed) return fail(whyNot, "unterminated identifier");
      if (text.empty()) return fail(whyNot, "empty identifier");
      out.push_back({TokenKind::Word, std::move(text), true});
      i = j;
      continue;
    }
    // With templates off, # and $ fall through to the final switch and are refused there.
    if (templates && (c == '#' || c == '$')) {
      std::size_t j = i + 1;
      while (j < n && isWordChar(static_cast<unsigned char>(in[j]))) ++j;
      if (j == i + 1) return fail(whyNot, "empty placeholder");
      out.push_back({c == '#' ? TokenKind::NumberSlot : TokenKind::TextSlot,
                     std::string(in.substr(i + 1, j - i - 1))});
      i = j;
      continue;
    }
    // Two-character operators are tried first, or <= would become < and =. At the last byte substr
    // returns just one character, so nothing is read past the end.
    const auto two = in.substr(i, 2);
    if (two == "<>" || two == "<=" || two == ">=" || two == "!=") {
      out.push_back({TokenKind::Op, two == "!=" ? std::string("<>") : std::string(two)});
      i += 2;
      continue;
    }
    switch (c) {
      case '=':
      case '<':
      case '>':
      case '(':
      case ')':
      case ',':
      case '.':
      case '*':
      case ';':
        out.push_back({TokenKind::Op, std::string(1, static_cast<char>(c))});
        ++i;
        // Continues the while loop, not the switch, so the scan goes on with the next byte.
        continue;
      default:
        return fail(whyNot, "unexpected character");
    }
  }
  return out;
}

}  // namespace velk::service::sql
