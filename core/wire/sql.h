#pragma once
// The two safe forms in which values enter a T-SQL statement built by the app.
#include <optional>
#include <string>
#include <string_view>

namespace velk {

// True when `text` is a non-empty run of decimal digits, the only form in which an id may
// stand unquoted in a statement. An id that is not one is never sent.
bool isDecimalId(std::string_view text);

// The id itself when it is a run of decimal digits, else nullopt.
std::optional<std::string> sqlId(std::string_view text);

// A T-SQL string literal: the text between single quotes, each single quote doubled. For
// texts that are not a member's typed (and therefore encoded) text, such as the device id.
std::string sqlLiteral(std::string_view text);

}  // namespace velk
