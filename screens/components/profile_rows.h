#pragma once
// The 56 attribute rows of a member's full profile page: which field each shows, which
// visibility copy decides whether it shows, its kind and the image beside it. The rules here
// are pure so that every screen that draws the page shows the same rows the same way.
#include <optional>
#include <span>
#include <string>

#include "core/members.h"
#include "engine/colour.h"

namespace velk {

enum class RowKind {
  Text,     // one line
  Wrapped,  // wrapped to the page's width less 100, centred
  YesNo,    // "1" as the yes caption, "0" as the no caption
};

enum class RowImage {
  None,
  Gender,  // images/home/g<code>.png, the gender code as received
  Flag,    // images/flagss/<symbol>.png at 70 %, the value lower-cased
  Icon,    // images/home/icons/<row>.png
};

struct ProfileRow {
  int number;  // 1 to 56; its label is phrase labelBase + number
  std::string ViewedFields::*shown;
  std::string ViewedFields::*copy;  // read in `received`; nullptr: always shown (row 4)
  RowKind kind;
  RowImage image = RowImage::None;
};

std::span<const ProfileRow> profileRows();

// Shown unless the visibility copy is empty or "0" (compared as text); row 4 always.
bool profileRowShown(const ProfileRow& row, const ViewedMember& viewed);

// The value text to draw: "" for the values "uu" and "jj" (the label and image stay); yes/no
// rows map "1" and "0" to the captions given, other values stay as they are.
std::string profileRowValue(const ProfileRow& row, const ViewedMember& viewed,
                            const std::string& yes, const std::string& no);

// The image beside a row's value, or "" for none.
std::string profileRowImage(const ProfileRow& row, const ViewedMember& viewed);

// Row 51: the favourite colour code 1 and 3 to 9 draw the value in that colour; 2 (white) and
// every other code keep the theme colour (nullopt).
std::optional<Color> favouriteColour(const std::string& code);

}  // namespace velk
