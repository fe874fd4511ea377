/*
 * Searches the stage's tree of display objects by what is shown, by a caller's test or by id. The
 * searches settle the stage first, and the pointers they return are borrowed: a later settle() may
 * remove those objects.
 */
#include "engine/stage_query.h"

#include "engine/group.h"
#include "engine/stage.h"

namespace velk {

namespace {

void collect(DisplayObject& object, std::vector<DisplayObject*>& out) {
  if (!object.isVisible() || object.alpha() <= 0) return;
  // Failing this test skips the object alone; its children are still visited, unlike below a
  // hidden or fully transparent one.
  if (object.listed() && !isEmpty(object.visibleBounds())) out.push_back(&object);
  if (auto* group = dynamic_cast<Group*>(&object)) {
    for (std::size_t i = 0; i < group->numChildren(); ++i) collect(*group->child(i), out);
  }
}

}  // namespace

std::vector<DisplayObject*> shownObjects(const Stage& stage) {
  stage.settle();
  std::vector<DisplayObject*> out;
  const Group& root = stage.root();
  // collect() never sees the root, so its own visibility is tested here.
  if (!root.isVisible() || root.alpha() <= 0) return out;
  for (std::size_t i = 0; i < root.numChildren(); ++i) collect(*root.child(i), out);
  return out;
}

DisplayObject* topmostShown(const Stage& stage,
                            const std::function<bool(const DisplayObject&)>& match,
                            bool tappableOnly) {
  auto shown = shownObjects(stage);
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if (tappableOnly && !(*it)->receivesTaps()) continue;
    if (match(**it)) return *it;
  }
  return nullptr;
}

DisplayObject* findById(const Group& root, const std::string& id) {
  // A group that is off any stage is searched as it stands.
  if (const Stage* stage = root.stage()) stage->settle();
  for (std::size_t i = 0; i < root.numChildren(); ++i) {
    DisplayObject* child = root.child(i);
    if (child->id() == id) return child;
    if (const auto* group = dynamic_cast<const Group*>(child)) {
      if (DisplayObject* hit = findById(*group, id)) return hit;
    }
  }
  return nullptr;
}

Point visibleCentre(const DisplayObject& object) {
  // A visible part from x 1000, 80 wide, gives 1040.
  CanvasRect r = object.visibleBounds();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace velk
