#pragma once
// The base of every object on the stage.
//
// Coordinates: an object sits in its parent's coordinates at (x, y). Its own content occupies
// localBox(), given relative to its anchor point: for most kinds the box is width x height with
// the anchor (anchorX, anchorY as fractions, default 0.5, 0.5 = centre) at the local origin, so
// by default (x, y) is the object's centre. Groups and lines ignore the anchor: their origin is
// their own (0, 0). The local transform is translate(x, y) * rotate(rotation degrees, clockwise
// on screen since y grows downwards) * scale(xScale, yScale).
//
// Ownership: objects are created by the factory functions (newImage, newText, newGroup ...)
// inside a parent Group, which owns them; the factories return non-owning pointers that stay
// valid until the object or one of its ancestors is removed. Use Ref<T> to hold a pointer that
// may outlive the object. All calls happen on the one event thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace velk {

class Group;
class Stage;

enum class Kind { Image, Text, Rect, Circle, Line, Sprite, Button, CheckBox, Radio, Scroll, Group };

// "image", "text", "rect", "circle", "line", "sprite", "button", "checkbox", "radio", "scroll",
// "group".
std::string_view kindName(Kind kind);

class DisplayObject {
 public:
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  // Cancels the object's transitions and stops its animation; the listener dies with it.
  virtual ~DisplayObject();

