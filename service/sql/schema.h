// The database schema (schema.sql, compiled into the library): one script that SQLite and
// PostgreSQL both run unchanged on an empty database.
#pragma once

#include <string_view>

namespace velk::service::sql {

std::string_view schemaSql();

}  // namespace velk::service::sql
