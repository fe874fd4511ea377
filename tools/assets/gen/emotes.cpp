// Emote sheets: an emoji graphic (Twemoji, CC-BY 4.0) moving through one short loop,
// one step per frame, and its still thumbnail. Without the npm sources a drawn face
// stands in, so the sheets keep their exact sizes either way.
#include <QFile>
#include <QSvgRenderer>
#include <cmath>
#include <numbers>

#include "tools/assets/gen/drawers.h"

namespace velk::assets {
namespace {

constexpr double kPi = std::numbers::pi;

struct EmoteArg {
  QString code;
  std::string motion;
};

bool parseArg(const std::string& arg, EmoteArg& out) {
  auto colon = arg.find(':');
  out.code = QString::fromStdString(arg.substr(0, colon));
  out.motion = colon == std::string::npos ? "pulse" : arg.substr(colon + 1);
  static const char* kMotions[] = {"bounce", "pulse", "spin", "shake", "sway", "float"};
  for (const char* m : kMotions) {
    if (out.motion == m) return !out.code.isEmpty();
  }
  return false;
}

void drawFallbackFace(QPainter& p, double side) {
  p.save();
  p.scale(side / 100.0, side / 100.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 203, 76));
  p.drawEllipse(QPointF(50, 50), 46, 46);
  p.setBrush(QColor(102, 69, 0));
  p.drawEllipse(QPointF(35, 40), 6, 8);
  p.drawEllipse(QPointF(65, 40), 6, 8);
  p.setPen(glyphPen(QColor(102, 69, 0), 6));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(28, 36, 44, 36), -20 * 16, -140 * 16);
  p.restore();
}

// The emoji rendered once at side x side; frames then place and turn this picture.
QImage emojiPicture(const QString& code, int side, GenContext& ctx) {
  QImage img = blankCanvas({side, side});
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QString file = ctx.sourcesDir() + "/@twemoji/svg/" + code + ".svg";
  QSvgRenderer svg;
  if (QFile::exists(file) && svg.load(file) && svg.isValid()) {
    svg.render(&p, QRectF(0, 0, side, side));
  } else {
    ctx.note("emoji sources (@twemoji/svg) missing: drew a placeholder face");
    drawFallbackFace(p, side);
  }
  return img;
}

struct Pose {
  double dx = 0, dy = 0;  // offset, in emoji sizes
  double scaleX = 1, scaleY = 1;
  double angle = 0;   // degrees
  double pivotY = 0;  // rotation pivot below the centre, in emoji sizes
  double lift = 0;    // 0 on the ground .. 1 at the top (for the shadow)
};

Pose poseAt(const std::string& motion, double t) {
  Pose pose;
  if (motion == "bounce") {
    double up = std::sin(kPi * t);
    pose.dy = -0.32 * up;
    pose.lift = up;
    double squash = std::max(0.0, 1.0 - up * 4.0);  // flattens only near the ground
    pose.scaleX = 1 + 0.08 * squash;
    pose.scaleY = 1 - 0.08 * squash;
  } else if (motion == "pulse") {
    double beat = 0.5 - 0.5 * std::cos(2 * kPi * t);
    pose.scaleX = pose.scaleY = 0.9 + 0.2 * beat;
  } else if (motion == "spin") {
    pose.angle = 360.0 * t;
  } else if (motion == "shake") {
    double s = std::sin(6 * kPi * t);
    pose.angle = 10 * s;
    pose.dx = 0.05 * s;
  } else if (motion == "sway") {
    pose.angle = 14 * std::sin(2 * kPi * t);
    pose.pivotY = 0.5;
  } else if (motion == "float") {
    pose.dy = -0.08 * std::sin(2 * kPi * t);
    pose.lift = 0.5 + 0.5 * std::sin(2 * kPi * t);
  }
  return pose;
}

void drawFrame(QPainter& p, const QRectF& cell, const QImage& emoji, double size,
               const std::string& motion, double t) {
  Pose pose = poseAt(motion, t);
  QPointF centre = cell.center() + QPointF(0, motion == "bounce" ? size * 0.18 : 0);
  p.save();
  p.setClipRect(cell);
  if (motion == "bounce" || motion == "float") {
    double w = size * (0.7 - 0.25 * pose.lift);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 73, 157, static_cast<int>(50 - 25 * pose.lift)));
    p.drawEllipse(QPointF(centre.x(), centre.y() + size * 0.52), w / 2, size * 0.06);
  }
  if (motion == "float") {
    // Three small hearts rise and fade beside the emoji.
    for (int k = 0; k < 3; ++k) {
      double u = std::fmod(t + k / 3.0, 1.0);
      QColor c = theme::kOrange;
      c.setAlphaF(static_cast<float>(1.0 - u));
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      double x = centre.x() + size * (k == 1 ? -0.55 : 0.55) * (0.8 + 0.2 * k);
      p.drawPath(heartPath(x, centre.y() + size * (0.3 - 0.8 * u), size * 0.08));
    }
  }
  p.translate(centre + QPointF(pose.dx * size, pose.dy * size + pose.pivotY * size));
  p.rotate(pose.angle);
  p.translate(0, -pose.pivotY * size);
  p.scale(pose.scaleX, pose.scaleY);
  p.drawImage(QRectF(-size / 2, -size / 2, size, size), emoji);
  p.restore();
}

}  // namespace

QImage drawEmote(const AssetEntry& e, GenContext& ctx) {
  EmoteArg arg;
  if (!e.isSheet() || !parseArg(e.arg, arg)) return {};
  double size = std::min(e.frame.width, e.frame.height) * 0.68;
  if (arg.motion == "bounce") size = std::min(e.frame.width * 0.68, e.frame.height * 0.52);
  QImage emoji = emojiPicture(arg.code, static_cast<int>(std::ceil(size * 1.15)), ctx);
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  PixelSize grid = frameGrid(e);
  for (int i = 0; i < e.frames; ++i) {
    const int column = i % grid.width, row = i / grid.width;
    QRectF cell(column * e.frame.width, row * e.frame.height, e.frame.width, e.frame.height);
    // Sampling off the step grid keeps symmetric motions from repeating a frame at a turn.
    drawFrame(p, cell, emoji, size, arg.motion, (i + 0.37) / e.frames);
  }
  return img;
}

QImage drawEmoteThumb(const AssetEntry& e, GenContext& ctx) {
  EmoteArg arg;
  if (!parseArg(e.arg, arg)) return {};
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  toDesignBox(p, QRectF(0, 0, e.size.width, e.size.height));
  p.setPen(glyphPen(theme::kBlueLight, 3));
  p.setBrush(theme::kTintCool);
  p.drawEllipse(QPointF(50, 50), 47, 47);
  int side = static_cast<int>(std::min(e.size.width, e.size.height) * 0.72);
  p.drawImage(QRectF(14, 14, 72, 72), emojiPicture(arg.code, side, ctx));
  return img;
}

}  // namespace velk::assets
