#include "tools/assets/asset_list.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace velk::assets {
namespace {

constexpr int kMaxSide = 8192;

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool parseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// "WxH" with both sides in 1..kMaxSide.
bool parseSize(std::string_view text, PixelSize& out) {
  auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  PixelSize s;
  if (!parseInt(text.substr(0, x), s.width) || !parseInt(text.substr(x + 1), s.height)) {
    return false;
  }
  if (s.width < 1 || s.height < 1 || s.width > kMaxSide || s.height > kMaxSide) return false;
  out = s;
  return true;
}

bool parseScales(std::string_view text, std::vector<int>& out) {
  out.clear();
  std::string item;
  std::istringstream in{std::string(text)};
  while (std::getline(in, item, ',')) {
    int n = 0;
    if (!parseInt(item, n) || n < 2 || n > 4) return false;
    out.push_back(n);
  }
  return !out.empty();
}

// Checks one entry's fields against each other; returns an error text or "".
std::string checkEntry(const AssetEntry& e, bool hasFrame) {
  if (!isSafeRelativePath(e.path)) return "unsafe or malformed path '" + e.path + "'";
  if (!e.isImage() && !e.isSound()) return "unknown file type '" + e.path + "'";
  if (e.draw.empty()) return "no draw= routine for '" + e.path + "'";
  if (e.isSound() && e.size.width != 0) return "a sound takes '-' as its size";
  if (e.isImage() && e.size.width == 0) return "an image needs a size WxH";
  if (e.isSound() && (hasFrame || !e.scales.empty())) return "a sound has no frames or scales";
  if (hasFrame != e.isSheet()) return "frame= and frames= go together";
  if (!e.scales.empty() && !endsWith(e.path, ".png")) return "scales= needs a .png";
  if (e.isSheet()) {
    if (e.frame.width > e.size.width || e.frame.height > e.size.height) {
      return "frame larger than the sheet";
    }
    PixelSize grid = frameGrid(e);
    if (grid.width * grid.height < e.frames) return "the sheet holds fewer cells than frames=";
  }
  return "";
}

}  // namespace

bool AssetEntry::isImage() const {
  return endsWith(path, ".png") || endsWith(path, ".jpg");
}
bool AssetEntry::isSound() const {
  return endsWith(path, ".mp3") || endsWith(path, ".wav");
}

bool isSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  for (char c : path) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.' || c == '@' || c == '/' || c == '-';
    if (!ok) return false;
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

PixelSize frameGrid(const AssetEntry& sheet) {
  if (!sheet.isSheet() || sheet.frame.width <= 0 || sheet.frame.height <= 0) return {};
  return {sheet.size.width / sheet.frame.width, sheet.size.height / sheet.frame.height};
}

AssetList parseAssetList(std::istream& in) {
  AssetList list;
  std::set<std::string> seen;
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::string path, size;
    if (!(words >> path)) continue;  // blank or comment-only line
    auto fail = [&](const std::string& why) {
      list.errors.push_back("line " + std::to_string(lineNo) + ": " + why);
    };
    if (!(words >> size)) {
      fail("missing size for '" + path + "'");
      continue;
    }
    AssetEntry e;
    e.path = path;
    e.line = lineNo;
    if (size != "-" && !parseSize(size, e.size)) {
      fail("bad size '" + size + "'");
      continue;
    }
    bool hasFrame = false, hasFrames = false, bad = false;
    std::string word;
    while (words >> word && !bad) {
      auto eq = word.find('=');
      std::string key = word.substr(0, eq == std::string::npos ? word.size() : eq);
      std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
      if (key == "frame" && parseSize(value, e.frame)) {
        hasFrame = true;
      } else if (key == "frames" && parseInt(value, e.frames) && e.frames >= 1) {
        hasFrames = true;
      } else if (key == "draw" && !value.empty()) {
        e.draw = value;
      } else if (key == "arg" && !value.empty()) {
        e.arg = value;
      } else if (key == "scales" && parseScales(value, e.scales)) {
      } else {
        fail("bad field '" + word + "'");
        bad = true;
      }
    }
    if (bad) continue;
    if (hasFrame != hasFrames) {
      fail("frame= and frames= go together");
      continue;
    }
    if (std::string why = checkEntry(e, hasFrame); !why.empty()) {
      fail(why);
      continue;
    }
    bool fresh = seen.insert(e.path).second;
    for (int s : e.scales) fresh = seen.insert(scaledPath(e.path, s)).second && fresh;
    if (!fresh) {
      fail("'" + e.path + "' is listed twice");
      continue;
    }
    list.entries.push_back(std::move(e));
  }
  return list;
}

AssetList loadAssetList(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    AssetList list;
    list.errors.push_back("cannot read the asset list '" + file + "'");
    return list;
  }
  return parseAssetList(in);
}

std::string scaledPath(std::string_view path, int scale) {
  if (scale == 1) return std::string(path);
  auto dot = path.rfind('.');
  auto slash = path.rfind('/');
  std::string suffix = "@" + std::to_string(scale) + "x";
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::string(path) + suffix;
  }
  return std::string(path.substr(0, dot)) + suffix + std::string(path.substr(dot));
}

std::vector<AssetEntry> withScaledCopies(const std::vector<AssetEntry>& entries) {
  std::vector<AssetEntry> out = entries;
  for (const AssetEntry& e : entries) {
    for (int s : e.scales) {
      AssetEntry copy = e;
      copy.path = scaledPath(e.path, s);
      copy.size = {e.size.width * s, e.size.height * s};
      copy.frame = {e.frame.width * s, e.frame.height * s};
      copy.scales.clear();
      copy.scale = s;
      out.push_back(std::move(copy));
    }
  }
  return out;
}

}  // namespace velk::assets
