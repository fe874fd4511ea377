// Fonts: the installed font file of a family and style (fontconfig's match, from Debian's
// fonts-crosextra-carlito and fonts-noto-core) copied into the asset folder, so the app can
// carry the fonts it sets text in. A match that is another family (fontconfig's fallback)
// fails, so a missing package is never shipped as the wrong font.
#include <QFile>
#include <QProcess>

#include "tools/assets/gen/drawers.h"

namespace velk::assets {

bool copyFont(const AssetEntry& e, const QString& outFile, QString& error) {
  // arg is "Family_Name:style"; '_' stands for the spaces a list field cannot hold.
  QString pattern = QString::fromStdString(e.arg).replace('_', ' ');
  QString family = pattern.section(':', 0, 0);
  if (family.isEmpty()) {
    error = "font arg '" + QString::fromStdString(e.arg) + "' names no family";
    return false;
  }
  QProcess match;
  match.start(QStringLiteral("fc-match"), {"-f", "%{family}\n%{file}", pattern});
  if (!match.waitForStarted(10000) || !match.waitForFinished(30000) || match.exitCode() != 0) {
    error = "fc-match (fontconfig) is unavailable";
    return false;
  }
  QStringList found = QString::fromLocal8Bit(match.readAllStandardOutput()).split('\n');
  QString source = found.size() == 2 ? found[1].trimmed() : QString();
  if (source.isEmpty() || !found[0].split(',').contains(family)) {
    error = "font " + pattern + " is not installed (fonts-crosextra-carlito, fonts-noto-core)";
    return false;
  }
  QString tmp = outFile + ".tmp";
  QFile::remove(tmp);
  if (!QFile::copy(source, tmp)) {
    error = "cannot copy " + source;
    return false;
  }
  QFile::remove(outFile);
  if (!QFile::rename(tmp, outFile)) {
    error = "cannot move " + tmp + " into place";
    return false;
  }
  return true;
}

}  // namespace velk::assets
