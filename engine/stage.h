#pragma once
// The stage: the 1080 x 1920 canvas, its tree of display objects, transitions, animation
// frames, and the mapping of taps and drags from the window. A backend paints root() by walking
// it (draw order = child order, depth first) and forwards input in canvas units.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/colour.h"
#include "engine/geometry.h"
#include "engine/group.h"
#include "engine/transitions.h"
#include "platform/api/platform.h"

namespace velk {

class Sprite;
class ScrollView;
class ImageButton;

// Window = canvas * scale + offset: the canvas scaled to fit, centred, bars on the other sides.
struct Letterbox {
  double scale = 1;
  double offsetX = 0, offsetY = 0;
};

class Stage {
 public:
  static constexpr double kCanvasWidth = 1080;
  static constexpr double kCanvasHeight = 1920;
  // A pointer that moves further than this between down and up is a drag, not a tap.
  static constexpr double kDragThreshold = 20;

  // Borrows the platform (its clock drives animations) for the stage's whole life.
  explicit Stage(Platform& platform);
  // Destroys the tree first (cancelling transitions), then stops the frame timer.
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  Platform& platform() const { return platform_; }
  Group& root() { return *root_; }
  const Group& root() const { return *root_; }
  Transitions& transitions() { return transitions_; }
  const Transitions& transitions() const { return transitions_; }
  const Color& backgroundColor() const { return background_; }
  void setBackgroundColor(const Color& color);

  static Letterbox fit(double windowWidth, double windowHeight);
  void setWindowSize(double width, double height);
  const Letterbox& letterbox() const { return letterbox_; }
  Point windowToCanvas(Point window) const;
  Point canvasToWindow(Point canvas) const;
  static CanvasRect canvasRect() { return {0, 0, kCanvasWidth, kCanvasHeight}; }

  // Delivers a tap at a canvas point: objects are tried from the top of the draw order down;
  // each effectively visible object under the point gets it (a hit child before its group)
  // until one handles it. Returns whether one did. While a native alert is shown no tap or
  // drag reaches the stage (the alert is modal), and a press begun before it is dropped.
  bool tap(Point canvas);
  bool tap(double x, double y) { return tap(Point{x, y}); }
  // The object that tap() would try first (the topmost tappable object under the point).
  DisplayObject* topmostTappableAt(Point canvas) const;

  // True while input is held back from the stage (a native alert is shown).
  bool inputBlocked() const;

  // Raw pointer input in canvas units, for backends: a short press is a tap at the down point;
  // a longer move drags the topmost scroll view under the down point. Buttons under the down
  // point show their pressed image until up.
  void pointerDown(Point canvas);
  void pointerMove(Point canvas);
  void pointerUp(Point canvas);

  // Bumped whenever anything that can be seen may have changed; `onChanged` (if set) runs then
  // too, so a backend can schedule a repaint (it may run often; coalesce). Changes to objects
  // that cannot be seen (DisplayObject::canBeSeen) bump nothing: an idle screen with hidden
  // spinners asks for no frame.
  std::uint64_t revision() const { return revision_; }
  void setOnChanged(std::function<void()> handler) { onChanged_ = std::move(handler); }
  void markChanged();
  // A backend calls framePainted() once it has painted the canvas as it stands. Between a
  // change and that call a repaint is due; once the whole canvas is to be repainted, further
  // changes are told without testing whether they can be seen (a backend that never calls it
  // only repaints more often).
  bool repaintDue() const { return repaintDue_; }
  void framePainted() {
    repaintDue_ = false;
    damage_ = {};
  }
  // The part of the canvas that changed since framePainted(): a backend may repaint only this.
  // Empty when nothing did; the whole canvas after any change that cannot tell where it shows.
  const CanvasRect& damage() const { return damage_; }
  bool damagesWholeCanvas() const;
  // A change that shows within `area` of the canvas alone.
  void markChanged(const CanvasRect& area);

  // Runs the layout work that content asked for (rows of a long list coming into view), so
  // that what is drawn, hit or listed is complete. Painters, hit tests and the queries of
  // stage_query.h call it first; it may create and remove objects.
  void settle() const;
  // Asks for `work` to run at the next settle(), unless `alive` has expired by then.
  void requestSettle(std::weak_ptr<const char> alive, std::function<void()> work);

  // --- for the engine's own objects ---
  // Holds a removed object until the current handler has returned, then frees it.
  void retire(std::unique_ptr<DisplayObject> object);
  // Frees retired objects now (runs from a 0 ms timer; safe to call any time outside handlers).
  void flushRetired();
  void spriteStarted(Sprite* sprite);
  void spriteGone(Sprite* sprite);
  // Arms the frame timer to run at once (unless it already does) for transitions and sprites.
  void scheduleFrame();
  // Playing sprites held while they cannot be seen: they keep their place in time and go on
  // from it once seen again.
  bool spriteHeld(const Sprite* sprite) const {
    return held_.contains(const_cast<Sprite*>(sprite));
  }

 private:
  void frame();
  void notifyChanged();
  // Forgets the press in progress: its button shows unpressed, its drag ends.
  void cancelPointer();
  bool tapIn(Group& group, Point p, bool clippedOut);
  static ScrollView* scrollViewAt(Group& group, Point p);
  static ImageButton* buttonAt(Group& group, Point p);

  Platform& platform_;
  Transitions transitions_;
  std::unique_ptr<Group> root_;
  Color background_ = colors::white;
  Letterbox letterbox_;
  std::uint64_t revision_ = 0;
  bool repaintDue_ = true;
  CanvasRect damage_ = canvasRect();
  bool inFrame_ = false;
  std::function<void()> onChanged_;
  std::vector<std::unique_ptr<DisplayObject>> retired_;
  TimerId flushTimer_ = 0;
  TimerId frameTimer_ = 0;
  std::int64_t frameDueMs_ = -1;
  std::set<Sprite*> sprites_;  // playing and seen: the frame timer steps them
  std::set<Sprite*> held_;     // playing but unseen: looked at again after a seen change
  struct SettleWork {
    std::weak_ptr<const char> alive;
    std::function<void()> work;
  };
  mutable std::vector<SettleWork> settleQueue_;
  // pointer state
  bool pointerActive_ = false, dragging_ = false;
  Point downAt_, lastAt_;
  std::weak_ptr<const char> dragAlive_, pressAlive_;
  ScrollView* dragView_ = nullptr;
  ImageButton* pressed_ = nullptr;
};

}  // namespace velk
