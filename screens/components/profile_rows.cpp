/*
 * Builds the table of profile rows from the field list in member_fields.def and answers, for one
 * row at a time, whether it shows, what text it draws and which image stands beside it. Rows hold
 * pointers to members instead of values, so one constant table serves every `ViewedMember`. The
 * functions keep no state of their own.
 */
#include "screens/components/profile_rows.h"

#include "core/state.h"
#include "screens/components/member_list.h"

namespace velk {

// The table is built on the first call and lives in static storage, so the span stays valid for
// the rest of the run.
std::span<const ProfileRow> profileRows() {
  static const ProfileRow rows[] = {
#define PROFILE_ROW(number, shown, copy, kind, image) \
  {number, &ViewedFields::shown, &ViewedFields::copy, RowKind::kind, RowImage::image},
#define PROFILE_ROW_ALWAYS(number, shown, kind, image) \
  {number, &ViewedFields::shown, nullptr, RowKind::kind, RowImage::image},
#include "core/wire/member_fields.def"
  };
  return rows;
}

bool profileRowShown(const ProfileRow& row, const ViewedMember& viewed) {
  if (!row.copy) return true;
  const std::string& copy = viewed.received.*row.copy;
  return !copy.empty() && copy != "0";
}

std::string profileRowValue(const ProfileRow& row, const ViewedMember& viewed,
                            const std::string& yes, const std::string& no) {
  const std::string& value = viewed.*row.shown;
  // Tested before the kind, so a yes/no row holding one of these two values also draws no text.
  if (value == "uu" || value == "jj") return "";
  if (row.kind == RowKind::YesNo) {
    if (value == "1") return yes;
    if (value == "0") return no;
  }
  return value;
}

std::string profileRowImage(const ProfileRow& row, const ViewedMember& viewed) {
  switch (row.image) {
    case RowImage::None:
      return "";
    case RowImage::Gender:
      return "images/home/g" + viewed.received.gender + ".png";
    case RowImage::Flag:
      return "images/flagss/" + lowerAscii(viewed.*row.shown) + ".png";
    case RowImage::Icon:
      return "images/home/icons/" + std::to_string(row.number) + ".png";
  }
  return "";
}

std::optional<Color> favouriteColour(const std::string& code) {
  auto n = parseNumber(code);
  // The range is tested before the cast, so the cast sees only 1 to 9. Comparing with the cast
  // then turns away fractions: 3.5 differs from 3 and gives nullopt.
  if (!n || *n < 1 || *n > 9 || *n != static_cast<int>(*n)) return std::nullopt;
  switch (static_cast<int>(*n)) {
    case 1:
      return colors::black;
    case 3:
      return Color::rgb255(255, 0, 0);
    case 4:
      return kColour2;
    case 5:
      return Color::rgb255(255, 255, 0);
    case 6:
      return Color::rgb255(0, 255, 0);
    case 7:
      return Color::rgb255(0, 0, 255);
    case 8:
      return Color::rgb255(255, 174, 201);
    case 9:
      return Color::rgb255(163, 73, 164);
    default:
      return std::nullopt;
  }
}

}  // namespace velk
