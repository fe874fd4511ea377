#pragma once
// The rules of sending from the thread: what the send control takes from the box, how the
// insertMsg reply reads, and where the emote picker places its thumbnails.
#include <optional>
#include <string>
#include <vector>

#include "core/wire/rows.h"

namespace velk::messages {

// The box holds at most this many bytes; a longer text is cut, never inside a letter.
inline constexpr std::size_t kMessageMaxBytes = 500;
inline constexpr int kRecordingLimitMs = 20000;

// Kind codes as they go into `I_U_C` and `Msg_Type`.
inline constexpr const char* kKindText = "1";
inline constexpr const char* kKindPhoto = "2";
inline constexpr const char* kKindVoiceRaised = "3";
inline constexpr const char* kKindEmote = "4";
inline constexpr const char* kKindVoice = "5";

// The voice check box: unticked records a note played raised (3), ticked one played as
// recorded (5).
inline const char* voiceKind(bool asRecorded) {
  return asRecorded ? kKindVoice : kKindVoiceRaised;
}

// The text the send control sends, in codec form; nullopt when the box holds only white space
// (nothing is sent and the box keeps its text).
std::optional<std::string> textToSend(const std::string& boxText);

struct SendReply {
  enum class Outcome {
    Stored,   // F1 1: the echo row is stored and drawn
    Refused,  // F1 2 to 5: an alert with `phrase` of screen 9
    Ignored,  // any other F1, or none: nothing stored, drawn or announced
  };
  Outcome outcome = Outcome::Ignored;
  int phrase = 0;  // 91 to 94 for Refused
};
// Reads F1 of the first row (a number or a text holding one).
SendReply readSendReply(const Json& rows);

// The places of the 31 thumbnails in the picker (top-left corners, panel coordinates), drawn at
// twice the thumbnail size: from 25 units in, left to right, a new row 275 units lower when the
// next thumbnail would begin beyond the panel width less 200.
struct PickerSpot {
  int emote = 0;
  double x = 0, y = 0;
};
std::vector<PickerSpot> emotePickerLayout(double panelWidth, double thumbWidth);

}  // namespace velk::messages
