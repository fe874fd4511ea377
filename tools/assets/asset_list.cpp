/*
 * Turns the text of an asset list into checked entries, gathering an error for each refused line
 * instead of stopping. Each line loses its comment first; then an @set line stores named values, a
 * line with {NAME} is repeated once per stored value, and any other line is parsed as a single
 * entry. The sets and the paths already taken live for one parse and are filled from top to
 * bottom, so a set must stand above the lines that use it. Expanding scaled copies is a separate
 * later step that relies on entries having passed these checks.
 */
#include "tools/assets/asset_list.h"

#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace velk::assets {
namespace {

constexpr int kMaxSide = 8192;

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The whole text must be the number: "12px" fails because parsing stops before the end, though out
// may already hold 12 by then. Callers must not use out after false.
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
  // The first 'x' splits the text, so "64x32" gives 64 and 32, while "64x32x2" fails because
  // "32x2" is not a whole number.
  if (!parseInt(text.substr(0, x), s.width) || !parseInt(text.substr(x + 1), s.height)) {
    return false;
  }
  if (s.width < 1 || s.height < 1 || s.width > kMaxSide || s.height > kMaxSide) return false;
  // Assigned only after both sides pass, so a refused text leaves the caller's size as it was.
  out = s;
  return true;
}

// Reads "2,4" as {2, 4}. An empty item as in "2,,4" fails in parseInt. A repeat such as "2,2"
// passes here and is refused in parseEntry, where both copies would claim the same path.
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
  if (!e.isImage() && !e.isSound() && !e.isText() && !e.isFont()) {
    return "unknown file type '" + e.path + "'";
  }
  if (e.draw.empty()) return "no draw= routine for '" + e.path + "'";
  // Width 0 can only mean that '-' was given, because parseSize refuses sides below 1.
  if (!e.isImage() && e.size.width != 0) return "only an image has a size; others take '-'";
  if (e.isImage() && e.size.width == 0) return "an image needs a size WxH";
  if (!e.isImage() && (hasFrame || !e.scales.empty())) {
    return "only an image has frames or scales";
  }
  if (hasFrame != e.isSheet()) return "frame= and frames= go together";
  if (!e.scales.empty() && !endsWith(e.path, ".png")) return "scales= needs a .png";
  if (e.isSheet()) {
    if (e.frame.width > e.size.width || e.frame.height > e.size.height) {
      return "frame larger than the sheet";
    }
    // A 256x128 sheet with 64x64 frames has 4 x 2 = 8 cells, so frames=9 is refused. The frame is
    // known to fit the sheet by now, so neither side of the grid is 0.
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
bool AssetEntry::isText() const {
  return endsWith(path, ".txt");
}
bool AssetEntry::isFont() const {
  return endsWith(path, ".ttf") || endsWith(path, ".otf");
}

bool isSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  for (char c : path) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.' || c == '@' || c == '/' || c == '-';
    if (!ok) return false;
  }
  size_t start = 0;
  // Walks the segments between slashes. For "a/b" start goes 0, 2, 4 and the loop ends, since 4 is
  // past the size of 3.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

// Integer division drops a partial cell: a sheet 100 wide with frames 30 wide has 3 columns.
// Anything that is not a sheet gives {0, 0}, so check for that before dividing by a side.
PixelSize frameGrid(const AssetEntry& sheet) {
  if (!sheet.isSheet() || sheet.frame.width <= 0 || sheet.frame.height <= 0) return {};
  return {sheet.size.width / sheet.frame.width, sheet.size.height / sheet.frame.height};
}

namespace {

// Parses one entry line (comment already removed) into list, or records why not.
void parseEntry(const std::string& text, int lineNo, AssetList& list, std::set<std::string>& seen) {
  std::istringstream words(text);
  std::string path, size;
  if (!(words >> path)) return;  // blank or comment-only line
  auto fail = [&](const std::string& why) {
    list.errors.push_back("line " + std::to_string(lineNo) + ": " + why);
  };
  if (!(words >> size)) return fail("missing size for '" + path + "'");
  AssetEntry e;
  e.path = path;
  e.line = lineNo;
  if (size != "-" && !parseSize(size, e.size)) return fail("bad size '" + size + "'");
  bool hasFrame = false, hasFrames = false;
  std::string word;
  while (words >> word) {
    auto eq = word.find('=');
    // A word without '=' becomes a key with an empty value. Every branch below refuses an empty
    // value, so it ends up as a bad field, just like an unknown key or a value that does not
    // parse.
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
      return fail("bad field '" + word + "'");
    }
  }
  if (hasFrame != hasFrames) return fail("frame= and frames= go together");
  if (std::string why = checkEntry(e, hasFrame); !why.empty()) return fail(why);
  bool fresh = seen.insert(e.path).second;
  for (int s : e.scales) fresh = seen.insert(scaledPath(e.path, s)).second && fresh;
  if (!fresh) return fail("'" + e.path + "' is listed twice");
  list.entries.push_back(std::move(e));
}

