// The shape table: every statement the app sends, as T-SQL templates, with the seal it must
// carry and the service's own portable query. Internal to the matcher; tests read it to
// check that every template parses and every query runs.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "service/sql/columns.h"
#include "service/sql/statement_matcher.h"

namespace velk::service::sql {

// Extra checks on bound literals, beyond "a number" / "a text".
enum class SlotCheck {
  Flag,  // the number is 0 or 1
  // A position: the text is a signed decimal number within [-90, 90] (Latitude) or
  // [-180, 180] (Longitude), the range the member list accepts for a sent position; also
  // bound as "<slot>_num" for a numeric companion column.
  Latitude,
  Longitude,
};

struct ShapeDef {
  std::string name;
  Channel channel;
  std::string seal;
  // Renderings of the statement (templates with #number and $text slots). For a shape
  // with `pick` columns only the table and the WHERE of the template count.
  std::vector<std::string> templates;
  // The service's query, with :slot names (and :now for the current time). For a `pick`
  // shape this is only the WHERE condition; the SET list is built from the allowlist.
  std::string query;
  std::vector<std::pair<std::string, SlotCheck>> checks;
  // Pick shapes: the SET list is any non-empty set of distinct columns of this list, at
  // most `maxPicks` of them.
  std::span<const AllowedColumn> pick;
  std::size_t maxPicks = 0;
  // Pick shapes on a one-row-per-member table: the row is created when it is missing (for
  // an existing member), so that a first save is not lost.
  bool upsert = false;
};

const std::vector<ShapeDef>& shapeTable();

}  // namespace velk::service::sql
