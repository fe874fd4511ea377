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

namespace {

// One pass over a statement. next() takes the token (or white space) at the read position,
// appends it and moves past it; on a refusal it keeps the reason and returns false.
class Lexer {
 public:
  Lexer(std::string_view in, bool templates) : in_(in), templates_(templates) {}

  std::optional<std::vector<Token>> run(std::string* whyNot) {
    while (pos_ < in_.size()) {
      if (!next()) return fail(whyNot, why_);
    }
    return std::move(out_);
  }

 private:
  bool next() {
    const unsigned char c = at(pos_);
    if (isSpace(c)) {
      ++pos_;
      return true;
    }
    if (isBadControl(c)) return refuse("control character");
    if ((c == '-' && peekIs(pos_ + 1, '-')) || (c == '/' && peekIs(pos_ + 1, '*')))
      return refuse("comment");
    if (isWordStart(c)) return readWord();
    if (isDigit(c)) return readNumber();
    if (c == '\'') return readString();
    if (c == '[') return readQuotedName(']');
    if (c == '"') return readQuotedName('"');
    if (templates_ && (c == '#' || c == '$')) return readPlaceholder(c);
    return readOp(c);
  }

  bool readWord() {
    const std::size_t end = skip(pos_, isWordChar);
    push(TokenKind::Word, std::string(in_.substr(pos_, end - pos_)), end);
    return true;
  }

  bool readNumber() {
    const std::size_t end = skip(pos_, isDigit);
    // "12abc", "1.5", "0x1f" and "1e9" are no numbers of ours.
    if (end < in_.size() && (isWordChar(at(end)) || in_[end] == '.'))
      return refuse("malformed number");
    push(TokenKind::Number, std::string(in_.substr(pos_, end - pos_)), end);
    return true;
  }

  // 'a''b' is one string; 'a' 'b' (two literals in a row) is refused by the parser.
  bool readString() {
    std::string text;
    std::size_t end = 0;
    if (!readQuoted('\'', false, text, end)) return refuse(why_ ? why_ : "unterminated string");
    push(TokenKind::String, std::move(text), end);
    return true;
  }

  // [name] or "name", the closing mark doubled inside; never across a line.
  bool readQuotedName(char close) {
    std::string text;
    std::size_t end = 0;
    if (!readQuoted(close, true, text, end)) return refuse(why_ ? why_ : "unterminated identifier");
    if (text.empty()) return refuse("empty identifier");
    out_.push_back({TokenKind::Word, std::move(text), true});
    pos_ = end;
    return true;
  }

  // The text after the opening mark at pos_ up to its unpaired `close`, a doubled `close`
  // standing for one. False when it never closes (why_ unset) or holds a control byte (why_ set).
  bool readQuoted(char close, bool singleLine, std::string& text, std::size_t& end) {
    std::size_t j = pos_ + 1;
    while (j < in_.size()) {
      if (in_[j] == close) {
        if (!peekIs(j + 1, close)) {
          end = j + 1;
          return true;
        }
        text.push_back(close);
        j += 2;
        continue;
      }
      if (isBadControl(at(j)) || (singleLine && (in_[j] == '\n' || in_[j] == '\r'))) {
        why_ = "control character";
        return false;
      }
      text.push_back(in_[j]);
      ++j;
    }
    return false;
  }

  bool readPlaceholder(unsigned char sigil) {
    const std::size_t end = skip(pos_ + 1, isWordChar);
    if (end == pos_ + 1) return refuse("empty placeholder");
    push(sigil == '#' ? TokenKind::NumberSlot : TokenKind::TextSlot,
         std::string(in_.substr(pos_ + 1, end - pos_ - 1)), end);
    return true;
  }

  bool readOp(unsigned char c) {
    const auto two = in_.substr(pos_, 2);
    if (two == "<>" || two == "<=" || two == ">=" || two == "!=") {
      push(TokenKind::Op, two == "!=" ? std::string("<>") : std::string(two), pos_ + 2);
      return true;
    }
    if (std::string_view("=<>(),.*;").find(static_cast<char>(c)) == std::string_view::npos)
      return refuse("unexpected character");
    push(TokenKind::Op, std::string(1, static_cast<char>(c)), pos_ + 1);
    return true;
  }

  unsigned char at(std::size_t k) const { return static_cast<unsigned char>(in_[k]); }
  bool peekIs(std::size_t k, char c) const { return k < in_.size() && in_[k] == c; }
  std::size_t skip(std::size_t from, bool (*keep)(unsigned char)) const {
    while (from < in_.size() && keep(at(from))) ++from;
    return from;
  }
  void push(TokenKind kind, std::string text, std::size_t end) {
    out_.push_back({kind, std::move(text)});
    pos_ = end;
  }
  bool refuse(const char* reason) {
    why_ = reason;
    return false;
  }

  std::string_view in_;
  bool templates_;
  std::size_t pos_ = 0;
  std::vector<Token> out_;
  const char* why_ = nullptr;
};

}  // namespace

std::optional<std::vector<Token>> tokenize(std::string_view in, std::string* whyNot,
                                           bool templates) {
  if (in.size() > kMaxStatementBytes) return fail(whyNot, "statement too long");
  if (in.find('\0') != std::string_view::npos) return fail(whyNot, "NUL byte");
  if (!isValidUtf8(in)) return fail(whyNot, "invalid UTF-8");
  return Lexer(in, templates).run(whyNot);
}

}  // namespace velk::service::sql
