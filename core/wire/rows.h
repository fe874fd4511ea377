#pragma once
// Reading the rows of a web-service reply: a JSON array of objects whose values are texts or
// numbers. Numbers may arrive as texts and texts as numbers, so every accessor accepts both.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace velk {

using Json = nlohmann::json;

// How deep arrays and objects may nest in a reply; rows of texts and numbers need two levels.
inline constexpr int kMaxReplyNesting = 32;

// Parses an unwrapped reply. nullopt when it is not JSON, not an array or nested deeper than
// kMaxReplyNesting; the array may be empty (callers decide what "no row" means for them).
// Never throws.
std::optional<Json> parseRows(std::string_view text);

// A reply's first rows: what parseRows accepts, decoded only up to its first `maxRows`
// elements; the rest is checked without building values, so a reply of any length costs memory
// for `maxRows` rows only. `keptText` (when given) receives the array of the kept elements as
// they were sent (the whole text when nothing was left out). nullopt as for parseRows.
std::optional<Json> parseFirstRows(std::string_view text, std::size_t maxRows,
                                   std::string* keptText = nullptr);

// The first row when there is one and it is an object (a row with keys), else nullptr.
const Json* firstRow(const Json& rows);

// The value under `key` as text: strings as they are, whole numbers without a decimal point,
// other numbers in JSON form, true/false as "1"/"0". nullopt when the row is not an object, the
// key is missing or the value is null.
std::optional<std::string> rowText(const Json& row, const std::string& key);
// Same, with "" for a missing value.
std::string rowString(const Json& row, const std::string& key);
// The value as a number: a JSON number, or a text that is a whole decimal number (optionally
// signed, with surrounding white space) or a decimal fraction. nullopt otherwise, and for a
// value beyond the range of double (never infinity). Reads the same in every locale.
std::optional<double> rowNumber(const Json& row, const std::string& key);
// A text that holds a number in the sense of rowNumber.
std::optional<double> parseNumber(std::string_view text);

// Flag symbols name image files, which are lower case: "GB" -> "gb" (ASCII letters only).
std::string lowerAscii(std::string text);

}  // namespace velk
