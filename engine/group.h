#pragma once
// A container that owns its children and draws them in insertion order (the last on top).
// Destroying a group destroys its children, which cancels their transitions and drops their
// listeners.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/display_object.h"

namespace velk {

class Group : public DisplayObject {
 public:
  // A stand-alone group (the stage's root, or a tree that is never shown); screens use
  // newGroup() instead.
  Group() : DisplayObject(Kind::Group) {}
  ~Group() override;

  std::size_t numChildren() const { return children_.size(); }
  // 0 = drawn first (bottom). nullptr when out of range.
  DisplayObject* child(std::size_t index) const;
  // Position of `object` among the children, or -1.
  int indexOf(const DisplayObject* object) const;

  // Takes ownership and puts the object on top of the other children. Used by the factories.
  template <class T>
  T* add(std::unique_ptr<T> object) {
    T* raw = object.get();
    insert(std::unique_ptr<DisplayObject>(std::move(object)));
    return raw;
  }
  void insert(std::unique_ptr<DisplayObject> object);
  // Moves an object that lives elsewhere on the stage into this group, on top, keeping its
  // position values (now in this group's coordinates). Refused (false) for this group itself or
  // one of its ancestors, and for objects without a parent.
  bool adopt(DisplayObject& object);
  // Moves a child to the top / bottom of the draw order; does nothing for a non-child.
  void toFront(DisplayObject& child);
  void toBack(DisplayObject& child);
  // Moves a child just below `above` in the draw order (to the top when `above` is nullptr or
  // not a child); does nothing for a non-child.
  void placeBelow(DisplayObject& child, const DisplayObject* above);
  // Removes every child as removeSelf() would.
  void clear();

  // Union of the children's boxes in this group's coordinates; an empty box at (0, 0) when
  // there is nothing to show.
  CanvasRect localBox() const override;
  CanvasRect canvasBounds() const override;
  bool containsPoint(Point canvasPoint) const override;
  // Children's coordinates -> this group's local coordinates (scroll views shift their content;
  // a mirroring group flips it).
  virtual Affine childTransform() const;
  // Lays the children out as their mirror image across [0, width] of this group's coordinates
  // (a right-to-left screen: the scene manager mirrors a whole view across the canvas). The
  // children keep their own x, anchors and sizes; what is drawn, hit and reported on the canvas
  // is mirrored, except the pixels of images, texts and widgets (see localTransform). A group
  // inside another mirrored one mirrors back: a part already laid out right to left by hand
  // stays as it is. 0 (the default) mirrors nothing. Not for scroll views (mirror their
  // content's parent instead).
  void setMirrorWidth(double width);
  double mirrorWidth() const { return mirrorWidth_; }
  // A box in this group's child coordinates -> the canvas (for native fields placed over it).
  CanvasRect childBoxOnCanvas(const CanvasRect& box) const;
  // Whether children are cut to localBox() when drawn and hit (scroll views).
  virtual bool clipsChildren() const { return false; }

  // Removes `child` from this group and hands it over; nullptr for a non-child.
  std::unique_ptr<DisplayObject> detach(DisplayObject* child);

 protected:
  explicit Group(Kind kind) : DisplayObject(kind) {}
  Group(Kind kind, double x, double y) : DisplayObject(kind, x, y) {}
  bool usesAnchor() const override { return false; }

 private:
  void killChildren() override;
  void setStageRecursive(Stage* stage) override;

  std::vector<std::unique_ptr<DisplayObject>> children_;
  double mirrorWidth_ = 0;
};

// A new empty group at (0, 0) on top of `parent`'s children.
Group* newGroup(Group& parent);

}  // namespace velk
