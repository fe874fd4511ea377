// The app's asset list: one line per file the screens load, with its pixel size and, for
// sprite sheets, the frame grid. The generator draws from it and the tests check the
// generated folder against it, so both always agree on what exists.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace velk::assets {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct AssetEntry {
  std::string path;         // relative to the asset folder, '/'-separated
  PixelSize size;           // {0, 0} for sounds, texts and fonts
  PixelSize frame;          // sheets only
  int frames = 0;           // 0: not a sheet
  std::string draw;         // generator routine
  std::string arg;          // handed to the routine
  std::vector<int> scales;  // extra @<n>x copies
  int scale = 1;            // 1 for a listed entry, n for an expanded @<n>x copy
  int line = 0;             // line in the list file, for messages

  bool isSheet() const { return frames > 0; }
  bool isImage() const;  // .png or .jpg
  bool isSound() const;  // .mp3 or .wav
  bool isText() const;   // .txt (notices the app shows)
  bool isFont() const;   // .ttf or .otf
};

struct AssetList {
  std::vector<AssetEntry> entries;
  std::vector<std::string> errors;  // "line N: ..." for every rejected line
  bool ok() const { return errors.empty(); }
};

// Parses the list. A bad line is reported in errors and left out; parsing goes on so
// that one run shows every mistake. Paths must be relative, stay inside the asset folder
// and use only [A-Za-z0-9_.@/-]; a path listed twice is an error.
//
// A line "@set NAME column=N from=FILE ... add=A,B" defines the values of NAME: column N
// (1-based, default 1) of every row of the tab-separated FILEs (rows starting with '#'
// skipped), plus the add= values, sorted and without repeats. A later line holding
// "{NAME}" stands for one entry per value, with "{NAME}" replaced by it. Relative FILEs
// are read from baseDir; with baseDir empty only absolute ones are accepted.
AssetList parseAssetList(std::istream& in, const std::string& baseDir = "");

// Reads and parses a list file; @set files are found relative to the list's folder. An
// unreadable list gives one error.
AssetList loadAssetList(const std::string& file);

// "a/b.png" with scale 2 -> "a/b@2x.png"; scale 1 returns the path unchanged.
std::string scaledPath(std::string_view path, int scale);

// The listed entries followed by one entry per @<n>x copy, with size and frame multiplied.
std::vector<AssetEntry> withScaledCopies(const std::vector<AssetEntry>& entries);

// True when path is relative, has no empty, "." or ".." segment, and uses only the
// characters above.
bool isSafeRelativePath(std::string_view path);

// Columns and rows of a sheet's frame grid (frames fill rows left to right).
PixelSize frameGrid(const AssetEntry& sheet);

}  // namespace velk::assets
