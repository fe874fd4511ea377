#pragma once
// The control interface's operations, free of any transport: one JSON request in, one JSON
// reply out, every reply with "ok" (and "error" when false). Runs on the event thread.
//
//   {"op":"scene"}                         -> "scene": the current screen name
//   {"op":"tree"}                          -> "objects": what is shown (see below)
//   {"op":"tap","text"|"image"|"id":S}     taps the topmost shown tappable match
//   {"op":"tap","x":X,"y":Y}               taps that canvas point
//   {"op":"drag","x":X,"y":Y,"dx":DX,"dy":DY}  a finger's drag from (x, y) by (dx, dy) in steps
//   {"op":"fields"}                        -> "fields": [{"id","text","focused","x","y","w","h"}]
//                                             (x, y, w, h: the frame in canvas units)
//   {"op":"type","field":ID,"text":S}      {"op":"submit","field":ID}
//   {"op":"alert"}                         -> "alert": {"title","message","buttons"} or null
//   {"op":"press","button":N}              {"op":"key","key":"back"}   {"op":"suspend"}
//   {"op":"opened"}                        -> "links": [...]
//   {"op":"screenshot","path":P}
//
// While a native alert is shown, tap, drag, type and submit change nothing and fail with an
// error that names the alert; the back key goes to the alert (its last button).
//
// A "tree" object: id, kind, text (texts and button labels, else ""), image (asset path, the
// file name for absolute photo paths, else ""), x, y (top-left of its canvas bounds), w, h,
// tappable (a tap on it reaches a listener), and checked for check boxes and radios. Listed are
// the effectively visible objects at least partly on the canvas, in draw order (bottom first).
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velk {

class Stage;
class ControlBackend;

class ControlProtocol {
 public:
  // Borrows all three for its whole life; `sceneName` reads the app's current screen name.
  ControlProtocol(Stage& stage, ControlBackend& backend, std::function<std::string()> sceneName);

  // Never throws: malformed requests get {"ok":false,"error":...}.
  nlohmann::json handle(const nlohmann::json& request);

 private:
  nlohmann::json tree() const;
  nlohmann::json tap(const nlohmann::json& request);
  nlohmann::json drag(const nlohmann::json& request);
  // The error for an input that an open alert keeps from the screen, or nullopt.
  std::optional<std::string> alertInTheWay();

  Stage& stage_;
  ControlBackend& backend_;
  std::function<std::string()> sceneName_;
};

// Feeds newline-delimited JSON through a protocol: bytes in as they arrive, one reply line
// (ending in "\n") out per complete request line. Blank lines are ignored; a line that is not a
// JSON object gets an ok:false reply; an over-long line is dropped with an error reply.
class ControlLineReader {
 public:
  static constexpr std::size_t kMaxLine = 1 << 20;
  explicit ControlLineReader(ControlProtocol& protocol) : protocol_(protocol) {}
  std::vector<std::string> feed(std::string_view bytes);
  // One request line (without its line end) to one reply line (with it).
  std::string handleLine(std::string_view line);

 private:
  ControlProtocol& protocol_;
  std::string buffer_;
  bool discarding_ = false;  // inside an over-long line, until its end
};

// Serialises a reply; invalid UTF-8 in texts is replaced, never thrown on.
std::string dumpReply(const nlohmann::json& reply);

}  // namespace velk
