/*
 * Sends POSTs to the web service and reports most results from a poll timer instead of straight
 * from the HTTP reply. The select, call and update requests become a shared Pending: the reply
 * handler only fills its slot, and the timer later reads that slot and runs the caller's handlers,
 * resends or keeps waiting. The one-shot requests skip this and post a single time. A polled
 * request ends silently once its sender has expired or its screen is no longer current, so a
 * caller cannot count on a handler being run. File transfers use the same Http object and session
 * token.
 */
#include "core/web_service.h"

#include "core/state.h"
#include "core/url.h"
#include "shared/codec.h"
#include "shared/settings.h"

namespace velk {

namespace {

constexpr std::int64_t kServerErrorRetryMs = 5000;

bool isSuccess(int status) {
  return status >= 200 && status <= 299;
}
bool isServerError(int status) {
  return status >= 500 && status <= 599;
}

// What `sharedStatus` shows for a status reply: "ok" only for a success status, the no-connection
// marker for a transfer or service failure that is tried again, "" for a refusal.
const char* sharedSlotText(const HttpReply& reply) {
  // For example, a 503 gives the no-connection marker, a 204 gives "ok" and a 404 gives "".
  if (!reply.transportOk || isServerError(reply.status)) return kNoInternet;
  return isSuccess(reply.status) ? "ok" : "";
}

}  // namespace

// One request in flight, shared by its poll timer; its reply handlers hold it weakly, so it is
// freed once the poll stops.
struct WebService::Pending {
  Sender from;
  bool isStatus = false;
  std::string url;
  std::string body;
  RequestOptions options;
  OnRows onRows;
  OnEvent onFailed;
  OnEvent onOk;

  // The request's own reply slot.
  // ServerError and Refused: status requests only (an HTTP 5xx, any other non-success status).
  enum class Slot { Empty, NoConnection, ServerError, Refused, Reply } slot = Slot::Empty;
  std::string text;         // the unwrapped reply, when slot is Reply (data requests)
  bool emptyReply = false;  // the last reply had an empty body (see emptyBodyFails)

