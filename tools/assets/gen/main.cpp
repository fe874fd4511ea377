// velk_asset_gen: draws every file of the asset list into the asset folder.
//
//   velk_asset_gen --list FILE --out DIR [--sources DIR] [--stamp FILE] [--only PREFIX]
//   velk_asset_gen --sheet DIR      writes DIR/contact-sheet.png of a generated folder
//
// --sources is the node_modules folder holding flag-icons and @twemoji/svg; when it is
// missing, drawn placeholders of the same sizes stand in and the run says so. Each file
// is written under a temporary name and renamed, so an interrupted run leaves no torn
// files; the stamp is written only when every file was made. Exit code 0 on success,
// 1 when some file could not be made, 2 on bad arguments or a bad list.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include "tools/assets/asset_list.h"
#include "tools/assets/gen/drawers.h"
#include "tools/assets/gen/sheet.h"

namespace velk::assets {
namespace {

using ImageDrawer = QImage (*)(const AssetEntry&, GenContext&);

const std::map<std::string, ImageDrawer>& imageDrawers() {
  static const std::map<std::string, ImageDrawer> table = {
      {"icon", drawIcon},       {"pointer", drawPointer},
      {"spinner", drawSpinner}, {"checkbox", drawCheckbox},
      {"radio", drawRadio},     {"plate", drawPlate},
      {"tail", drawTail},       {"vip", drawVip},
      {"overlay", drawOverlay}, {"sidepanel", drawSidePanel},
      {"logo", drawLogo},       {"wordmark", drawWordmark},
      {"gender", drawGender},   {"placeholder", drawPlaceholder},
      {"emote", drawEmote},     {"emotethumb", drawEmoteThumb},
      {"flag", drawFlag},       {"member", drawMember},
  };
  return table;
}

// Makes one file; returns "" or the reason it failed.
// Copies a committed file (arg, relative to the list's folder) into place.
QString copyOne(const AssetEntry& e, const QDir& listDir, const QString& target) {
  QString source = listDir.filePath(QString::fromStdString(e.arg));
  QString tmp = target + ".tmp.txt";
  QFile::remove(tmp);
  if (e.arg.empty() || !QFile::copy(source, tmp)) return "cannot copy " + source;
  QFile::remove(target);
  if (!QFile::rename(tmp, target)) return "cannot move " + tmp + " into place";
  return {};
}

QString makeOne(const AssetEntry& e, const QDir& out, const QDir& listDir, GenContext& ctx) {
  QString target = out.filePath(QString::fromStdString(e.path));
  if (!QDir().mkpath(QFileInfo(target).path())) return "cannot create the folder of " + target;
  if (e.draw == "copy") return copyOne(e, listDir, target);
  if (e.draw == "font") {
    QString error;
    return copyFont(e, target, error) ? QString() : error;
  }
  if (e.draw == "sound") {
    QString error;
    return makeSound(e, target, error) ? QString() : error;
  }
  auto it = imageDrawers().find(e.draw);
  if (it == imageDrawers().end()) return "no drawer named '" + QString::fromStdString(e.draw) + "'";
  QImage img = it->second(e, ctx);
  if (img.isNull())
    return "drawer '" + QString::fromStdString(e.draw) + "' cannot draw '" +
           QString::fromStdString(e.arg) + "'";
  if (img.width() != e.size.width || img.height() != e.size.height) {
    return "drawer returned the wrong size";
  }
  bool jpeg = target.endsWith(".jpg");
  QString tmp = target + (jpeg ? ".tmp.jpg" : ".tmp.png");
  bool saved =
      jpeg ? img.convertToFormat(QImage::Format_RGB32).save(tmp, "JPG", 88) : img.save(tmp, "PNG");
  if (!saved) return "cannot write " + tmp;
  QFile::remove(target);
  if (!QFile::rename(tmp, target)) return "cannot move " + tmp + " into place";
  return {};
}

int usage() {
  std::fprintf(stderr,
               "usage: velk_asset_gen --list FILE --out DIR [--sources DIR] [--stamp FILE] "
               "[--only PREFIX]\n       velk_asset_gen --sheet DIR\n");
  return 2;
}

int sheet(const QString& dir) {
  QString error;
  QString out = writeContactSheet(dir, error);
  if (out.isEmpty()) {
    std::fprintf(stderr, "velk_asset_gen: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("%s\n", qPrintable(out));
  return 0;
}

int run(const QStringList& args) {
  if (args.size() == 3 && args[1] == "--sheet") return sheet(args[2]);
  QString listFile, outDir, sources, stamp, only;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    QString* slot = a == "--list"      ? &listFile
                    : a == "--out"     ? &outDir
                    : a == "--sources" ? &sources
                    : a == "--stamp"   ? &stamp
                    : a == "--only"    ? &only
                                       : nullptr;
    if (!slot || i + 1 >= args.size()) return usage();
    *slot = args[++i];
  }
  if (listFile.isEmpty() || outDir.isEmpty()) return usage();

  AssetList list = loadAssetList(listFile.toStdString());
  for (const std::string& err : list.errors) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(listFile), err.c_str());
  }
  if (!list.ok()) return 2;

