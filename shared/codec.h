#pragma once
// The text codec: member texts are encoded into tokens of letters, digits and underscores
// before they go into a statement or form body, and stored texts are decoded before they are
// shown. Texts are UTF-8 byte strings; only the bytes that match an entry change.
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// The codec table: `badChars` (plain texts) and `goodChars` (tokens), 37 entries each, in
// table order. `badChars2` / `goodChars2` hold 35 entries, the first 34 of the table plus a
// space paired with the line-break token; only `reClean2` uses them.
const std::vector<std::string>& badChars();
const std::vector<std::string>& goodChars();
const std::vector<std::string>& badChars2();
const std::vector<std::string>& goodChars2();

// Replaces every occurrence of `from` by `to`, scanning left to right without overlap and
// without rescanning replaced text. An empty `from` leaves the text unchanged.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// Encodes a typed text for the server; "" stays "".
std::string unClean(std::string_view text);
// Decodes a stored text for display; an encoded line break becomes a line feed.
std::string reClean(std::string_view text);
// Like reClean, except that an encoded line break becomes a space (member names in lists).
std::string reClean2(std::string_view text);

// "" for an empty or all-white-space text, else the text without leading/trailing white space
// (space, tab, line feed, vertical tab, form feed, carriage return).
std::string trimString(std::string_view text);

// Cuts `text` at every occurrence of the non-empty `separator` and appends the pieces to
// `into` (which it returns). The piece after the last separator is always appended, so ""
// gives one empty piece. An empty separator appends the whole text as one piece.
std::vector<std::string> split(std::string_view text, std::string_view separator,
                               std::vector<std::string> into = {});

}  // namespace velk
