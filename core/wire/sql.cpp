#include "core/wire/sql.h"

namespace velk {

bool isDecimalId(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<std::string> sqlId(std::string_view text) {
  if (!isDecimalId(text)) return std::nullopt;
  return std::string(text);
}

std::string sqlLiteral(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += "'";
  return out;
}

}  // namespace velk
