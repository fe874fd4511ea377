/*
 * Answers JSON requests by acting on the stage or the backend and wrapping the outcome in a JSON
 * reply. Bytes enter through ControlLineReader::feed, which cuts them into lines; handleLine
 * parses one and hands it to ControlProtocol::handle, which picks the operation by "op", and
 * dumpReply serialises the answer. Taps and drags go to the stage, while fields, alerts, keys and
 * screenshots go to the backend. The protocol itself remembers nothing between requests; the line
 * reader carries an unfinished line from one feed to the next.
 */
#include "control/control_protocol.h"

#include "control/control_backend.h"
#include "engine/stage.h"
#include "engine/stage_query.h"
#include "engine/widgets.h"

namespace velk {

using nlohmann::json;

namespace {

json fail(const std::string& error) {
  return {{"ok", false}, {"error", error}};
}
json done() {
  return {{"ok", true}};
}
// Maps the backend's convention, where an empty string means success, to a reply.
json fromError(const std::string& error) {
  return error.empty() ? done() : fail(error);
}

// A string member, or nullopt when absent or not a string.
std::optional<std::string> stringField(const json& request, const char* name) {
  auto it = request.find(name);
  if (it == request.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

json describe(const DisplayObject& o) {
  CanvasRect b = o.canvasBounds();
  json j = {{"id", o.id()},
            {"kind", std::string(kindName(o.kind()))},
            {"text", o.shownText()},
            {"image", o.shownImage()},
            {"x", b.x},
            {"y", b.y},
            {"w", b.w},
            {"h", b.h},
            {"tappable", o.receivesTaps()}};
  // The key is present for check boxes alone, so its absence differs from false.
  if (const auto* box = dynamic_cast<const CheckBox*>(&o)) j["checked"] = box->isChecked();
  return j;
}

}  // namespace

// An alert without a title is named by its message, so the error still tells which one is open.
std::optional<std::string> ControlProtocol::alertInTheWay() {
  const std::optional<ControlAlert> alert = backend_.alert();
  if (!alert) return std::nullopt;
  const std::string& name = alert->title.empty() ? alert->message : alert->title;
  return "the alert \"" + name + "\" is shown: press one of its buttons first";
}

ControlProtocol::ControlProtocol(Stage& stage, ControlBackend& backend,
                                 std::function<std::string()> sceneName)
    : stage_(stage), backend_(backend), sceneName_(std::move(sceneName)) {}

json ControlProtocol::tree() const {
  json objects = json::array();
  for (const DisplayObject* o : shownObjects(stage_)) objects.push_back(describe(*o));
  return {{"ok", true}, {"objects", std::move(objects)}};
}

json ControlProtocol::tap(const json& request) {
  auto x = request.find("x"), y = request.find("y");
  // Either coordinate alone selects the point form, so a request with x but no y fails here even
  // if it also carries a text.
  if (x != request.end() || y != request.end()) {
    if (x == request.end() || y == request.end() || !x->is_number() || !y->is_number())
      return fail("tap needs numbers x and y");
    Point p{x->get<double>(), y->get<double>()};
    DisplayObject* target = stage_.topmostTappableAt(p);
    if (!target) return fail("nothing tappable at that point");
    json reply = done();
    // Described before the tap, because the tap's handler may change or remove the object.
    reply["target"] = describe(*target);
    reply["handled"] = stage_.tap(p);
    return reply;
  }
  std::function<bool(const DisplayObject&)> match;
  std::string what;
  // The first string member found decides: text, then image, then id. A member of another type
  // counts as absent. Matches compare whole strings, so "Yes" does not find "Yes, of course".
  if (auto text = stringField(request, "text")) {
    what = "text " + *text;
    // The lambda owns a copy because the optional ends with this if chain, while the match runs
    // after it.
    match = [t = *text](const DisplayObject& o) { return o.shownText() == t; };
  } else if (auto image = stringField(request, "image")) {
    what = "image " + *image;
    match = [i = *image](const DisplayObject& o) { return o.shownImage() == i; };
  } else if (auto id = stringField(request, "id")) {
    what = "id " + *id;
    match = [i = *id](const DisplayObject& o) { return o.id() == i; };
  } else {
    return fail("tap needs text, image, id, or x and y");
  }
  DisplayObject* target = topmostShown(stage_, match, true);
  if (!target) return fail("no visible tappable object with " + what);
  json reply = done();
  reply["target"] = describe(*target);
  // Tap where a finger would, so that whatever lies on top gets it as on a phone.
  reply["handled"] = stage_.tap(visibleCentre(*target));
  return reply;
}

json ControlProtocol::drag(const json& request) {
  // All four are checked before any pointer event is sent, so a bad request cannot leave a
  // half-finished drag. The const lookups below also rely on the keys being there.
  for (const char* key : {"x", "y", "dx", "dy"}) {
    auto it = request.find(key);
    if (it == request.end() || !it->is_number()) return fail("drag needs numbers x, y, dx and dy");
  }
  double x = request["x"].get<double>(), y = request["y"].get<double>();
  double dx = request["dx"].get<double>(), dy = request["dy"].get<double>();
  // A finger's path in steps, as pointer events would deliver it.
  constexpr int kSteps = 8;
  stage_.pointerDown({x, y});
  // Each position is computed from the start, not from the previous one: x 100 with dx 40 moves
  // through 105, 110 and so on to 140, exactly where the pointer is then lifted.
  for (int i = 1; i <= kSteps; ++i) stage_.pointerMove({x + dx * i / kSteps, y + dy * i / kSteps});
  stage_.pointerUp({x + dx, y + dy});
  return done();
}

json ControlProtocol::handle(const json& request) {
  try {
    if (!request.is_object()) return fail("a request is a JSON object");
    auto op = stringField(request, "op");
    if (!op) return fail("missing op");
    if (*op == "scene") return {{"ok", true}, {"scene", sceneName_ ? sceneName_() : ""}};
    if (*op == "tree") return tree();
    // Alerts are modal: nothing behind one takes a tap, a drag or typing.
    if (*op == "tap" || *op == "drag" || *op == "type" || *op == "submit") {
      // Comes before the arguments are read, so even a malformed tap is answered with the alert's
      // error while one is shown.
      if (auto blocked = alertInTheWay()) return fail(*blocked);
    }
    if (*op == "tap") return tap(request);
    if (*op == "drag") return drag(request);
    if (*op == "fields") {
      json list = json::array();
      for (const ControlField& f : backend_.fields())
        list.push_back({{"id", f.id},
                        {"text", f.text},
                        {"focused", f.focused},
                        {"x", f.frame.x},
                        {"y", f.frame.y},
                        {"w", f.frame.w},
                        {"h", f.frame.h}});
      return {{"ok", true}, {"fields", std::move(list)}};
    }
    if (*op == "type") {
      auto field = stringField(request, "field");
      auto text = stringField(request, "text");
      // An empty text passes, which lets a request clear a field.
      if (!field || !text) return fail("type needs field and text");
      return fromError(backend_.type(*field, *text));
    }
    if (*op == "submit") {
      auto field = stringField(request, "field");
      if (!field) return fail("submit needs field");
      return fromError(backend_.submit(*field));
    }
    if (*op == "alert") {
      auto alert = backend_.alert();
      // No alert is a normal answer, not a failure.
      if (!alert) return {{"ok", true}, {"alert", nullptr}};
      return {
          {"ok", true},
          {"alert",
           {{"title", alert->title}, {"message", alert->message}, {"buttons", alert->buttons}}}};
    }
    if (*op == "press") {
      auto button = request.find("button");
      // A number written as 1.0 is refused too. Whether the button exists is left to the backend.
      if (button == request.end() || !button->is_number_integer())
        return fail("press needs an integer button");
      return fromError(backend_.press(button->get<int>()));
    }
    if (*op == "key") {
      auto key = stringField(request, "key");
      if (!key) return fail("key needs key");
      if (*key != "back") return fail("unknown key " + *key);
      return fromError(backend_.key(*key));
    }
    if (*op == "suspend") {
      backend_.suspend();
      return done();
    }
    if (*op == "opened") return {{"ok", true}, {"links", backend_.openedLinks()}};
    if (*op == "screenshot") {
      auto path = stringField(request, "path");
      if (!path || path->empty()) return fail("screenshot needs path");
      return fromError(backend_.screenshot(*path));
    }
    return fail("unknown op " + *op);
  } catch (const std::exception& e) {
    // Exceptions from the stage or backend calls end here as well, so one failed request still
    // gets its reply.
    return fail(std::string("bad request: ") + e.what());
  }
}

std::string dumpReply(const json& reply) {
  // The indent of -1 keeps the reply on one line; newlines inside texts are escaped, so the line
  // end added by the caller is the only one.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ControlLineReader::handleLine(std::string_view line) {
  // With exceptions off, a syntax error yields a discarded value instead of a throw, which matters
  // because this parse lies outside handle's try block.
  json request = json::parse(line.begin(), line.end(), nullptr, false);
  if (request.is_discarded()) return dumpReply(fail("not JSON")) + "\n";
  return dumpReply(protocol_.handle(request)) + "\n";
}

// A line may arrive over several calls: the piece without its newline waits in buffer_, and the
// reply comes from the call that brings the newline.
std::vector<std::string> ControlLineReader::feed(std::string_view bytes) {
  std::vector<std::string> replies;
  for (char c : bytes) {
    if (c == '\n') {
      if (discarding_) {
        discarding_ = false;
        // The error is held back until the long line ends, so replies keep the order of the lines.
        replies.push_back(dumpReply(fail("line too long")) + "\n");
      } else {
        std::string line = std::move(buffer_);
        // A moved-from string has no guaranteed content, so it is emptied explicitly.
        buffer_.clear();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) replies.push_back(handleLine(line));
      }
      continue;
    }
    if (discarding_) continue;
    // A line of exactly kMaxLine bytes (1048576) still fits; one more byte before the newline
    // drops it all. A trailing carriage return counts towards the limit.
    if (buffer_.size() >= kMaxLine) {
      buffer_.clear();
      discarding_ = true;
      continue;
    }
    buffer_ += c;
  }
  return replies;
}

}  // namespace velk
