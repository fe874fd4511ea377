/*
 * Stateless helpers for sending: one prepares the box's text, one sorts the reply's code into an
 * outcome, and one computes the picker's grid.
 */
#include "screens/messages/send_rules.h"

#include "core/wire/replies.h"
#include "screens/messages/emote_table.h"
#include "shared/codec.h"

namespace velk::messages {

std::optional<std::string> textToSend(const std::string& boxText) {
  // Trimming serves the test alone; outer spaces are sent.
  if (trimString(boxText).empty()) return std::nullopt;
  return unClean(boxText);
}

SendReply readSendReply(const Json& rows) {
  SendReply out;
  auto code = wire::resultCode(rows);
  if (!code) return out;
  if (*code == 1) {
    out.outcome = SendReply::Outcome::Stored;
  } else if (*code == 2 || *code == 3 || *code == 4 || *code == 5) {
    out.outcome = SendReply::Outcome::Refused;
    out.phrase = 89 + static_cast<int>(*code);
  }
  return out;
}

std::vector<PickerSpot> emotePickerLayout(double panelWidth, double thumbWidth) {
  constexpr double kInset = 25, kRowStep = 275, kRightMargin = 200;
  std::vector<PickerSpot> out;
  double x = kInset, y = kInset;
  for (int n = 1; n <= kEmoteCount; ++n) {
    // With a panel of 1000 and thumbnails of 100, x runs 25, 225, 425, 625; the fifth, at 825,
    // exceeds 800 and starts row two.
    if (n > 1 && x > panelWidth - kRightMargin) {
      x = kInset;
      y += kRowStep;
    }
    out.push_back({n, x, y});
    x += thumbWidth * 2;
  }
  return out;
}

}  // namespace velk::messages
