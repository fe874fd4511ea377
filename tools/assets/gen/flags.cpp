// Flags: the flag-icons SVGs (MIT) rendered into a softly rounded 4:3 tile, by librsvg
// (which draws every detail of them) or, without rsvg-convert, by QtSvg. The two
// placeholder symbols get their own drawings ("jj": no language chosen, a globe;
// "uu": unknown, a question mark), and a missing source gets a drawn tile with the
// symbol, so every listed flag exists at its size.
#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QSvgRenderer>
#include <functional>
#include <future>
#include <map>
#include <mutex>

#include "tools/assets/gen/drawers.h"

namespace velk::assets {
namespace {

bool isSymbol(const std::string& s) {
  if (s.size() != 2) return false;
  for (char c : s) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

void drawCentredText(QPainter& p, const QRectF& box, const QString& text, const QColor& c,
                     double px) {
  QFont f(wordFont());
  f.setBold(true);
  f.setPixelSize(std::max(1, static_cast<int>(px)));
  p.setFont(f);
  p.setPen(c);
  p.drawText(box, Qt::AlignCenter, text);
}

void drawPlaceholderFlag(QPainter& p, const QRectF& r, const std::string& code) {
  if (code == "jj") {
    p.fillRect(r, theme::kBlue);
    double cx = r.center().x(), cy = r.center().y(), rad = r.height() * 0.32;
    p.setPen(glyphPen(theme::kWhite, r.height() * 0.05));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(cx, cy), rad, rad);
    p.drawEllipse(QPointF(cx, cy), rad * 0.45, rad);
    p.drawLine(QPointF(cx - rad, cy), QPointF(cx + rad, cy));
    return;
  }
  if (code == "uu") {
    p.fillRect(r, theme::kTintCool);
    drawCentredText(p, r, QStringLiteral("?"), theme::kSlate, r.height() * 0.7);
    return;
  }
  // No source: two bands in colours derived from the symbol, and the symbol itself.
  unsigned h = static_cast<unsigned>(std::hash<std::string>{}(code));
  QColor a = QColor::fromHsv(static_cast<int>(h % 360), 120, 200);
  QColor b = QColor::fromHsv(static_cast<int>((h / 360) % 360), 90, 235);
  p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2), a);
  p.fillRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2), b);
  drawCentredText(p, r, QString::fromStdString(code).toUpper(), theme::kInk, r.height() * 0.45);
}

// Renders file at size with rsvg-convert; a null image when the tool is missing or fails.
QImage renderWithRsvg(const QString& file, const PixelSize& size) {
  QProcess proc;
  proc.start(QStringLiteral("rsvg-convert"),
             {"-w", QString::number(size.width), "-h", QString::number(size.height), file});
  if (!proc.waitForStarted(10000) || !proc.waitForFinished(30000) || proc.exitCode() != 0) {
    return {};
  }
  return QImage::fromData(proc.readAllStandardOutput(), "PNG");
}

// One rsvg render per flag, shared by its sizes (the render is at twice the largest
// listed flag and scaled down smoothly). A null image when the tool is unavailable.
QImage cachedRsvg(const QString& file) {
  static std::mutex mutex;
  static std::map<QString, std::shared_future<QImage>> cache;
  std::promise<QImage> promise;
  std::shared_future<QImage> result;
  bool mine = false;
  {
    std::lock_guard lock(mutex);
    auto it = cache.find(file);
    if (it == cache.end()) {
      result = promise.get_future().share();
      cache.emplace(file, result);
      mine = true;
    } else {
      result = it->second;
    }
  }
  if (mine) promise.set_value(renderWithRsvg(file, {320, 240}));
  return result.get();
}

bool renderSvg(QPainter& p, const QString& file, const QRectF& r, GenContext& ctx) {
  if (!QFile::exists(file)) return false;
  QImage img = cachedRsvg(file);
  if (!img.isNull()) {
    p.drawImage(r, img.scaled(r.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return true;
  }
  QSvgRenderer svg;
  if (!svg.load(file) || !svg.isValid()) return false;
  ctx.note("rsvg-convert unavailable: flags rendered by QtSvg, some details may be lost");
  svg.setAspectRatioMode(Qt::IgnoreAspectRatio);
  svg.render(&p, r);
  return true;
}

}  // namespace

QImage drawFlag(const AssetEntry& e, GenContext& ctx) {
  if (!isSymbol(e.arg)) return {};
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QRectF r(0, 0, e.size.width, e.size.height);
  double radius = e.size.height * 0.08;
  QPainterPath tile = roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius);
  p.setClipPath(tile);
  bool placeholder = e.arg == "jj" || e.arg == "uu";
  QString file =
      ctx.sourcesDir() + "/flag-icons/flags/4x3/" + QString::fromStdString(e.arg) + ".svg";
  if (placeholder || !renderSvg(p, file, r, ctx)) {
    if (!placeholder) ctx.note("flag sources (flag-icons) missing: drew a lettered tile");
    drawPlaceholderFlag(p, r, e.arg);
  }
  // A faint edge keeps white and pale flags apart from white cards.
  p.setClipping(false);
  p.setPen(QPen(QColor(20, 30, 60, 40), std::max(1.0, e.size.height / 60.0)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tile);
  return img;
}

}  // namespace velk::assets
