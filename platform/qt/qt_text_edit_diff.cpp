/*
 * Finds what changed between two texts by trimming their common start and end, working on whole
 * code points.
 */
#include "platform/qt/qt_text_edit_diff.h"

#include <QList>
#include <algorithm>

namespace velk {

TextChange diffText(const QString& before, const QString& after) {
  // Compare whole characters so that a surrogate pair is never split.
  const QList<uint> a = before.toUcs4();
  const QList<uint> b = after.toUcs4();
  qsizetype prefix = 0;
  const qsizetype shortest = std::min(a.size(), b.size());
  while (prefix < shortest && a[prefix] == b[prefix]) ++prefix;
  qsizetype suffix = 0;
  // The limit keeps the suffix from overlapping the prefix: "aa" to "aaa" gives prefix 2, suffix 0
  // and "a" inserted at 2.
  while (suffix < shortest - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
    ++suffix;
  }
  TextChange change;
  change.startPosition = static_cast<int>(prefix);
  const qsizetype count = b.size() - prefix - suffix;
  change.inserted =
      QString::fromUcs4(reinterpret_cast<const char32_t*>(b.constData()) + prefix, count);
  return change;
}

}  // namespace velk
