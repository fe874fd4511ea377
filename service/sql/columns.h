// Column allowlists of the statements whose column lists vary: the attribute editor, the
// partner preferences, the free-text fields of the profile details screen, the nationality
// picker, and the member-list filter. A statement's column is only ever used after it has
// been found here, and the spelling written into a query is the one given here.
#pragma once

#include <span>
#include <string_view>

namespace velk::service::sql {

enum class ColumnValue {
  Code,         // a lookup code or any whole number 0..2147483647
  Flag,         // 0 or 1
  Text,         // a quoted text, stored as sent
  NumericText,  // a quoted text holding a whole number (codec digit groups allowed)
  Bound,        // a whole number the member typed: any run of digits, a longer one than
                // 2147483647 counting as 2147483647 (refusing it would lose the whole save)
};

struct AllowedColumn {
  std::string_view name;
  ColumnValue value;
};

// Users_Info columns the attribute editor saves (codes and yes/no answers).
std::span<const AllowedColumn> attributeColumns();
// Users_Info2 columns the partner preferences screen saves (codes, yes/no, the four ranges).
std::span<const AllowedColumn> preferenceColumns();
// Users_Info columns the profile details screen edits as free text, one per statement.
std::span<const AllowedColumn> freeTextColumns();
// Users_Info nationality columns (a Country_ID each), one per statement.
std::span<const AllowedColumn> nationalityColumns();

// The entry of `list` named `name` (any case), or nullptr.
const AllowedColumn* findColumn(std::span<const AllowedColumn> list, std::string_view name);

}  // namespace velk::service::sql
