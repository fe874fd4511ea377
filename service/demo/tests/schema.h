// The tables of service/sql/schema.sql as the demo tests need them: columns, their declared
// type and the primary key.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velk::service::demo {

struct SchemaTable {
  std::map<std::string, std::string> columnTypes;  // column -> upper-case type word
  std::vector<std::string> primaryKey;
};

// Parses the CREATE TABLE statements of a DDL text (views and indexes are skipped).
std::map<std::string, SchemaTable> parseSchema(std::string_view ddl);

}  // namespace velk::service::demo
