// The page's way in: the glue calls these with the events of the browser. Each runs as one
// task of the browser's event loop, never inside another call into the app. Strings and bodies
// come in malloc'ed by the glue and are freed here.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/web/web_platform.h"

namespace {

velk::WebPlatform* web() {
  return velk::WebPlatform::instance();
}

std::string take(char* text, int length = -1) {
  if (!text) return {};
  std::string out = length < 0 ? std::string(text) : std::string(text, length);
  std::free(text);
  return out;
}

bool pointerDown = false;
double wheelCanvas = 0;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void velk_web_http_done(int id, int complete, int status, char* body,
                                             int length) {
  std::string bytes = take(body, length);
  if (web()) web()->http().finished(id, complete != 0, status, std::move(bytes));
}

EMSCRIPTEN_KEEPALIVE void velk_web_alert_pressed(int id, int button) {
  if (web()) web()->ui().pressAlert(id, button);
}

EMSCRIPTEN_KEEPALIVE void velk_web_field_event(int handle, int phase, char* text) {
  std::string value = take(text);
  if (web()) web()->ui().fieldEvent(handle, phase, value);
}

// phase 0 down, 1 move, 2 up, 3 cancel; x, y in CSS pixels of the viewport.
EMSCRIPTEN_KEEPALIVE void velk_web_pointer(int phase, double x, double y) {
  if (!web()) return;
  velk::Stage& stage = web()->stage();
  const velk::Point p = stage.windowToCanvas({x, y});
  if (phase == 0) {
    pointerDown = true;
    stage.pointerDown(p);
  } else if (phase == 1) {
    if (pointerDown) stage.pointerMove(p);
  } else if (phase == 2) {
    if (!pointerDown) return;
    pointerDown = false;
    stage.pointerUp(p);
  } else {
    pointerDown = false;
  }
}

// A wheel or touchpad scroll of `dy` CSS pixels at (x, y): a drag of the content, as in the Qt
// window. Small moves are gathered until they are a drag, never mistaken for a tap.
EMSCRIPTEN_KEEPALIVE void velk_web_wheel(double x, double y, double dy) {
  if (!web() || pointerDown) return;
  velk::Stage& stage = web()->stage();
  wheelCanvas += -dy / stage.letterbox().scale;
  if (std::abs(wheelCanvas) < 2 * velk::Stage::kDragThreshold) return;
  const velk::Point from = stage.windowToCanvas({x, y});
  const velk::Point to{from.x, from.y + wheelCanvas};
  wheelCanvas = 0;
  stage.pointerDown(from);
  stage.pointerMove(to);
  stage.pointerUp(to);
}

EMSCRIPTEN_KEEPALIVE int velk_web_back() {
  return web() && web()->system().pressBack() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void velk_web_visibility(int hidden) {
  if (!web()) return;
  if (hidden) {
    web()->system().suspend();
  } else {
    web()->system().resume();
  }
}

EMSCRIPTEN_KEEPALIVE void velk_web_paint() {
  if (web()) web()->paint();
}

EMSCRIPTEN_KEEPALIVE void velk_web_resized() {
  if (web()) web()->resized();
}

EMSCRIPTEN_KEEPALIVE void velk_web_sound_ended(int id, int completed) {
  if (web()) web()->audio().ended(id, completed != 0);
}

EMSCRIPTEN_KEEPALIVE void velk_web_recorded(int id, int ok) {
  if (web()) web()->recorder().recorded(id, ok != 0);
}

EMSCRIPTEN_KEEPALIVE void velk_web_location(int id, int ok, double latitude, double longitude) {
  if (web()) web()->location().answered(id, {ok != 0, latitude, longitude});
}

EMSCRIPTEN_KEEPALIVE void velk_web_picked(int id, int ok) {
  if (web()) web()->picker().picked(id, ok != 0);
}

// One control request's JSON text in, the reply's JSON text out (malloc'ed; the glue frees it).
EMSCRIPTEN_KEEPALIVE char* velk_web_control(char* request) {
  const std::string reply =
      web() ? web()->control(take(request)) : R"({"ok":false,"error":"the app has not started"})";
  char* out = static_cast<char*>(std::malloc(reply.size() + 1));
  if (out) std::memcpy(out, reply.c_str(), reply.size() + 1);
  return out;
}

}  // extern "C"
