// The generated asset folder against the list: every file the screens load is there,
// with the size the list (and so the screens) expect, sheets animate frame by frame,
// and the app's own sources name no asset that the list lacks.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tools/assets/asset_list.h"
#include "tools/assets/file_probe.h"

namespace velk::assets {
namespace {

namespace fs = std::filesystem;

// These tests compare the asset list with the files on disk and with the paths written in the
// app's sources. The fixture loads the list once for its suite and expands it with the scaled
// copies; its tests walk one of those two collections, gather problems as text and hand them to
// report() at the end, so one bad file does not hide the next. The attribution and source tests
// stand outside the fixture: one searches the notice for fixed phrases, the other strips comments
// from the sources before matching quoted paths.
class GeneratedFolder : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. list_ must come first, because all_ is built from its
  // entries.
  static void SetUpTestSuite() {
    list_ = new AssetList(loadAssetList(VELK_ASSET_LIST));
    all_ = new std::vector<AssetEntry>(withScaledCopies(list_->entries));
  }
  static void TearDownTestSuite() {
    delete all_;
    delete list_;
  }
  static std::string file(const AssetEntry& e) {
    return std::string(VELK_ASSET_DIR) + "/" + e.path;
  }
  // One common pixel format lets the tests compare frames and channels directly. A file that
  // cannot be decoded stays a null image, which callers must check for.
  static QImage load(const AssetEntry& e) {
    return QImage(QString::fromStdString(file(e))).convertToFormat(QImage::Format_ARGB32);
  }
  // Reports at most a screenful of problems, then how many more there were.
  static void report(const std::vector<std::string>& problems) {
    for (size_t i = 0; i < problems.size() && i < 25; ++i) ADD_FAILURE() << problems[i];
    if (problems.size() > 25) ADD_FAILURE() << "... and " << problems.size() - 25 << " more";
  }
  // Static because googletest makes a new fixture object for each test, while the loaded list is
  // shared by the suite.
  static AssetList* list_;
  static std::vector<AssetEntry>* all_;
};
AssetList* GeneratedFolder::list_ = nullptr;
std::vector<AssetEntry>* GeneratedFolder::all_ = nullptr;

std::string sizeText(PixelSize s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

TEST_F(GeneratedFolder, EveryListedFileExistsWithItsListedSize) {
  ASSERT_TRUE(list_->ok());
  std::vector<std::string> problems;
  for (const AssetEntry& e : *all_) {
    std::string f = file(e);
    // Existence is tested first because fs::file_size further down throws for a missing file.
    if (!fs::exists(f)) {
      problems.push_back("missing " + e.path);
    } else if (e.path.ends_with(".png") || e.path.ends_with(".jpg")) {
      auto size = e.path.ends_with(".png") ? pngSize(f) : jpegSize(f);
      if (!size)
        problems.push_back(e.path + " is not a readable image of its type");
      else if (!(*size == e.size)) {
        problems.push_back(e.path + " is " + sizeText(*size) + ", listed " + sizeText(e.size));
      }
    } else if (e.path.ends_with(".wav")) {
      auto ms = wavDurationMs(f);
      // The empty result is ruled out before it is dereferenced. 50 and 3000 ms themselves still
      // pass.
      if (!ms || *ms < 50 || *ms > 3000) problems.push_back(e.path + " is no short PCM cue");
    } else if (e.isText()) {
      if (fs::file_size(f) == 0) problems.push_back(e.path + " is empty");
    } else if (e.isFont()) {
      // sfnt version: TrueType outlines (0x00010000, "true") or CFF ("OTTO").
      char tag[4] = {};
      // An empty file leaves four zero bytes in the tag, which match none of the accepted
      // versions.
      std::ifstream(f, std::ios::binary).read(tag, 4);
      std::string t(tag, 4);
      // The explicit length 4 matters: built from the bare literal, the string would end at its
      // leading zero byte and be empty.
      if (t != std::string("\0\1\0\0", 4) && t != "true" && t != "OTTO") {
        problems.push_back(e.path + " is not a TrueType or OpenType font");
      }
    } else if (!looksLikeMp3(f)) {
      problems.push_back(e.path + " is not an MP3");
    }
  }
  report(problems);
}

TEST_F(GeneratedFolder, EveryImageShowsSomething) {
  std::vector<std::string> problems;
  for (const AssetEntry& e : list_->entries) {
    if (!e.isImage() || e.isSheet()) continue;
    QImage img = load(e);
    if (img.isNull()) {
      problems.push_back("cannot decode " + e.path);
      continue;
    }
    // Sample a grid; a finished picture has some opaque pixels and more than one colour.
    int opaque = 0;
    std::set<QRgb> colours;
    // About 40 samples per axis: 800 pixels give a step of 20. Below 40 pixels the division gives
    // 0, so max keeps the loop moving.
    for (int y = 0; y < img.height(); y += std::max(1, img.height() / 40)) {
      for (int x = 0; x < img.width(); x += std::max(1, img.width() / 40)) {
        QRgb px = img.pixel(x, y);
        if (qAlpha(px) > 16) ++opaque;
        // QRgb includes alpha, so one solid colour on a transparent background counts as two
        // values.
        colours.insert(px);
      }
    }
    if (opaque == 0)
      problems.push_back(e.path + " is blank");
    else if (colours.size() < 2 && e.draw != "overlay")
      problems.push_back(e.path + " is one flat colour");
  }
  report(problems);
}

TEST_F(GeneratedFolder, EveryFrameOfASheetIsDrawnAndNeighbouringFramesDiffer) {
  std::vector<std::string> problems;
  for (const AssetEntry& e : list_->entries) {
    if (!e.isSheet()) continue;
    QImage img = load(e);
    if (img.isNull()) {
      problems.push_back("cannot decode " + e.path);
      continue;
    }
    PixelSize grid = frameGrid(e);
    QImage previous;
    for (int i = 0; i < e.frames; ++i) {
      // Frames run left to right, then down. With 4 columns of 200x200 frames, i = 6 is cut at x =
      // 400, y = 200. Cells after the last frame are not examined.
      QImage frame = img.copy((i % grid.width) * e.frame.width, (i / grid.width) * e.frame.height,
                              e.frame.width, e.frame.height);
      bool drawn = false;
      for (int y = 0; y < frame.height() && !drawn; y += 2) {
        for (int x = 0; x < frame.width() && !drawn; x += 2) drawn = qAlpha(frame.pixel(x, y)) > 16;
      }
      if (!drawn) problems.push_back(e.path + " frame " + std::to_string(i + 1) + " is empty");
      // The first frame has no predecessor. Messages count from 1, so i = 3 reports frames 3 and
      // 4.
      if (i > 0 && frame == previous) {
        problems.push_back(e.path + " frames " + std::to_string(i) + " and " +
                           std::to_string(i + 1) + " are the same picture");
      }
      previous = frame;
    }
  }
  report(problems);
}

TEST_F(GeneratedFolder, ScaledCopiesShowTheSamePictureAsTheirBase) {
  std::map<std::string, const AssetEntry*> base;
  for (const AssetEntry& e : list_->entries) base[e.path] = &e;
  std::vector<std::string> problems;
  for (const AssetEntry& copy : *all_) {
    if (copy.scale == 1) continue;
    const AssetEntry* e = nullptr;
    for (const auto& [path, entry] : base) {
      if (scaledPath(path, copy.scale) == copy.path) e = entry;
    }
    if (!e) continue;
    QImage small = load(*e), big = load(copy);
    if (small.isNull() || big.isNull()) continue;  // reported by the size test
    // Ignoring the aspect ratio forces exactly the base's size, so each pixel has a partner and no
    // read falls outside the image.
    QImage shrunk = big.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double diff = 0;
    for (int y = 0; y < small.height(); ++y) {
      for (int x = 0; x < small.width(); ++x) {
        QRgb a = small.pixel(x, y), b = shrunk.pixel(x, y);
        diff += std::abs(qAlpha(a) - qAlpha(b)) + std::abs(qRed(a) - qRed(b)) +
                std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      }
    }
    // Mean difference per channel, on a 0 to 255 scale. For 100x100 pixels a sum of 480000 gives
    // 12, which still passes.
    double mean = diff / (4.0 * small.width() * small.height());
    if (mean > 12) {
      problems.push_back(copy.path + " differs from " + e->path + " (mean " + std::to_string(mean) +
                         ")");
    }
  }
  report(problems);
}

// Twemoji's CC-BY licence asks for attribution and flag-icons' MIT licence for its notice
// wherever their renderings ship; the app shows this file.
TEST(Attribution, TheNoticeInTheAssetFolderCreditsEveryFreelyLicensedSource) {
  std::ifstream in(std::string(VELK_ASSET_DIR) + "/ATTRIBUTION.txt");
  ASSERT_TRUE(in) << "no ATTRIBUTION.txt in the asset folder";
  std::stringstream text;
  text << in.rdbuf();
  for (const char* needed :
       {"Twemoji", "Twitter, Inc and other contributors", "CC-BY 4.0",
        "https://creativecommons.org/licenses/by/4.0/", "Changes made", "flag-icons",
        "Copyright (c) 2013 Panayiotis Lipiridis", "Permission is hereby granted", "Carlito",
        "Noto Sans Arabic", "SIL OPEN FONT LICENSE Version 1.1", "PERMISSION & CONDITIONS"}) {
    // The search is exact, so a phrase broken across lines in the notice does not count. EXPECT
    // lets the loop go on and name each missing phrase.
    EXPECT_NE(text.str().find(needed), std::string::npos) << needed;
  }
}

// C++ source without its comments (string and character literals kept intact), so that an
// example path in a comment is not taken for a file the code loads.
std::string withoutComments(const std::string& src) {
  std::string out;
  for (size_t i = 0; i < src.size(); ++i) {
    char c = src[i];
    if (c == '"' || c == '\'') {
      size_t j = i + 1;
      while (j < src.size() && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
      // Copies the literal with both quotes. An unclosed one can leave j at or past the end, hence
      // the clamp.
      out.append(src, i, std::min(j + 1, src.size()) - i);
      i = j;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
      // The loop above consumed the newline, so it is put back to keep the lines apart.
      out += '\n';
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      // Starting two characters on keeps the opening star from also serving as the closing one.
      size_t end = src.find("*/", i + 2);
      i = end == std::string::npos ? src.size() : end + 1;
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

TEST(AppSources, CommentsAreSkippedButLiteralsKept) {
  EXPECT_EQ(withoutComments("a // \"images/x.png\"\nb"), "a \nb");
  EXPECT_EQ(withoutComments("f(\"images/y.png\"); /* images/z.png */"), "f(\"images/y.png\");  ");
  EXPECT_EQ(withoutComments("g(\"http://h\", \"images/w.png\")"),
            "g(\"http://h\", \"images/w.png\")");
  EXPECT_EQ(withoutComments("c('\"'); d(\"a\\\"b\") // x"), "c('\"'); d(\"a\\\"b\") \n");
}

// Any complete asset path written as a literal in the app's code must be a listed file.
TEST(AppSources, EveryLiteralAssetPathIsListed) {
  AssetList list = loadAssetList(VELK_ASSET_LIST);
  std::set<std::string> listed;
  for (const AssetEntry& e : withScaledCopies(list.entries)) listed.insert(e.path);
  // The quotes are part of the match, so paths joined from pieces are not checked. Group 1 is the
  // path without them.
  const std::regex literal(R"re("((images|audio)/[A-Za-z0-9_./@-]+\.(png|jpg|mp3|wav))")re");
  std::vector<std::string> problems;
  for (const char* dir : {"app", "core", "screens", "engine", "platform"}) {
    fs::path root = fs::path(VELK_SOURCE_DIR) / dir;
    // The directory iterator would throw on a missing folder.
    if (!fs::exists(root)) continue;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      std::string ext = item.path().extension().string();
      if (!item.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      if (item.path().string().find("/tests/") != std::string::npos) continue;
      std::ifstream in(item.path());
      std::stringstream text;
      text << in.rdbuf();
      // Kept in a named variable because the regex iterator points into this string throughout the
      // loop.
      std::string s = withoutComments(text.str());
      for (std::sregex_iterator m(s.begin(), s.end(), literal), end; m != end; ++m) {
        if (!listed.count((*m)[1])) {
          problems.push_back(item.path().string() + " names unlisted " + (*m)[1].str());
        }
      }
    }
  }
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace velk::assets
