/*
 * Keeps a height and a top for each row and turns only the rows near the view's offset into
 * groups. Appending and scrolling just queue a settle; settle() then builds the window, drops far
 * rows and reserves the content height. A scroll about to start goes through the before-scroll
 * callback, which builds the rows at its destination first. Whenever a built row's height differs
 * from the stored one, resize() keeps the tops, the built groups and the view's offset in step.
 * settling_ keeps these paths from entering each other while the rows move the view.
 */
#include "engine/lazy_rows.h"

#include <algorithm>
#include <cmath>

#include "engine/scroll_view.h"
#include "engine/stage.h"

namespace velk {

namespace {
constexpr double kSame = 1e-6;  // heights closer than this are equal
}  // namespace

LazyRows::LazyRows(ScrollView& view, double top) : view_(&view), top_(top) {
  view.setOnScrolled([this] {
    if (!settling_) requestSettle();
  });
  // Measures the rows around the destination before the scroll begins. resize() corrects scrollTo_
  // meanwhile, and the corrected value is returned: if a row above offset 5000 turns out 30 taller
  // than guessed, the answer is 5030.
  view.setBeforeScroll([this](double offsetY) {
    if (settling_ || !view_) return offsetY;
    settling_ = true;
    scrollTo_ = offsetY;
    buildWindow(offsetY);
    const double to = *scrollTo_;
    scrollTo_.reset();
    reserve();
    settling_ = false;
    return to;
  });
}

LazyRows::~LazyRows() {
  // Both callbacks hold a bare `this`, so a view that outlives the rows must let go of them.
  if (ScrollView* view = view_.get()) {
    view->setOnScrolled({});
    view->setBeforeScroll({});
  }
}

void LazyRows::addRun(RunBuilder build, bool kept) {
  runs_.push_back({std::move(build), heights_.size(), kept});
}

// Finds the first run starting after `index` and steps back one. With runs starting at 0, 1 and
// 101, row 50 belongs to the one starting at 1, at place 49. The index must be that of an existing
// row.
const LazyRows::Run& LazyRows::runOf(std::size_t index) const {
  // Runs start at growing rows, and every row is in one.
  auto next = std::upper_bound(runs_.begin(), runs_.end(), index,
                               [](std::size_t i, const Run& run) { return i < run.firstRow; });
  return *(next - 1);
}

std::size_t LazyRows::append(double guessedHeight, Builder build, bool kept) {
  const double start = bottom();
  addRun(
      build ? RunBuilder([build = std::move(build)](Group& row, std::size_t) { return build(row); })
            : RunBuilder(),
      kept);
  heights_.push_back(std::max(0.0, guessedHeight));
  tops_.push_back(start);
  const std::size_t index = heights_.size() - 1;
  if (kept && view_) {
    // Raised because measuring the row may shift the view, and that must not start another settle.
    settling_ = true;
    this->build(index);
    settling_ = false;
  }
  reserve();
  requestSettle();
  return index;
}

void LazyRows::setTrailingSpace(double height) {
  trailing_ = std::max(0.0, height);
  reserve();
}

double LazyRows::rowTop(std::size_t index) const {
  return index < tops_.size() ? tops_[index] : bottom();
}

double LazyRows::bottom() const {
  if (heights_.empty()) return top_;
  return tops_.back() + heights_.back();
}

Group* LazyRows::builtRow(std::size_t index) const {
  auto it = built_.find(index);
  return it != built_.end() ? it->second.get() : nullptr;
}

std::size_t LazyRows::builtCount() const {
  return static_cast<std::size_t>(std::count_if(
      built_.begin(), built_.end(), [](const auto& row) { return row.second.get() != nullptr; }));
}

void LazyRows::requestSettle() {
  ScrollView* view = view_.get();
  // One request at a time: queued_ stays up until settle() runs. Without a stage it is not raised,
  // so a later call can still queue.
  if (queued_ || !view || !view->stage()) return;
  queued_ = true;
  view->stage()->requestSettle(alive_, [this] { settle(); });
}

double LazyRows::maxOffset() const {
  ScrollView* view = view_.get();
  if (!view) return 0;
  return std::max(0.0, std::max(view->contentHeight(), bottom() + trailing_) - view->height());
}

void LazyRows::reserve() {
  if (ScrollView* view = view_.get()) view->reserveContentHeight(bottom() + trailing_);
}

// Binary search over the bottoms. With rows of 100 from top 0, y = 250 gives row 2, and y = 200
// does too, since a row ending exactly at `y` is passed over. Gives size() when no row ends below.
std::size_t LazyRows::firstRowEndingBelow(double y) const {
  // Tops grow with the index, and so do bottoms.
  std::size_t lo = 0, hi = heights_.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (tops_[mid] + heights_[mid] <= y) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

void LazyRows::settle() {
  queued_ = false;
  ScrollView* view = view_.get();
  if (!view || settling_) return;
  settling_ = true;
  reserve();
  // Noted before any row is measured, since new heights move the bottom. Half a unit of slack
  // absorbs rounding, and a view with a scroll under way is not held at the bottom.
  const bool atBottom =
      !view->scrollTargetY() && maxOffset() > 0 && view->scrollY() >= maxOffset() - 0.5;
  buildWindow(view->scrollY());
  // The target is read only now, because building the first window may have shifted it.
  if (auto target = view->scrollTargetY()) buildWindow(*target);
  releaseFar();
  reserve();
  if (atBottom && std::fabs(view->scrollY() - maxOffset()) > 0.5) {
    // The content's y is the negated scroll offset.
    view->content().setY(-maxOffset());
  }
  settling_ = false;
}

void LazyRows::buildWindow(double y) {
  ScrollView* view = view_.get();
  if (!view) return;
  // Each built row may move the rows after it, the bottom and the window itself: look again
  // until the window holds no row that is not built.
  for (std::size_t pass = 0; pass <= heights_.size(); ++pass) {
    const double asked = scrollTo_ ? *scrollTo_ : y;
    const double offset = std::clamp(asked, 0.0, maxOffset());
    const double from = offset - kMargin, to = offset + view->height() + kMargin;
    bool builtAny = false;
    for (std::size_t i = firstRowEndingBelow(from); i < heights_.size() && rowTop(i) < to; ++i) {
      if (builtRow(i)) continue;
      build(i);
      builtAny = true;
    }
    if (!builtAny) return;
  }
}

void LazyRows::build(std::size_t index) {
  ScrollView* view = view_.get();
  if (!view) return;
  Group* group = newGroup(view->content());
  group->setPosition(0, rowTop(index));
  group->setListed(false);
  // Drawn (and listed) in the order of the rows, whatever the order they were built in.
  auto next = built_.upper_bound(index);
  if (next != built_.end()) view->content().placeBelow(*group, next->second.get());
  // Replaces an entry left behind by a group that is already gone.
  built_.insert_or_assign(index, group);
  // Run a copy: a builder must not append rows, but one that did would move the runs.
  const Run& run = runOf(index);
  RunBuilder builder = run.build;
  const std::size_t place = index - run.firstRow;
  const double height = builder ? std::max(0.0, builder(*group, place)) : 0.0;
  if (std::fabs(height - heights_[index]) > kSame) resize(index, height);
}

void LazyRows::resize(std::size_t index, double height) {
  ScrollView* view = view_.get();
  const double delta = height - heights_[index];
  // Taken before the height changes: where the row used to end decides whether it lay above the
  // view.
  const double oldBottom = rowTop(index) + heights_[index];
  heights_[index] = height;
  for (std::size_t j = index + 1; j < tops_.size(); ++j) tops_[j] += delta;
  for (auto it = built_.upper_bound(index); it != built_.end(); ++it) {
    if (Group* g = it->second.get()) g->setY(g->y() + delta);
  }
  if (!view) return;
  reserve();
  // What the member sees, and where a scroll is going, stay on the same rows.
  const bool aboveView = oldBottom <= view->scrollY() + kSame;
  if (scrollTo_) {
    // The destination lives in scrollTo_ until the scroll starts, so it is corrected here and the
    // view is told to shift its offset only.
    if (oldBottom <= std::clamp(*scrollTo_, 0.0, maxOffset()) + kSame) *scrollTo_ += delta;
    if (aboveView) view->shiftOffset(delta, false);
    return;
  }
  const std::optional<double> target = view->scrollTargetY();
  const bool aboveTarget = target && oldBottom <= *target + kSame;
  if (aboveView) {
    view->shiftOffset(delta, aboveTarget);
  } else if (aboveTarget) {
    view->shiftTarget(delta);
  }
}

void LazyRows::releaseFar() {
  ScrollView* view = view_.get();
  if (!view) return;
  const double offset = view->scrollY();
  // Rows are built within 600 of the view but go only beyond 2400, so scrolling back and forth a
  // little does not rebuild them. A removed row keeps its measured height, so nothing below it
  // moves.
  const double keepFrom = offset - 4 * kMargin, keepTo = offset + view->height() + 4 * kMargin;
  const std::optional<double> target = view->scrollTargetY();
  for (auto it = built_.begin(); it != built_.end();) {
    const double top = rowTop(it->first), end = top + heights_[it->first];
    // Rows around a running scroll's target get the same margin buildWindow() uses; with less,
    // some would be dropped right after being built.
    const bool near = end >= keepFrom && top <= keepTo;
    const bool nearTarget =
        target && end >= *target - kMargin && top <= *target + view->height() + kMargin;
    if (runOf(it->first).kept || near || nearTarget) {
      ++it;
      continue;
    }
    if (Group* g = it->second.get()) g->removeSelf();
    it = built_.erase(it);
  }
}

}  // namespace velk
