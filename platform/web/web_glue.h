#pragma once
// The page's side of the browser backend: functions of glue/velk_library.js that the C++ side
// calls. Strings go in as UTF-8 and are copied before the call returns; nothing here keeps a
// pointer into the wasm memory. Calls that finish later (fetch, dialogs, pickers) answer
// through the velk_web_* exports of web_exports.cpp with the request id they were given.
#include <cstdint>

extern "C" {

// --- the canvas (web_painter.cpp) ---
// Starts a frame: the canvas sized to the viewport at devicePixelRatio, the letterbox bars
// black, the canvas area filled with the background. Canvas units from here on.
void velk_js_frame_begin(double r, double g, double b);
void velk_js_frame_end();
void velk_js_save();
void velk_js_restore();
void velk_js_transform(double a, double b, double c, double d, double tx, double ty);
void velk_js_alpha(double alpha);
void velk_js_clip(double x, double y, double w, double h);
// kind 0: a rectangle (rounded when radius > 0), 1: an ellipse in the box.
void velk_js_shape(int kind, double x, double y, double w, double h, double radius,
                   std::uint32_t fill, std::uint32_t stroke, double strokeWidth);
void velk_js_line(double x2, double y2, std::uint32_t colour, double width);
// Draws an image file into the box; sw <= 0 draws the whole image, else the part (sx, sy, sw,
// sh) in sheet units of a sheet `sheetWidth` units wide (<= 0: `fileScale` pixels per unit).
// Returns false while the image is not loaded yet (it repaints when it is) or is missing.
bool velk_js_image(const char* path, double sx, double sy, double sw, double sh, double sheetWidth,
                   double fileScale, double x, double y, double w, double h);
// align: 0 left, 1 centre, 2 right, literal in both directions.
void velk_js_text(const char* utf8, const char* font, double size, double wrapWidth, int align,
                  bool rightToLeft, double x, double y, std::uint32_t colour);
// Renders to a white offscreen canvas of w x h pixels instead of the page's canvas, with the
// transform (a, b, c, d, tx, ty) from canvas units, until velk_js_jpeg_end, which stores it as a
// JPEG file of that quality (0 to 100) through a temporary file and a rename; false when the
// file could not be written.
void velk_js_jpeg_begin(int w, int h, double a, double b, double c, double d, double tx, double ty);
bool velk_js_jpeg_end(const char* path, int quality);
// Writes width, height and line count into out[0..2].
void velk_js_measure(const char* utf8, const char* font, double size, double wrapWidth,
                     double* out);
// Viewport size in CSS pixels into out[0..1].
void velk_js_viewport(double* out);
// Asks for one frame on the next animation frame (several asks, one frame).
void velk_js_request_frame();

// --- HTTP (web_http.cpp) ---
// method "POST" with a body; `headers` is "name\nvalue\n..." ; timeoutMs <= 0: none. The reply
// comes to velk_web_http_done.
void velk_js_fetch(int id, const char* url, const char* headers, const char* body, int bodyLength,
                   int timeoutMs, bool get);

// --- native UI (web_native_ui.cpp) ---
// buttons: "first\nsecond"; the press comes to velk_web_alert_pressed.
void velk_js_alert_show(int id, const char* title, const char* message, const char* buttons,
                        bool rightToLeft);
void velk_js_alert_close(int id);
// A text field over the canvas; its events come to velk_web_field_event.
void velk_js_field_create(int id, bool multiline, const char* text, const char* placeholder,
                          const char* font, double fontSize, bool rightToLeft, bool numeric,
                          const char* returnKey, bool centred, bool noBackground);
void velk_js_field_frame(int id, double x, double y, double w, double h);
void velk_js_field_set_text(int id, const char* utf8);
void velk_js_field_visible(int id, bool visible);
void velk_js_field_focus(int id, bool focused);
void velk_js_field_remove(int id);
void velk_js_blur();

// --- system (web_system.cpp, web_media.cpp) ---
// Writes `length` random bytes from the browser's crypto source.
void velk_js_random(unsigned char* out, int length);
// The browser's own description: 0 platform, 1 model; into a malloc'ed string.
char* velk_js_device_fact(int which);
bool velk_js_open_url(const char* url);
// Persists the file system to IndexedDB soon (writes are gathered).
void velk_js_persist();
// Plays a sound at a URL or from a file of the app's file system; the end comes to
// velk_web_sound_ended.
void velk_js_sound_play(int id, const char* path, double pitch);
void velk_js_sound_stop(int id);
// The microphone: whether the browser has one to offer; a recording of at most limitMs into a
// 16-bit mono WAV at `path` (written through a temporary file and a rename, nothing when no
// sound came); its end comes to velk_web_recorded.
bool velk_js_recorder_available();
void velk_js_recorder_start(int id, const char* path, int limitMs);
void velk_js_recorder_stop(int id);
// Asks the browser for the position; the answer comes to velk_web_location.
void velk_js_location(int id);
// Opens the file chooser for an image; the chosen file (as JPEG) is written to destPath and
// velk_web_picked runs.
void velk_js_pick_image(int id, const char* destPath, bool camera);
}
