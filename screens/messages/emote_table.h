#pragma once
// The 31 emotes: sprite sheet, thumbnail, sound and how each animation plays.
#include <optional>
#include <string>

namespace velk::messages {

struct Emote {
  int number = 0;
  const char* sound = "";  // file under images/sprites/emotes/
  int sheetWidth = 0, sheetHeight = 0;
  int frameWidth = 0, frameHeight = 0;
  int frames = 0;
  int timeMs = 0;  // one run of the frames
  int loops = 1;
  bool doubled = true;  // drawn at twice the frame size

  std::string sheetImage() const;  // images/sprites/emotes/<n>.png
  std::string thumbImage() const;  // images/sprites/emotes/thumbs/<n>.png
  std::string soundFile() const;   // images/sprites/emotes/<sound>
  int totalMs() const { return timeMs * loops; }
};

inline constexpr int kEmoteCount = 31;

// Emote n for 1 <= n <= 31, else nullptr.
const Emote* emote(int number);
// The emote of a message content: a run of decimal digits naming one of the 31; else nullptr.
const Emote* emoteOfContent(const std::string& content);

}  // namespace velk::messages
