#pragma once
// Rows of a scroll view's content, one under the other, that exist on the stage only while
// they lie near the visible part of the view: a list of ten thousand rows costs what the
// twenty on screen cost to build, lay out, paint and hit.
//
// Each row is appended with a guess of its height and a builder (or many rows at once with one
// builder taking the row's place in the run: a long history costs one builder, not one each). The
// builder runs when the row comes within kMargin of the visible part (or of where a scroll is
// going), at the next Stage::settle() (which painters, hit tests and the stage queries call first);
// it fills a group of its own whose (0, 0) is the row's top-left corner in content coordinates, and
// returns the row's real height, which replaces the guess from then on. The stage queries do
// not list that group itself (DisplayObject::listed), only what the builder put in it. A row that
// falls far out of view is removed again, to be built anew if it comes back; a `kept` row is built
// at once and stays (rows whose objects change later, such as one waiting for a download).
//
// A height that turns out other than guessed moves the rows below; when the row lies above what
// the member sees (or above where a scroll is going), the view's offset (or the scroll's
// destination) moves with them, so that the same rows stay in view. A view scrolled to the
// bottom stays at the bottom. The content's height counts the rows not built at their guesses.
//
// Ownership: the view owns the row groups; LazyRows owns the builders and may outlive the view
// (it then does nothing). Other children of the content are left where they are: keep the
// content to the rows. Builders run on the event thread inside settle(); they must not scroll
// the view or append rows.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display_object.h"
#include "engine/group.h"

namespace velk {

class ScrollView;

class LazyRows {
 public:
  using Builder = std::function<double(Group& row)>;
  // Builds the row at place `i` of its run.
  using RunBuilder = std::function<double(Group& row, std::size_t i)>;
  // How far beyond the visible part rows are built, and 4 times that, how far before they go.
  static constexpr double kMargin = 600;

  // Rows start at `top` (content units from the content's top).
  LazyRows(ScrollView& view, double top);
  ~LazyRows();
  LazyRows(const LazyRows&) = delete;
  LazyRows& operator=(const LazyRows&) = delete;

  // Appends a row below the others; returns its index.
  std::size_t append(double guessedHeight, Builder build, bool kept = false);
  // Appends `count` rows below the others, row i guessed at `guess(i)` and built by
  // `build(row, i)`. None is kept.
  template <class Guess>
  void appendRun(std::size_t count, Guess&& guess, RunBuilder build) {
    if (count == 0) return;
    addRun(std::move(build), false);
    heights_.reserve(heights_.size() + count);
    tops_.reserve(tops_.size() + count);
    double at = bottom();
    for (std::size_t i = 0; i < count; ++i) {
      const double height = std::max(0.0, static_cast<double>(guess(i)));
      heights_.push_back(height);
      tops_.push_back(at);
      at += height;
    }
    reserve();
    requestSettle();
  }
  // Extra empty space below the last row, counted in the content's height.
  void setTrailingSpace(double height);

  std::size_t size() const { return heights_.size(); }
  // Content y of a row's top, and of the end of the last row (where the next one goes).
  double rowTop(std::size_t index) const;
  double bottom() const;
  // The group of a built row, nullptr while it is not built.
  Group* builtRow(std::size_t index) const;
  std::size_t builtCount() const;

  // Builds and removes rows for the view's current offset now (settle() does this too).
  void settle();

 private:
  // Rows appended together: one builder, and whether they stay built.
  struct Run {
    RunBuilder build;
    std::size_t firstRow;
    bool kept;
  };
  void addRun(RunBuilder build, bool kept);
  const Run& runOf(std::size_t index) const;
  void requestSettle();
  // Builds the rows within kMargin of the window at offset `y` (or at the scroll being
  // prepared) until none is left there.
  void buildWindow(double y);
  void build(std::size_t index);
  void resize(std::size_t index, double height);
  void releaseFar();
  // First row whose bottom lies below `y`.
  std::size_t firstRowEndingBelow(double y) const;
  double maxOffset() const;
  void reserve();

  Ref<ScrollView> view_;
  double top_;
  std::vector<double> heights_;              // of each row: its guess until it is built
  std::vector<double> tops_;                 // content y of each row's top
  std::optional<double> scrollTo_;           // while a scroll is being prepared: where it goes
  std::map<std::size_t, Ref<Group>> built_;  // the rows on the stage, by index
  std::vector<Run> runs_;
  double trailing_ = 0;
  bool settling_ = false, queued_ = false;
  std::shared_ptr<const char> alive_ = std::make_shared<const char>(0);
};

}  // namespace velk
