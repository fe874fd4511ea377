#include "core/wire/rows.h"

#include <cmath>
#include "core/number_text.h"

#include "core/json_scan.h"
#include "shared/codec.h"

namespace velk {
namespace {

// Whether no array or object in `text` lies deeper than `limit`. Counts brackets outside
// strings only; for text that is not JSON the answer does not matter, since the parse rejects it.
// The parse takes a NUL byte for the end of the text, so what follows one is not counted either.
bool nestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (c == '\0') break;
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> parseRows(std::string_view text) {
  // Serialising, copying and comparing JSON recurse once per level: a reply nested a million
  // levels deep would parse, then overflow the stack the first time a value is read as text.
  if (!nestingWithin(text, kMaxReplyNesting)) return std::nullopt;
  Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
  return doc;
}

std::optional<Json> parseFirstRows(std::string_view text, std::size_t maxRows,
                                   std::string* keptText) {
  std::vector<JsonElementSpan> spans;
  // The scan accepts exactly what parseRows accepts, nesting bound included.
  if (!scanJsonArray(text, &spans)) return std::nullopt;
  if (spans.size() <= maxRows) {
    if (keptText) keptText->assign(text);
    return parseRows(text);
  }
  Json rows = Json::array();
  for (std::size_t i = 0; i < maxRows; ++i) {
    const std::string_view element = text.substr(spans[i].offset, spans[i].length);
    rows.push_back(Json::parse(element.begin(), element.end(), nullptr, false));
  }
  if (keptText) {
    const std::size_t from = spans.front().offset;
    const std::size_t to = maxRows ? spans[maxRows - 1].offset + spans[maxRows - 1].length : from;
    *keptText = "[" + std::string(text.substr(from, to - from)) + "]";
  }
  return rows;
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
  // Read whatever the process locale says, and a value beyond double's range is no number.
  return parseDecimal(t.substr(t[0] == '+' ? 1 : 0));
}

std::optional<double> rowNumber(const Json& row, const std::string& key) {
  if (!row.is_object()) return std::nullopt;
  auto it = row.find(key);
  if (it == row.end()) return std::nullopt;
  if (it->is_number()) {
    const double value = it->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  }
  if (it->is_string()) return parseNumber(it->get_ref<const std::string&>());
  return std::nullopt;
}

std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace velk