  Kind kind() const { return kind_; }
  const std::string& id() const { return id_; }
  void setId(std::string id) { id_ = std::move(id); }

  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double x);
  void setY(double y);
  void setPosition(double x, double y);
  double anchorX() const { return anchorX_; }
  double anchorY() const { return anchorY_; }
  void setAnchor(double anchorX, double anchorY);
  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  void setXScale(double s);
  void setYScale(double s);
  void setScale(double s) { setScale(s, s); }
  void setScale(double sx, double sy);
  double rotation() const { return rotation_; }  // degrees
  void setRotation(double degrees);
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);  // clamped to 0..1
  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  // Whether the stage queries (stage_query.h, so the control interface's tree) list the object
  // itself; its children are listed either way. The row groups of lazily built lists are not,
  // so that what is listed is what the screen drew.
  bool listed() const { return listed_; }
  void setListed(bool listed) { listed_ = listed; }

  // Unscaled size of the content (localBox().w, localBox().h).
  double width() const { return localBox().w; }
  double height() const { return localBox().h; }
  // The content box in local coordinates (see the top of this file).
  virtual CanvasRect localBox() const = 0;
  // Local coordinates -> the parent's child coordinates. Inside a mirrored frame (mirrored())
  // images, texts, sprites and widgets add a flip of their own, so that their place and anchor
  // are mirrored while their pixels read as drawn.
  Affine localTransform() const;
  // True inside an odd number of mirroring groups (Group::setMirrorWidth): the object sits in a
  // right-to-left screen and is placed as its mirror image.
  bool mirrored() const;
  // An arrow or chevron that points along the reading direction: in a mirrored frame its pixels
  // turn with the screen, unlike a photo's or a letter's.
  void setTurnsWithMirror(bool turns);
  bool turnsWithMirror() const { return turnsWithMirror_; }
  // Local coordinates -> canvas coordinates, through every ancestor.
  Affine canvasTransform() const;
  // Axis-aligned box of the object on the canvas after all transforms (groups: the union of
  // their children's boxes).
  virtual CanvasRect canvasBounds() const;
  // canvasBounds() cut by the scroll views around the object and by the canvas; w = h = 0 when
  // no part of it can be seen there.
  CanvasRect visibleBounds() const;
  // Visible with alpha above 0, and so is every ancestor up to the stage's root.
  bool effectivelyVisible() const;
  // Whether a change to the object could show on the canvas: it is on the stage, effectively
  // visible, and no opaque layer over the whole canvas is drawn above it (an opaque, square,
  // unrotated rect that is fully shown and spans the canvas). Changes to other objects do not
  // ask for a repaint, and their sprites and transitions do not wake the frame timer.
  // `ignoreOwnAlpha`: the object's own alpha does not count (a transition fading it in).
  bool canBeSeen(bool ignoreOwnAlpha = false) const;
  // Whether the canvas point lies on the object (inside its transformed box, exactly, also when
  // rotated) and inside the clip of every scroll view around it. Groups: on any child.
  virtual bool containsPoint(Point canvasPoint) const;

  // Tap listener: returns true when it handled the tap, which stops the search for a receiver.
  // It may remove the object itself or change scenes.
  void setOnTap(std::function<bool()> listener);
  // True when a tap on the object does something: a listener, or a widget's own behaviour.
  virtual bool tappable() const { return static_cast<bool>(onTap_); }
  // True when the object or one of its ancestors is tappable (a tap on it reaches someone).
  bool receivesTaps() const;
  // Delivers a tap to this object alone; widgets do their own work, others call the listener.
  virtual bool handleTap();

  // What a tester sees: the text of texts and button labels, the image of images and widgets
  // ("images/home/search.png", or the file name for an absolute photo path); "" otherwise.
  virtual std::string shownText() const { return {}; }
  virtual std::string shownImage() const { return {}; }

  Group* parent() const { return parent_; }
  // The stage whose tree holds the object; nullptr for objects of a stand-alone group.
  Stage* stage() const { return stage_; }

  // Takes the object (and its children) off the stage at once: it disappears, its transitions
  // are cancelled and Refs to it turn null. Freeing the memory waits until the current event
  // handler has returned, so removeSelf() is safe from inside the object's own listener or a
  // transition's completion. Calling it twice does nothing.
  void removeSelf();
  // Draw order within the parent: front = drawn last (on top).
  void toFront();
  void toBack();

  // For Ref<T>: expires when the object is removed or destroyed.
  std::weak_ptr<const char> aliveToken() const { return alive_; }

 protected:
  explicit DisplayObject(Kind kind) : kind_(kind) {}
  // Placed at (x, y) from the start, so that a constructor need not call setPosition, whose
  // notifications are virtual.
  DisplayObject(Kind kind, double x, double y) : kind_(kind), x_(x), y_(y) {}
  // Box of `w` x `h` placed by the anchor.
  CanvasRect anchoredBox(double w, double h) const;
  // Tells the stage that what the object shows inside the place it covers has changed (a colour,
  // a frame, a pressed face): that place is repainted, unless the object cannot be seen
  // (canBeSeen()). A change that moves, resizes, shows or hides the object goes through
  // changing() instead, so that what it covered before is repainted too.
  void changed();
  // What canvasBounds() and containsPoint() give for the object's own box, whatever a subclass
  // (a group: the union of its children) makes of them.
  CanvasRect ownCanvasBounds() const;
  bool ownBoxContains(Point canvasPoint) const;
  // Runs `change` (which may move, resize, show or hide the object, or change what it holds) and
  // repaints what the object covered before and what it covers after; nothing when it could be
  // seen neither before nor after.
  template <class Change>
  void changing(Change&& change) {
    const Damage before = damageBefore();
    change();
    changedFrom(before);
  }
  // The same in two steps: damageBefore() taken first, changedFrom() after the change.
  struct Damage {
    bool seen = false;   // could be seen before the change
    bool boxed = false;  // `box` holds what it covered (else the whole canvas is due anyway)
    CanvasRect box;
  };
  Damage damageBefore() const;
  void changedFrom(const Damage& before);

 public:
  // Where the object paints on the canvas, cut by the scroll views around it: its box with a
  // margin for antialiased edges, strokes and letters' overhang; for a group the union of what
  // its shown children paint (a scroll view adds its background). Empty when nothing shows.
  CanvasRect paintedBounds() const;

 protected:
  CanvasRect ownPaintedBounds() const;
  // What the object paints in local coordinates: its box, unless something it draws reaches
  // out of it (a button's label wider than the button).
  virtual CanvasRect paintedLocalBox() const { return localBox(); }
  // Groups and lines place their origin at (x, y) whatever the anchor.
  virtual bool usesAnchor() const { return true; }
  // Runs after x or y changed (a scroll view's content tells its view that it scrolled).
  virtual void moved() {}

 private:
  friend class Group;
  friend class Stage;
  void attach(Group* parent, Stage* stage);
  void kill();  // cancels transitions and expires Refs, recursively (see Group)
  virtual void killChildren() {}
  virtual void setStageRecursive(Stage* stage) { stage_ = stage; }

  Kind kind_;
  std::string id_;
  double x_ = 0, y_ = 0;
  double anchorX_ = 0.5, anchorY_ = 0.5;
  double xScale_ = 1, yScale_ = 1;
  double rotation_ = 0;
  double alpha_ = 1;
  bool visible_ = true;
  bool listed_ = true;
  bool turnsWithMirror_ = false;
  Group* parent_ = nullptr;
  Stage* stage_ = nullptr;
  std::function<bool()> onTap_;
  std::shared_ptr<const char> alive_ = std::make_shared<const char>(0);
};

// A pointer that turns null once its object is removed; for handlers that run later (downloads,
// timers) and must not touch an object the screen has since taken away.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : object_(object) {  // NOLINT: implicit on purpose, like a pointer
    if (object) alive_ = object->aliveToken();
  }
  T* get() const { return alive_.expired() ? nullptr : object_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

 private:
  T* object_ = nullptr;
  std::weak_ptr<const char> alive_;
};

}  // namespace velk
