#pragma once
// The permission prompts a screen shows when the device reports no camera: "Camera", then
// "Storage", each with its rationale and settings texts, urgency Normal. The answers are not
// acted on; `then` (optional) runs once both prompts are answered, while `watch` is alive.
// Without a permissions service (a desktop) nothing is asked and `then` runs on the next turn.
#include <functional>

#include "core/lifetime.h"
#include "platform/api/platform.h"

namespace velk {

void askCameraPermissions(Platform& platform, const Watch& watch, std::function<void()> then = {});

}  // namespace velk
