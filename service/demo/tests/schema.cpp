/*
 * Turns DDL text into a map from table name to columns and primary key by plain text scanning.
 * Comments are removed first, so that commas and parentheses inside them cannot disturb the later
 * steps; each table body is then cut into items at its outer commas and each item into words.
 */
#include "service/demo/tests/schema.h"

#include <cctype>
#include <sstream>

namespace velk::service::demo {
namespace {

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string withoutComments(std::string_view ddl) {
  std::string out;
  std::istringstream in{std::string(ddl)};
  for (std::string line; std::getline(in, line);) {
    auto dash = line.find("--");
    out += line.substr(0, dash) + "\n";
  }
  return out;
}

// Commas inside parentheses do not split: "a INTEGER, PRIMARY KEY (a, b)" gives two items. The
// last item is added even when empty.
std::vector<std::string> splitTopLevel(const std::string& body) {
  std::vector<std::string> items;
  int depth = 0;
  std::string cur;
  for (char c : body) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      items.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  items.push_back(cur);
  return items;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      cur += c;
    } else if (!cur.empty()) {
      out.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace

std::map<std::string, SchemaTable> parseSchema(std::string_view ddl) {
  std::map<std::string, SchemaTable> tables;
  const std::string text = withoutComments(ddl);
  // Upper-casing works byte by byte and keeps the length, so a position found in this copy is
  // valid in text, which keeps the original case of names.
  const std::string up = upper(text);
  std::size_t pos = 0;
  while ((pos = up.find("CREATE TABLE", pos)) != std::string::npos) {
    std::size_t open = text.find('(', pos);
    // 12 is the length of "CREATE TABLE". The last word before the parenthesis is the name, so IF
    // NOT EXISTS may stand in between.
    auto name = words(text.substr(pos + 12, open - pos - 12));
    int depth = 0;
    std::size_t close = open;
    for (; close < text.size(); ++close) {
      if (text[close] == '(') ++depth;
      if (text[close] == ')' && --depth == 0) break;
    }
    SchemaTable table;
    for (const auto& item : splitTopLevel(text.substr(open + 1, close - open - 1))) {
      auto w = words(item);
      if (w.empty()) continue;
      if (upper(w[0]) == "PRIMARY") {
        // Skips the words PRIMARY and KEY; the rest are the key columns in declared order.
        table.primaryKey.assign(w.begin() + 2, w.end());
        continue;
      }
      table.columnTypes[w[0]] = w.size() > 1 ? upper(w[1]) : "";
      if (upper(item).find("PRIMARY KEY") != std::string::npos) table.primaryKey = {w[0]};
    }
    if (!name.empty()) tables[name.back()] = table;
    pos = close;
  }
  return tables;
}

}  // namespace velk::service::demo
