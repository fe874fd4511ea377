/*
 * Holds the fixed table of emote animations and finds an entry by its number or by the text of a
 * message. Text is first checked and turned into a number, and the range check in emote() then
 * answers nullptr for a number outside the table. The pointers handed out lead into constant data,
 * so they stay valid and nobody frees them.
 */
#include "screens/messages/emote_table.h"

#include <array>

#include "core/wire/sql.h"

namespace velk::messages {
namespace {

// Passed as the last field, doubled, for sheets drawn at their own frame size. Entries that leave
// it out keep the default and are drawn twice as large: emote 1, with frames of 400 by 215, covers
// 800 by 430.
constexpr bool kOwnSize = false;

// Entry n has to stand at index n - 1, because the lookup goes by position and does not compare
// the number field.
const std::array<Emote, kEmoteCount> kEmotes = {{
    {1, "1.mp3", 2000, 645, 400, 215, 12, 3000, 1},
    {2, "2.wav", 1830, 2040, 366, 340, 30, 2000, 1},
    {3, "3.mp3", 1920, 540, 480, 270, 8, 1000, 4},
    {4, "4.wav", 1480, 1200, 370, 300, 16, 2000, 1},
    {5, "6.wav", 1850, 1200, 370, 300, 20, 2000, 1},
    {6, "6.wav", 1200, 720, 240, 240, 14, 2000, 1},
    {7, "6.wav", 1992, 1992, 498, 498, 15, 2000, 1, kOwnSize},
    {8, "6.wav", 1200, 480, 240, 240, 9, 2000, 1},
    {9, "9.wav", 1070, 696, 214, 174, 20, 2000, 1},
    {10, "10.wav", 960, 480, 240, 240, 7, 1000, 3},
    {11, "6.wav", 800, 600, 200, 200, 12, 2000, 1},
    {12, "10.wav", 1100, 1022, 220, 146, 34, 4000, 1},
    {13, "13.wav", 1162, 1992, 166, 166, 84, 3000, 1},
    {14, "10.wav", 1000, 1400, 200, 200, 32, 3000, 1},
    {15, "14.wav", 1100, 1100, 220, 220, 23, 2000, 1},
    {16, "16.wav", 960, 1440, 240, 240, 24, 2000, 1},
    {17, "17.mp3", 1840, 1080, 460, 360, 10, 1000, 5},
    {18, "17.mp3", 1760, 1680, 220, 280, 48, 5000, 1},
    {19, "20.mp3", 1865, 498, 373, 498, 5, 4000, 1},
    {20, "20.mp3", 1255, 2000, 251, 400, 24, 4000, 1},
    {21, "17.mp3", 1344, 1960, 224, 140, 81, 4000, 1},
    {22, "17.mp3", 1780, 1200, 356, 300, 20, 3000, 1},
    {23, "17.mp3", 1100, 1925, 220, 275, 34, 3000, 1},
    {24, "20.mp3", 1870, 1977, 374, 659, 13, 4000, 1, kOwnSize},
    {25, "20.mp3", 1740, 1264, 348, 316, 18, 4000, 1},
    {26, "20.mp3", 1655, 1986, 331, 331, 30, 4000, 1},
    {27, "17.mp3", 1100, 850, 220, 170, 22, 3000, 1},
    {28, "17.mp3", 1996, 1920, 499, 320, 21, 3000, 1},
    {29, "20.mp3", 1992, 1911, 498, 273, 26, 4000, 1},
    {30, "20.mp3", 1715, 800, 343, 400, 10, 4000, 1},
    {31, "17.mp3", 1980, 1760, 660, 440, 12, 3000, 1, kOwnSize},
}};

}  // namespace

std::string Emote::sheetImage() const {
  return "images/sprites/emotes/" + std::to_string(number) + ".png";
}
std::string Emote::thumbImage() const {
  return "images/sprites/emotes/thumbs/" + std::to_string(number) + ".png";
}
std::string Emote::soundFile() const {
  return std::string("images/sprites/emotes/") + sound;
}

const Emote* emote(int number) {
  if (number < 1 || number > kEmoteCount) return nullptr;
  return &kEmotes[static_cast<std::size_t>(number - 1)];
}

const Emote* emoteOfContent(const std::string& content) {
  // Two digits at most: anything longer is no emote and must not overflow stoi.
  if (!isDecimalId(content) || content.size() > 2) return nullptr;
  // A number such as "32" passes the checks above and is turned away by the range check in
  // emote().
  return emote(std::stoi(content));
}

}  // namespace velk::messages
