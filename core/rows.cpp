#include "core/rows.h"

#include <cmath>
#include <cstdlib>

#include "core/codec.h"

namespace velk {

std::optional<Json> parseRows(std::string_view text) {
  Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
  return doc;
}

const Json* firstRow(const Json& rows) {
  if (!rows.is_array() || rows.empty() || !rows[0].is_object()) return nullptr;
  return &rows[0];
}

std::optional<std::string> rowText(const Json& row, const std::string& key) {
  if (!row.is_object()) return std::nullopt;
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_boolean()) return std::string(it->get<bool>() ? "1" : "0");
  if (it->is_number_integer() || it->is_number_unsigned()) return it->dump();
  if (it->is_number_float()) {
    double v = it->get<double>();
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
      return std::to_string(static_cast<long long>(v));
    }
    return it->dump();
  }
  return it->dump();
}

std::string rowString(const Json& row, const std::string& key) {
  return rowText(row, key).value_or("");
}

std::optional<double> parseNumber(std::string_view text) {
  std::string t = trimString(text);
  if (t.empty()) return std::nullopt;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  bool digits = false, dot = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      digits = true;
    } else if (t[i] == '.' && !dot) {
      dot = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return std::strtod(t.c_str(), nullptr);
}

std::optional<double> rowNumber(const Json& row, const std::string& key) {
  if (!row.is_object()) return std::nullopt;
  auto it = row.find(key);
  if (it == row.end()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) return parseNumber(it->get_ref<const std::string&>());
  return std::nullopt;
}

}  // namespace velk