  // Covers the sender's lifetime only; whether its screen is still current is asked separately
  // through onScreen.
  bool alive() const { return !from.expired(); }
};

WebService::WebService(Clock& clock, Http& http, Files& files, const Settings& settings,
                       AppState& state)
    : clock_(clock),
      http_(http),
      files_(files),
      state_(state),
      urls_(Endpoints::fromSettings(settings)),
      seals_(Seals::fromSettings(settings)),
      token_(files) {}

// Built on the first call and shared afterwards. withToken takes its headers by value, so adding
// the token leaves this set unchanged.
const HttpHeaders& WebService::headers() {
  static const HttpHeaders h = {{"accept", "application/json"},
                                {"Content-Type", "application/x-www-form-urlencoded"},
                                {"Accept-Language", "en-US"},
                                {"User-Agent", "zzzz"}};
  return h;
}

// The seal follows the value directly: field "q", value "abc" and seal "S" give "q=abcS". The
// extra 1 in the reserve is for the "=".
std::string WebService::body(std::string_view field, std::string_view value,
                             std::string_view seal) {
  std::string b;
  b.reserve(field.size() + value.size() + seal.size() + 1);
  b.append(field).append("=").append(value).append(seal);
  return b;
}

// Turns an array that was sent as a JSON string back into plain JSON by text replacement:
// "[{\"a\":1}]" with its outer quotes becomes [{"a":1}]. An array that already arrives as
// [{"a":1}] holds none of the three patterns and stays as it is.
std::string WebService::unwrapReply(std::string_view reply) {
  std::string out = replaceAll(reply, "\"[", "[");
  out = replaceAll(out, "\\\"", "\"");
  return replaceAll(out, "]\"", "]");
}

// The timer is tied to this object's own lifetime, not to the sender's, because the callbacks
// passed in here capture this.
void WebService::later(std::int64_t ms, std::function<void()> fn) {
  startWatchedTimer(clock_, self_.watch(), ms, std::move(fn));
}

// An empty screen name means that the request belongs to no screen and goes on wherever the user
// is, as the unread counter's does.
bool WebService::onScreen(const std::string& screen) const {
  return screen.empty() || state_.currentScreen == screen;
}

void WebService::select(const Sender& from, const std::string& statement, Seal seal, OnRows onRows,
                        OnEvent onFailed, RequestOptions options) {
  start(from, kGeneralSQL, statement, seal, false, std::move(onRows), std::move(onFailed), {},
        std::move(options));
}

// Unlike select, the caller names no seal: the method's setup supplies the address, the field and
// the seal together.
void WebService::call(const Sender& from, Method method, const std::string& value, OnRows onRows,
                      OnEvent onFailed, RequestOptions options) {
  const CallSetup& setup = callSetup(method);
  start(from, setup, value, *setup.seal, false, std::move(onRows), std::move(onFailed), {},
        std::move(options));
}

// Status requests carry no row or failure handler. A refusal is reported through
// options.onRefused, and onOk runs only after a success status.
void WebService::update(const Sender& from, const std::string& statement, Seal seal, OnEvent onOk,
                        RequestOptions options) {
  start(from, kGeneralUpdate1, statement, seal, true, {}, {}, std::move(onOk), std::move(options));
}

void WebService::update2(const Sender& from, const std::string& statement, Seal seal, OnEvent onOk,
                         RequestOptions options) {
  start(from, kGeneralUpdate2, statement, seal, true, {}, {}, std::move(onOk), std::move(options));
}

// The address and the sealed body are built once, so each retry resends the same text. The
// handlers are moved into the request because they must outlive this call.
void WebService::start(const Sender& from, const CallSetup& call, const std::string& value,
                       Seal seal, bool status, OnRows onRows, OnEvent onFailed, OnEvent onOk,
                       RequestOptions options) {
  auto pending = std::make_shared<Pending>();
  pending->from = from;
  pending->isStatus = status;
  pending->url = urls_.url(call);
  pending->body = body(call.field, value, seals_.of(seal));
  pending->options = std::move(options);
  pending->onRows = std::move(onRows);
  pending->onFailed = std::move(onFailed);
  pending->onOk = std::move(onOk);
  sendAttempt(pending);
}

// The token is read at each post, so a retry carries the token held at that moment, not the one
// from the first attempt.
void WebService::post(const std::string& url, const std::string& b,
                      std::function<void(const HttpReply&)> done) {
  // The one place where a web-service POST is put together.
  http_.post(url, withToken(headers()), b, std::move(done));
}

void WebService::sendAttempt(const std::shared_ptr<Pending>& pending) {
  if (!pending->alive() || !onScreen(pending->from.screen)) return;
  // Cleared before sending, since the poll would take anything left over for the answer to this
  // attempt.
  pending->slot = Pending::Slot::Empty;
  pending->emptyReply = false;
  std::weak_ptr<Pending> weak = pending;
  post(pending->url, pending->body, [this, weak, client = self_.watch()](const HttpReply& reply) {
    auto p = weak.lock();
    // The handler may run after the request has ended or this object is gone, so all three are
    // checked before the slot or state_ is touched.
    if (!p || !p->alive() || client.expired()) return;
    if (!reply.transportOk) {
      p->slot = Pending::Slot::NoConnection;
    } else if (p->isStatus) {
      // The body is not read; the status says whether the service took the statement.
      p->slot = isSuccess(reply.status)       ? Pending::Slot::Reply
                : isServerError(reply.status) ? Pending::Slot::ServerError
                                              : Pending::Slot::Refused;
    } else {
      // For data requests the HTTP status is not looked at. An error page counts as a reply and
      // ends in onFailed when it does not parse as rows.
      p->text = unwrapReply(reply.body);
      // An empty body leaves the slot empty, so the poll keeps waiting.
      if (p->text.empty()) {
        p->emptyReply = true;
      } else {
        p->slot = Pending::Slot::Reply;
      }
    }
    // The mirrored text is set as the reply arrives and cleared when the poll picks up the
    // outcome, so it shows for part of a poll interval at most.
    if (p->isStatus && p->options.mirrorInStatusSlot) state_.sharedStatus = sharedSlotText(reply);
  });
  later(state_.pollIntervalMs, [this, pending] { poll(pending); });
}

// Returning without arming another timer is what ends a request: the last shared reference goes
// with the callback and no handler runs.
void WebService::poll(const std::shared_ptr<Pending>& pending) {
  if (!pending->alive() || !onScreen(pending->from.screen)) return;
  if (pending->isStatus) {
    pollStatus(pending);
  } else {
    pollData(pending);
  }
}

// Handles updates. A lost connection or a 5xx is tried again without a limit until the service
// accepts or refuses the statement, or the sender or its screen is gone. options.retry plays no
// part here; it only steers data requests.
void WebService::pollStatus(const std::shared_ptr<Pending>& pending) {
  Pending& p = *pending;
  if (p.slot == Pending::Slot::Empty) {
    later(state_.pollIntervalMs, [this, pending] { poll(pending); });
    return;
  }
  if (p.options.mirrorInStatusSlot) state_.sharedStatus.clear();
  // The outcome is copied and the slot emptied before any handler runs, so the same reply is not
  // handled twice.
  const Pending::Slot outcome = p.slot;
  p.slot = Pending::Slot::Empty;
  if (outcome == Pending::Slot::NoConnection || outcome == Pending::Slot::ServerError) {
    // Called for a 5xx as well as for a lost connection, and again after each failed attempt.
    if (p.options.onNoConnection) p.options.onNoConnection();
    if (!p.alive()) return;  // the handler may have left the screen
    // A failing service is given time before the next attempt; a lost connection is not.
    if (outcome == Pending::Slot::ServerError) {
      later(kServerErrorRetryMs, [this, pending] { sendAttempt(pending); });
    } else {
      sendAttempt(pending);
    }
    return;
  }
  if (outcome == Pending::Slot::Refused) {
    // Sending the same statement again cannot help: the change is not saved and not retried.
    if (p.options.onRefused) p.options.onRefused();
    // The handler shared by the whole service runs after the request's own.
    if (onRefused_) onRefused_();
    return;
  }
  if (p.onOk) p.onOk();
}

// Handles requests for rows. Only a failed transfer can lead to a resend; a reply with text ends
// the request, whether it parses or not.
void WebService::pollData(const std::shared_ptr<Pending>& pending) {
  Pending& p = *pending;
  if (p.slot == Pending::Slot::Empty) {
    // With emptyBodyFails the request ends here. Without it the poll goes on waiting, and nothing
    // is sent again, until the sender expires or the screen changes.
    if (p.emptyReply && p.options.emptyBodyFails) {
      p.emptyReply = false;
      if (p.onFailed) p.onFailed();
      return;
    }
    later(state_.pollIntervalMs, [this, pending] { poll(pending); });
    return;
  }
  if (p.slot == Pending::Slot::NoConnection) {
    p.slot = Pending::Slot::Empty;
    if (p.options.onNoConnection) p.options.onNoConnection();
    if (!p.alive()) return;  // the handler may have left the screen
    switch (p.options.retry) {
      case Retry::AtOnce:
        // Even at once is no tight loop, because sendAttempt leaves a full poll interval before
        // the result is looked at.
        sendAttempt(pending);
        break;
      case Retry::After5s:
        later(5000, [this, pending] { sendAttempt(pending); });
        break;
      case Retry::After10s:
        later(10000, [this, pending] { sendAttempt(pending); });
        break;
      // Nothing is armed, so the request ends here and onNoConnection, already called above, is
      // the caller's only chance to start a new one.
      case Retry::ByCaller:
        break;
    }
    return;
  }
  p.slot = Pending::Slot::Empty;
  std::string text = std::move(p.text);
  p.text.clear();
  std::optional<Json> rows;
  // A maxRows of 0 means no limit. Otherwise the text handed on is what parseFirstRows kept, not
  // the whole reply.
  if (p.options.maxRows) {
    std::string kept;
    rows = parseFirstRows(text, p.options.maxRows, &kept);
    text = std::move(kept);
  } else {
    rows = parseRows(text);
  }
  if (!rows) {
    if (p.onFailed) p.onFailed();
  } else if (p.options.onRowsAndText) {
    p.options.onRowsAndText(*rows, text);
  } else if (p.onRows) {
    p.onRows(*rows);
  }
}

void WebService::updateOnce(const Sender& from, const std::string& statement, Seal seal,
                            std::function<void(bool)> done, const RequestOptions& options) {
  updateOnceWithReply(
      from, statement, seal,
      [done = std::move(done)](bool ok, const std::string&) {
        if (done) done(ok);
      },
      options);
}

// A single attempt, answered straight from the HTTP reply with no Pending, poll or retry. The
// screen is checked only before sending, so done still runs after a screen change while the sender
// lives. If the sender is already gone or off its screen, nothing is sent and done is not called.
// Of the options only mirrorInStatusSlot is used.
void WebService::updateOnceWithReply(const Sender& from, const std::string& statement, Seal seal,
                                     std::function<void(bool, const std::string&)> done,
                                     const RequestOptions& options) {
  if (from.expired() || !onScreen(from.screen)) return;
  const bool mirror = options.mirrorInStatusSlot;
  post(
      urls_.url(kGeneralUpdate2), body(kGeneralUpdate2.field, statement, seals_.of(seal)),
      [this, from, client = self_.watch(), mirror, done = std::move(done)](const HttpReply& reply) {
        if (from.expired() || client.expired()) return;
        const bool ok = reply.transportOk && isSuccess(reply.status);
        if (mirror) state_.sharedStatus = sharedSlotText(reply);
        // The reply text is passed on only for a success; a failure gives an empty string.
        if (done) done(ok, ok ? unwrapReply(reply.body) : "");
      });
}

HttpHeaders WebService::withToken(HttpHeaders base) const {
  if (!token_.value().empty()) base.emplace_back("Authorization", "Bearer " + token_.value());
  return base;
}

// Does nothing without a token. An empty userId skips the sign-out call, but the token is still
// dropped.
void WebService::endSession(const std::string& userId) {
  if (token_.value().empty()) return;
  // Must come before the drop, because post reads the token to authorize this very request.
  if (!userId.empty()) send(Method::signOut, userId);
  token_.drop();
}

// Takes no sender, so it is sent whatever screen is shown, and a failure goes unnoticed by the
// caller.
void WebService::updateAndForget(const std::string& statement, Seal seal) {
  post(urls_.url(kGeneralUpdate1), body(kGeneralUpdate1.field, statement, seals_.of(seal)),
       [](const HttpReply&) {});
}

void WebService::send(Method method, const std::string& value) {
  const CallSetup& setup = callSetup(method);
  post(urls_.url(setup), body(setup.field, value, seals_.of(*setup.seal)), [](const HttpReply&) {});
}

namespace {

// A plain file name: no folder parts, nothing hidden, nothing that a URL or a path could
// read as structure.
bool safeFileName(const std::string& name) {
  // The leading dot test also refuses hidden names: "a b.jpg" passes, while ".a", "a/b" and
  // "a%2Fb" do not.
  if (name.empty() || name == "." || name == ".." || name[0] == '.') return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0' || c == '?' || c == '#' || c == '%') return false;
  }
  return true;
}

}  // namespace

