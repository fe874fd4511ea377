#pragma once
// Checks that a screen built for a right-to-left language shows the mirror image of the same
// screen left to right: every shown object with an id, and every native field, stands at the
// mirrored place on the canvas. Take a view in each direction with shownLayout() and compare.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/testkit/core_testkit.h"  // the sim backend
#include "engine/engine.h"
#include "engine/stage_query.h"

namespace velk::testing {

// Canvas boxes by id (the first object of an id), native fields by "field:" + id.
using ShownLayout = std::map<std::string, CanvasRect>;

inline ShownLayout shownLayout(SimPlatform& sim) {
  ShownLayout layout;
  for (const DisplayObject* o : shownObjects(sim.stage)) {
    if (!o->id().empty()) layout.emplace(o->id(), o->canvasBounds());
  }
  for (const SimTextInput* f : sim.ui.inputs()) {
    layout.emplace("field:" + f->fieldSetup().id, f->fieldSetup().frame);
  }
  return layout;
}

// Every id shown in both is mirrored across the canvas, and the ids in `mustShow` are among
// them.
inline void expectMirrored(const ShownLayout& leftToRight, const ShownLayout& rightToLeft,
                           std::initializer_list<const char*> mustShow) {
  int compared = 0;
  for (const auto& [id, ltr] : leftToRight) {
    auto it = rightToLeft.find(id);
    if (it == rightToLeft.end()) continue;
    const CanvasRect& rtl = it->second;
    ++compared;
    EXPECT_NEAR(rtl.x, Stage::kCanvasWidth - ltr.x - ltr.w, 0.5) << id;
    EXPECT_NEAR(rtl.w, ltr.w, 0.5) << id;
    EXPECT_NEAR(rtl.y, ltr.y, 0.5) << id;
  }
  for (const char* id : mustShow) {
    EXPECT_TRUE(leftToRight.count(id) && rightToLeft.count(id)) << id << " is not shown";
  }
  EXPECT_GT(compared, 0);
}

}  // namespace velk::testing
