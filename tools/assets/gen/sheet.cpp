#include "tools/assets/gen/sheet.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "tools/assets/gen/canvas.h"

namespace velk::assets {
namespace {

constexpr int kColumns = 12;
constexpr int kThumb = 150;  // pictures larger than this are shrunk to fit, never enlarged
constexpr int kPad = 10;     // around each cell
constexpr int kLabel = 30;   // two lines of label under each picture
const char* const kSampleFlags[] = {"sa", "ae", "jo", "eg", "us", "gb", "jj", "uu"};

bool onSheet(const QString& rel) {
  if (rel.contains('@') || rel.endsWith("/bgb.png")) return false;
  if (rel.startsWith("images/flags/") || rel.startsWith("images/flagss/")) return false;
  // Emote sheets are too large to judge here; their thumbnails stand for them.
  return !(rel.startsWith("images/sprites/emotes/") && !rel.contains("/thumbs/"));
}

QStringList sheetFiles(const QString& dir) {
  QStringList files;
  QDirIterator it(dir + "/images", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString rel = it.next().mid(dir.size() + 1);
    if (onSheet(rel)) files << rel;
  }
  files.sort();
  QStringList samples;
  for (const char* flag : kSampleFlags) samples << QStringLiteral("images/flags/%1.png").arg(flag);
  // The first demo portraits, one of each figure, as the member cards will show them.
  for (int n = 1; n <= 8; ++n) samples << QStringLiteral("demo/members/%1.jpg").arg(n);
  for (const QString& rel : samples) {
    if (QFileInfo::exists(dir + "/" + rel)) files << rel;
  }
  return files;
}

}  // namespace

QString writeContactSheet(const QString& assetDir, QString& error) {
  QStringList files = sheetFiles(assetDir);
  if (files.isEmpty()) {
    error = "no images under " + assetDir + "/images";
    return {};
  }
  const int cellW = kThumb + 2 * kPad, cellH = kThumb + kLabel + 2 * kPad;
  const int rows = (static_cast<int>(files.size()) + kColumns - 1) / kColumns;
  QImage sheet(kColumns * cellW, rows * cellH, QImage::Format_RGB32);
  sheet.fill(QColor(232, 235, 242));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QFont font(wordFont());
  font.setPixelSize(11);
  p.setFont(font);
  for (int i = 0; i < files.size(); ++i) {
    const QString& rel = files[i];
    QImage img(assetDir + "/" + rel);
    QRect cell((i % kColumns) * cellW + kPad, (i / kColumns) * cellH + kPad, kThumb,
               kThumb + kLabel);
    if (!img.isNull()) {
      QSize fit = img.size();
      if (fit.width() > kThumb || fit.height() > kThumb)
        fit.scale(kThumb, kThumb, Qt::KeepAspectRatio);
      QRect box(cell.left() + (kThumb - fit.width()) / 2, cell.top() + (kThumb - fit.height()) / 2,
                fit.width(), fit.height());
      p.drawImage(box, img);
    }
    // "folder/file" and the pixel size, as a person looking for a file would read it.
    QString folder = rel.section('/', -2, -2), name = rel.section('/', -1);
    QString size = img.isNull() ? QStringLiteral("unreadable")
                                : QStringLiteral("%1x%2").arg(img.width()).arg(img.height());
    p.setPen(QColor(30, 38, 60));
    p.drawText(QRect(cell.left() - kPad / 2, cell.top() + kThumb + 2, kThumb + kPad, kLabel),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               folder + "/" + name + "\n" + size);
  }
  p.end();
  QString out = assetDir + "/contact-sheet.png";
  if (!sheet.save(out, "PNG")) {
    error = "cannot write " + out;
    return {};
  }
  return out;
}

}  // namespace velk::assets