// done receives true for success. An empty folder puts the file directly into the temporary
// folder; otherwise both names must pass the same check, as they are joined into one path.
void WebService::download(const Sender& from, MediaBase base, const std::string& fileName,
                          std::function<void(bool)> done, const std::string& folder) {
  std::string dest;
  if (safeFileName(fileName) && (folder.empty() || safeFileName(folder))) {
    if (!folder.empty()) files_.makeDirectory(Folder::Temporary, folder);
    dest = files_.path(Folder::Temporary, folder.empty() ? fileName : folder + "/" + fileName);
  }
  if (dest.empty()) {
    // A refused name is reported through a zero-delay timer instead of a direct call, so the
    // caller gets its answer by callback as for a real download.
    startWatchedTimer(clock_, from.watch, 0, [from, done = std::move(done)] {
      if (!from.expired() && done) done(false);
    });
    return;
  }
  // The name is a plain file name, but may hold spaces or bytes a URL reads as structure.
  // The token lets the media hosts serve a conversation's photos and voice notes to its
  // members only.
  http_.download(urls_.base(base) + "/" + percentEncode(fileName), withToken({}), dest,
                 [from, done = std::move(done)](bool ok) {
                   if (!from.expired() && done) done(ok);
                 });
}

// The flag given to phase means error, the opposite of download's done: a bad name or a missing
// file is reported as Ended with true.
void WebService::upload(const Sender& from, UploadScript script, const std::string& fileName,
                        const std::string& contentType,
                        std::function<void(UploadPhase, bool)> phase) {
  std::string path = safeFileName(fileName) ? files_.path(Folder::Temporary, fileName) : "";
  if (path.empty() || !files_.exists(Folder::Temporary, fileName)) {
    startWatchedTimer(clock_, from.watch, 0, [from, phase = std::move(phase)] {
      if (!from.expired() && phase) phase(UploadPhase::Ended, true);
    });
    return;
  }
  http_.upload(urls_.script(script), path, withToken({{"filename", fileName}}), contentType, 60000,
               [from, phase = std::move(phase)](UploadPhase p, bool error) {
                 if (!from.expired() && phase) phase(p, error);
               });
}

}  // namespace velk
