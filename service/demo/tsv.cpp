/*
 * Splits tab-separated text into rows of string fields and loads embedded files through the same
 * parser, adding a minimum field count.
 */
#include "service/demo/tsv.h"

#include <stdexcept>

#include "service/demo/embedded.h"

namespace velk::service::demo {

std::vector<TsvRow> parseTsv(std::string_view text) {
  std::vector<TsvRow> rows;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Must come before the empty-line test, so that a line holding just a carriage return is
    // skipped as well.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    TsvRow row;
    std::size_t start = 0;
    while (true) {
      std::size_t tab = line.find('\t', start);
      // Empty fields are kept: "a", two tabs and "b" give three fields, and a trailing tab adds an
      // empty last one.
      row.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<TsvRow> embeddedTable(std::string_view name, std::size_t minFields) {
  auto bytes = embeddedFile(name);
  if (!bytes) throw std::runtime_error("demo data file missing: " + std::string(name));
  auto rows = parseTsv(*bytes);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Extra fields are accepted. The number reported counts parsed records from 1, leaving out
    // comments and empty lines.
    if (rows[i].size() < minFields) {
      throw std::runtime_error("demo data file " + std::string(name) + ": record " +
                               std::to_string(i + 1) + " has too few fields");
    }
  }
  return rows;
}

}  // namespace velk::service::demo
