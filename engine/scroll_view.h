#pragma once
// A clipped window onto a content group that the member drags, vertically or both ways.
//
// Content coordinates: (0, 0) is the view's top-left corner when not scrolled; place children
// of content() at (x, y) as in any group. The scroll offset says how far the content has moved
// up/left: 0 at the top, up to contentHeight() - height() at the bottom.
//
// Long content is laid out lazily (see lazy_rows.h): rows not built yet reserve their height
// (reserveContentHeight), and a scroll lets them build the rows at its destination first
// (setBeforeScroll), so that it lands where it was asked to.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/colour.h"
#include "engine/group.h"

namespace velk {

struct ScrollOptions {
  double x = 0, y = 0;  // of the view's anchor point (default its centre)
  double width = 0, height = 0;
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  std::optional<Color> backgroundColor;  // none: transparent
};

class ScrollView : public Group {
 public:
  explicit ScrollView(const ScrollOptions& options);

  Group& content() { return *content_; }
  const Group& content() const { return *content_; }
  void setSize(double w, double h);
  const std::optional<Color>& backgroundColor() const { return o_.backgroundColor; }
  void setBackgroundColor(std::optional<Color> color);
  bool horizontalScrollDisabled() const { return o_.horizontalScrollDisabled; }
  bool verticalScrollDisabled() const { return o_.verticalScrollDisabled; }

  // Right and bottom edges of the content's children, in content coordinates (never below 0);
  // the height is at least the reserved one.
  double contentWidth() const;
  double contentHeight() const;
  void reserveContentHeight(double height);
  double scrollX() const;
  double scrollY() const;

  // Scrolls to the offset (clamped to the content; a disabled axis stays put), over `timeMs`
  // (0 = at once). A later scroll or a drag replaces a running one.
  void scrollToPosition(double offsetX, double offsetY, int timeMs = 0);
  enum class Edge { Top, Bottom };
  void scrollTo(Edge edge, int timeMs = 0);
  // A drag moved the content by (dx, dy) canvas units of the view; clamped; stops animations.
  void dragBy(double dx, double dy);
  // Runs after the member ends a drag of this view.
  void setOnDragEnded(std::function<void()> handler) { onDragEnded_ = std::move(handler); }
  void notifyDragEnded();

  // Runs whenever the content moved (a scroll, a drag, a step of a scroll animation) or the
  // view changed size; it may create and remove content, but must not scroll.
  void setOnScrolled(std::function<void()> handler) { onScrolled_ = std::move(handler); }
  // Runs at the start of scrollToPosition with the vertical offset asked for (unclamped),
  // before it is clamped to the content; it may add content there and returns the offset to
  // go to instead (content above it may have grown).
  void setBeforeScroll(std::function<double(double offsetY)> handler) {
    beforeScroll_ = std::move(handler);
  }
  // While a scroll animation runs: the vertical offset it ends at.
  std::optional<double> scrollTargetY() const;
  // Content grew or shrank by `dy` above what is shown: the offset moves with it, unclamped, so
  // the same content stays in view. `alsoTarget`: a running scroll animation's destination
  // moves too (it lies below the change).
  void shiftOffset(double dy, bool alsoTarget);
  // The same for the destination of a running scroll animation alone.
  void shiftTarget(double dy);
  // For the content group.
  void contentMoved();

  CanvasRect localBox() const override { return anchoredBox(o_.width, o_.height); }
  CanvasRect canvasBounds() const override;
  bool containsPoint(Point canvasPoint) const override;
  Affine childTransform() const override;
  bool clipsChildren() const override { return true; }

 protected:
  bool usesAnchor() const override { return true; }

 private:
  double clampX(double offset) const;
  double clampY(double offset) const;
  // Runs the rest of the current scroll animation towards another vertical offset.
  void restartScroll(double targetY);
  ScrollOptions o_;
  Group* content_;
  double reservedHeight_ = 0;
  std::optional<double> targetY_;
  std::int64_t targetEndMs_ = 0;
  std::function<void()> onDragEnded_;
  std::function<void()> onScrolled_;
  std::function<double(double)> beforeScroll_;
};

ScrollView* newScrollView(Group& parent, const ScrollOptions& options);

}  // namespace velk
