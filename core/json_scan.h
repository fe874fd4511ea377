#pragma once
// One pass over a JSON text that tells whether it is an array the reply reader (parseRows)
// would accept, and where its elements lie, without building any value: a chat log of ten
// thousand rows is checked in a fraction of the time decoding it takes, and its rows are then
// decoded one at a time, when they are drawn.
//
// Accepts exactly what parseRows accepts: RFC 8259 JSON (UTF-8 checked, \u escapes with their
// surrogate pairs, numbers that stay finite as doubles), an optional UTF-8 byte order mark,
// white space around, a NUL byte after the array ending the text, and no array or object
// nested deeper than kMaxReplyNesting.
#include <cstdint>
#include <string_view>
#include <vector>

namespace velk {

// An element of the array: its bytes in the text, and whether it is an object.
struct JsonElementSpan {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool isObject = false;
};

// True when `text` is such an array; `elements` (when given) then holds its elements in order.
// Texts of 4 GiB and more are refused.
bool scanJsonArray(std::string_view text, std::vector<JsonElementSpan>* elements);

}  // namespace velk
