#pragma once
// What one change of a text field's content was, as a phone's editing event reports it: the
// characters that came in and where. Positions count Unicode characters, not UTF-16 units.
#include <QString>

namespace velk {

struct TextChange {
  QString inserted;       // the characters typed or pasted in place of the removed ones
  int startPosition = 0;  // characters before the change
};

// The smallest single change that turns `before` into `after`: the longest common prefix
// and suffix stay, whatever lies between is the change.
TextChange diffText(const QString& before, const QString& after);

}  // namespace velk