  QElapsedTimer clock;
  clock.start();
  GenContext ctx(sources);
  if (!QFontDatabase::families().contains(wordFont())) {
    ctx.note("font Carlito not found (fonts-crosextra-carlito): words use a fallback font");
  }
  std::vector<AssetEntry> jobs;
  for (AssetEntry& e : withScaledCopies(list.entries)) {
    if (only.isEmpty() || QString::fromStdString(e.path).startsWith(only)) jobs.push_back(e);
  }
  // Largest pictures first, so the pool does not end waiting on one big sheet.
  std::stable_sort(jobs.begin(), jobs.end(), [](const AssetEntry& a, const AssetEntry& b) {
    return a.size.width * a.size.height > b.size.width * b.size.height;
  });

  QDir out(outDir);
  QDir listDir = QFileInfo(listFile).absoluteDir();
  std::mutex mutex;
  std::vector<QString> failures;
  QThreadPool pool;
  for (const AssetEntry& e : jobs) {
    pool.start([&, e] {
      QString why = makeOne(e, out, listDir, ctx);
      if (!why.isEmpty()) {
        std::lock_guard lock(mutex);
        failures.push_back(QString::fromStdString(e.path) + ": " + why);
      }
    });
  }
  pool.waitForDone();

  for (const auto& [topic, count] : ctx.notes()) {
    std::printf("velk_asset_gen: NOTE %s (%d files)\n", qPrintable(topic), count);
  }
  std::sort(failures.begin(), failures.end());
  for (const QString& f : failures)
    std::fprintf(stderr, "velk_asset_gen: FAILED %s\n", qPrintable(f));
  std::printf("velk_asset_gen: %zu of %zu files written to %s in %.1f s\n",
              jobs.size() - failures.size(), jobs.size(), qPrintable(outDir),
              static_cast<double>(clock.elapsed()) / 1000.0);
  if (!failures.empty()) return 1;
  if (!stamp.isEmpty() && only.isEmpty()) {
    QFile f(stamp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    f.write(QByteArray::number(static_cast<qulonglong>(jobs.size())) + " files\n");
  }
  return 0;
}

}  // namespace
}  // namespace velk::assets

namespace {

// QtSvg reports SVG features it skips (the drawings stay usable); keep the build log clean.
void quietSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  bool svg = (context.category && QByteArray(context.category).startsWith("qt.svg")) ||
             msg.startsWith(QLatin1String("Could not resolve property"));
  // The offscreen platform asks for a runtime folder it never uses here.
  if (msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
  if (svg && type == QtWarningMsg) return;
  std::fprintf(stderr, "%s\n", qPrintable(msg));
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing needs fonts but no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietSvgWarnings);
  QGuiApplication app(argc, argv);
  return velk::assets::run(QGuiApplication::arguments());
}
