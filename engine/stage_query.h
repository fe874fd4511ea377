#pragma once
// Finding what a member can see on the stage: used by the control interface and by tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/display_object.h"

namespace velk {

class Group;
class Stage;

// Every listed object that is effectively visible and at least partly on the canvas (after the
// clips of the scroll views around it), in draw order: parents before their children, bottom
// first.
std::vector<DisplayObject*> shownObjects(const Stage& stage);
// The last (topmost) of shownObjects() that matches; with `tappableOnly`, only objects whose
// tap reaches a listener (receivesTaps()). nullptr when none.
DisplayObject* topmostShown(const Stage& stage,
                            const std::function<bool(const DisplayObject&)>& match,
                            bool tappableOnly);
// The first object with this id under `root` (depth first, draw order), shown or not; nullptr
// when none. Rows of a lazily built list exist only near their view (lazy_rows.h).
DisplayObject* findById(const Group& root, const std::string& id);
// Centre of the object's visible part, the point to tap it at.
Point visibleCentre(const DisplayObject& object);

}  // namespace velk
