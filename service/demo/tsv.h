// Reading of the demo data tables: UTF-8 text, one record a line, fields separated by tabs.
// Empty lines and lines starting with '#' are comments. A trailing carriage return is dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk::service::demo {

using TsvRow = std::vector<std::string>;

std::vector<TsvRow> parseTsv(std::string_view text);

// The rows of an embedded data file, each checked to have at least minFields fields.
// Throws std::runtime_error naming the file and line when the file is missing or a row is
// short: embedded data is part of the build, so a bad row is a build fault to report loudly.
std::vector<TsvRow> embeddedTable(std::string_view name, std::size_t minFields);

}  // namespace velk::service::demo