// Column (1-based) of every data row of a tab-separated file; '#' lines are comments.
std::string readColumn(const std::string& file, int column, std::set<std::string>& out) {
  std::ifstream in(file);
  if (!in) return "cannot read '" + file + "'";
  std::string row;
  int rowNo = 0;
  while (std::getline(in, row)) {
    ++rowNo;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (row.empty() || row.front() == '#') continue;
    std::istringstream fields(row);
    std::string field;
    int read = 0;
    while (read < column && std::getline(fields, field, '\t')) ++read;
    // After the loop, field holds the wanted column, or an earlier one if the row ran out. The
    // first such row ends the reading; values already added to out are dropped by parseSet, which
    // returns the error without storing the set.
    if (read < column || field.empty()) {
      return file + " row " + std::to_string(rowNo) + " has no value in column " +
             std::to_string(column);
    }
    out.insert(field);
  }
  return "";
}

// "@set NAME column=N from=FILE... add=A,B...": the values a {NAME} line is repeated for.
std::string parseSet(const std::string& text, const std::string& baseDir,
                     std::map<std::string, std::vector<std::string>>& sets) {
  std::istringstream words(text);
  std::string directive, name, word;
  words >> directive >> name;
  if (name.empty() || name.find_first_of("{}=") != std::string::npos) return "@set needs a name";
  // Fields take effect from left to right, so column= applies to the from= files after it and
  // stays until the next column=.
  int column = 1;
  std::set<std::string> values;
  while (words >> word) {
    auto eq = word.find('=');
    std::string key = word.substr(0, eq),
                value = eq == std::string::npos ? "" : word.substr(eq + 1);
    if (key == "column" && parseInt(value, column) && column >= 1) {
    } else if (key == "from" && !value.empty()) {
      if (value.front() != '/' && baseDir.empty()) return "from= needs the list's folder";
      std::string file = value.front() == '/' ? value : (baseDir + "/").append(value);
      if (std::string why = readColumn(file, column, values); !why.empty()) return why;
    } else if (key == "add" && !value.empty()) {
      std::istringstream items(value);
      std::string item;
      while (std::getline(items, item, ',')) {
        if (!item.empty()) values.insert(item);
      }
    } else {
      return "bad field '" + word + "'";
    }
  }
  if (values.empty()) return "@set " + name + " has no values";
  // Reached only when every field was good, so a failed @set leaves an earlier set of that name in
  // place, while a good one replaces it for the lines below.
  sets[name].assign(values.begin(), values.end());
  return "";
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that itself contains the pattern
  // cannot loop forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

AssetList parseAssetList(std::istream& in, const std::string& baseDir) {
  AssetList list;
  std::set<std::string> seen;
  std::map<std::string, std::vector<std::string>> sets;
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    // Cuts at the first '#' wherever it stands, so no field in the list can contain that
    // character.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    auto fail = [&](const std::string& why) {
      list.errors.push_back("line " + std::to_string(lineNo) + ": " + why);
    };
    std::string first;
    std::istringstream(text) >> first;
    if (!first.empty() && first.front() == '@') {
      if (first != "@set") {
        fail("unknown directive '" + first + "'");
      } else if (std::string why = parseSet(text, baseDir, sets); !why.empty()) {
        fail(why);
      }
      continue;
    }
    auto open = text.find('{');
    if (open == std::string::npos) {
      parseEntry(text, lineNo, list, seen);
      continue;
    }
    auto close = text.find('}', open);
    // A missing '}' gives an empty name. parseSet never stores one, so the lookup fails and the
    // line is reported.
    std::string name = close == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
    auto set = sets.find(name);
    if (set == sets.end()) {
      fail("no @set named '" + name + "' above this line");
      continue;
    }
    // With values de and fr, "f/{C}.png" becomes f/de.png and f/fr.png, both carrying this line
    // number. Only the first name on the line is looked up, though each repeat of it is replaced.
    for (const std::string& value : set->second) {
      parseEntry(replaceAll(text, "{" + name + "}", value), lineNo, list, seen);
    }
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
  auto slash = file.rfind('/');
  // "lists/app.txt" gives the folder "lists", and a bare file name gives ".", so relative from=
  // files still resolve.
  return parseAssetList(in, slash == std::string::npos ? "." : file.substr(0, slash));
}

std::string scaledPath(std::string_view path, int scale) {
  if (scale == 1) return std::string(path);
  auto dot = path.rfind('.');
  auto slash = path.rfind('/');
  std::string suffix = "@" + std::to_string(scale) + "x";
  // A dot before the last slash belongs to a folder, not to an extension: "v1.2/icon" becomes
  // "v1.2/icon@2x".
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
      // Size and frame grow by the same factor, so the grid and the frame count stay valid: 128x64
      // with 32x32 frames becomes 256x128 with 64x64, still 4 x 2.
      copy.frame = {e.frame.width * s, e.frame.height * s};
      copy.scales.clear();
      copy.scale = s;
      out.push_back(std::move(copy));
    }
  }
  return out;
}

}  // namespace velk::assets
