// Tokenizer for the T-SQL statements the app sends, and for the shape templates the service
// compares them with.
//
// The tokenizer is deliberately narrow: it knows words (keywords and identifiers, plain,
// [bracketed] or "double-quoted"), unsigned decimal numbers, '...' strings with doubled
// quotes, and the few operators the statements use. Comments, other characters, NUL bytes,
// invalid UTF-8 and over-long input are refused with a short reason; nothing is ever
// skipped silently. Template placeholders (#name for a number, $name for a text) are only
// recognised when `templates` is true, so a statement can never contain one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::service::sql {

enum class TokenKind {
  Word,        // keyword or identifier; `text` holds the name (brackets/quotes removed)
  Number,      // unsigned decimal digits; `text` holds them
  String,      // '...'; `text` holds the content with doubled quotes undone
  Op,          // = <> < > <= >= ( ) , . * ;   ("!=" is reported as "<>")
  NumberSlot,  // template only: #name
  TextSlot,    // template only: $name
};

struct Token {
  TokenKind kind;
  std::string text;
  bool quotedWord = false;  // a Word written [like this] or "like this": never a keyword
};

// Longest statement accepted, in bytes; the app's longest is well under 4 KiB plus a member
// text of at most a few KiB in codec form.
inline constexpr std::size_t kMaxStatementBytes = std::size_t{64} * 1024;

// Splits `input` into tokens. On failure returns nullopt and, when `whyNot` is given, a short
// reason such as "comment" or "unexpected character".
std::optional<std::vector<Token>> tokenize(std::string_view input, std::string* whyNot,
                                           bool templates = false);

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view s);

}  // namespace velk::service::sql
