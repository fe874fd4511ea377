#pragma once
// The member's own photo as the own-profile screens show it: the cached photo shrunk into a
// square box (the placeholder where none is cached or it does not read), in a blue frame.
#include "engine/engine.h"

namespace velk {

struct AppContext;

// Adds the photo centred at (x, y) and its frame after it to `parent`; returns the photo.
Image* newOwnPhoto(Group& parent, AppContext& ctx, double x, double y, double box);

}  // namespace velk
