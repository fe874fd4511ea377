#pragma once
// The caption table (`captions`): texts by screen number and phrase number, already decoded.
// Caption S/P is phrase P of screen S.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/wire/rows.h"

namespace velk {

class CaptionTable {
 public:
  // Starts as screen 1 holding one empty phrase (phrase 1).
  CaptionTable() { reset(); }

  // Back to screen 1 holding one empty phrase.
  void reset();

  // Rebuilds the table from caption rows (keys `Lua_ID`, `Phrase_ID`, `Phrase_Content`), in
  // order: a screen's phrase table is started afresh whenever the screen number changes from
  // one row to the next, so the rows of one screen must follow each other. Texts are decoded
  // with reClean. A row whose screen or phrase number is not a number is skipped. Returns false,
  // leaving the table at its reset state, when no row was a caption row.
  bool build(const Json& rows);

  // Parses an unwrapped caption reply and builds the table from it. False, leaving the table
  // at its reset state, when the text does not decode or holds no caption row.
  bool buildFromReply(std::string_view replyText);

  // Caption screen/phrase; "" when the table lacks it, so a missing caption shows as nothing
  // rather than as a marker a member could not read.
  const std::string& text(int screen, int phrase) const;
  bool has(int screen, int phrase) const;
  size_t screenCount() const { return screens_.size(); }
  size_t phraseCount(int screen) const;

 private:
  std::map<int, std::map<int, std::string>> screens_;
};

}  // namespace velk
