/*
 * Keeps a group's children in one owning vector whose order is the draw order, and derives boxes,
 * hits and coordinates from it. A reorder moves the owning pointer out, erases the empty slot and
 * inserts the pointer again, so the child survives the move. Moves between groups pass through
 * detach() and insert(), which hand over ownership and update the parent link. Boxes are worked
 * out from the children on each call, with no stored copy to refresh.
 */
#include "engine/group.h"

#include <algorithm>

#include "engine/stage.h"

namespace velk {

Group::~Group() {
  // Children go first, in reverse draw order, while this group is still whole.
  while (!children_.empty()) children_.pop_back();
}

DisplayObject* Group::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

int Group::indexOf(const DisplayObject* object) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == object) return static_cast<int>(i);
  }
  return -1;
}

void Group::insert(std::unique_ptr<DisplayObject> object) {
  if (!object) return;
  DisplayObject* added = object.get();
  // Attached before it joins the list, so that changed() below runs on a child with its parent and
  // stage set and its place in the draw order taken.
  added->attach(this, stage());
  children_.push_back(std::move(object));
  added->changed();
}

bool Group::adopt(DisplayObject& object) {
  Group* from = object.parent();
  if (!from) return false;
  // Walks from this group up to the root. Taking in an ancestor would make the tree own itself in
  // a circle.
  for (const DisplayObject* a = this; a; a = a->parent()) {
    if (a == &object) return false;
  }
  if (from == this) {
    toFront(object);
    return true;
  }
  insert(from->detach(&object));
  return true;
}

void Group::toFront(DisplayObject& child) {
  int i = indexOf(&child);
  if (i < 0) return;
  auto owned = std::move(children_[i]);
  children_.erase(children_.begin() + i);
  children_.push_back(std::move(owned));
  child.changed();  // what it covers is now drawn over (or under) the others
}

void Group::toBack(DisplayObject& child) {
  int i = indexOf(&child);
  if (i < 0) return;
  auto owned = std::move(children_[i]);
  children_.erase(children_.begin() + i);
  children_.insert(children_.begin(), std::move(owned));
  child.changed();
}

void Group::placeBelow(DisplayObject& child, const DisplayObject* above) {
  int i = indexOf(&child);
  if (i < 0) return;
  auto owned = std::move(children_[i]);
  children_.erase(children_.begin() + i);
  // Looked up after the erase, because removing the child shifts those above it. Moving A below C
  // in [A, B, C]: the erase leaves [B, C], C is at 1, and the result is [B, A, C].
  int at = above ? indexOf(above) : -1;
  children_.insert(at < 0 ? children_.end() : children_.begin() + at, std::move(owned));
  child.changed();
}

void Group::clear() {
  while (!children_.empty()) children_.back()->removeSelf();
}

std::unique_ptr<DisplayObject> Group::detach(DisplayObject* child) {
  int i = indexOf(child);
  if (i < 0) return nullptr;
  // Taken while the child still has its parent; once parent_ is cleared its place on the canvas
  // can no longer be worked out from this group.
  const Damage before = child->damageBefore();
  auto owned = std::move(children_[i]);
  children_.erase(children_.begin() + i);
  owned->parent_ = nullptr;
  // What it covered is repainted (it cannot be seen any more, so only that).
  child->changedFrom(before);
  return owned;
}

Affine Group::childTransform() const {
  if (mirrorWidth_ <= 0) return {};
  // The scale applies first, so x becomes mirrorWidth_ - x: with a width of 1000, a box from 200
  // to 300 lands on 700 to 800.
  return Affine::translate(mirrorWidth_, 0) * Affine::scale(-1, 1);
}

void Group::setMirrorWidth(double width) {
  changing([&] { mirrorWidth_ = width > 0 ? width : 0; });
}

CanvasRect Group::childBoxOnCanvas(const CanvasRect& box) const {
  return transformBox(canvasTransform() * childTransform(), box);
}

CanvasRect Group::localBox() const {
  CanvasRect box{0, 0, 0, 0};
  bool any = false;
  Affine inner = childTransform();
  for (const auto& c : children_) {
    CanvasRect b = transformBox(inner * c->localTransform(), c->localBox());
    // The first box is taken as it is; merging it with the initial zero box would stretch the
    // result to (0, 0).
    if (!any) {
      box = b;
      any = true;
    } else {
      double x0 = std::min(box.x, b.x), y0 = std::min(box.y, b.y);
      double x1 = std::max(box.x + box.w, b.x + b.w), y1 = std::max(box.y + box.h, b.y + b.h);
      box = {x0, y0, x1 - x0, y1 - y0};
    }
  }
  return box;
}

CanvasRect Group::canvasBounds() const {
  CanvasRect box{0, 0, 0, 0};
  bool any = false;
  for (const auto& c : children_) {
    // Merges the children's own canvas boxes instead of transforming localBox(), which would give
    // a looser box under rotation.
    CanvasRect b = c->canvasBounds();
    if (!any) {
      box = b;
      any = true;
    } else {
      double x0 = std::min(box.x, b.x), y0 = std::min(box.y, b.y);
      double x1 = std::max(box.x + box.w, b.x + b.w), y1 = std::max(box.y + box.h, b.y + b.h);
      box = {x0, y0, x1 - x0, y1 - y0};
    }
  }
  if (!any) {
    Point origin = canvasTransform().map({0, 0});
    box = {origin.x, origin.y, 0, 0};
  }
  return box;
}

bool Group::containsPoint(Point canvasPoint) const {
  for (const auto& c : children_) {
    // Only children count, so a point in a gap between them misses the group.
    if (c->isVisible() && c->alpha() > 0 && c->containsPoint(canvasPoint)) return true;
  }
  return false;
}

void Group::killChildren() {
  for (auto& c : children_) c->kill();
}

void Group::setStageRecursive(Stage* stage) {
  DisplayObject::setStageRecursive(stage);
  for (auto& c : children_) c->setStageRecursive(stage);
}

Group* newGroup(Group& parent) {
  return parent.add(std::make_unique<Group>());
}

}  // namespace velk
