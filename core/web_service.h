#pragma once
// The web-service client that every screen uses: data requests with their poll, status
// requests, fire-and-forget requests, downloads into the temporary folder and uploads.
//
// How a screen uses it (Screen and AppWork offer these calls without the Sender argument; the
// screen's own name and liveness go with them):
//
//   select(statements::blockedCheck(id, device), Seal::SelectUser,
//          [this](const Json& rows) { onBlockedRows(rows); },  // rows: a JSON array
//          [this] { signInWithDevice(); });                    // did not decode
//   call(Method::getUserProfile, value, onRows, onFailed, {.retry = Retry::AtOnce});
//   update(statement, Seal::Update, [this] { saved(); },       // status: any reply is "ok"
//          {.onNoConnection = [this] { showNoConnection(); }, .mirrorInStatusSlot = true});
//   updateAndForget(statement, Seal::Update);                  // fire-and-forget
//   send(Method::favUnFav, value);                             // fire-and-forget
//   select(statement, Seal::SelectUser, onRows, onFailed, {.retry = Retry::After10s});
//   select(statement, Seal::SelectCaptions, {}, onFailed,
//          {.onRowsAndText = [this](const Json& rows, const std::string& text) { ... }});
//   download(MediaBase::memberPhotos, "client_9.jpg", [this](bool ok) { ... });
//   upload(UploadScript::memberPhotos, fileName, "image/jpeg",
//          [this](UploadPhase phase, bool error) { ... });
//
// Work that must outlive its screen (a poll that goes on after the screen closes, the push-id
// wait) goes through ctx.work (AppWork): ctx_.work.update2(...), ctx_.work.later(ms, fn). Its
// callbacks outlive the screen, so they capture no screen pointer. A screen that must close and
// open nothing (the account deletion) calls close(), safe from inside its own handlers.
//
// Every request has its own reply slot inside the client; a reply is never taken by another
// request's poll. Polls run every `pollIntervalMs` ms (500). Outcomes are values: a body that reads
// "no internet" or "ok" is a reply like any other.
//
// Every callback runs on the event thread and only while the sender's Watch is alive, so a
// screen that is destroyed meanwhile is never called back. When the sender names a screen, its
// sending and its polls also stop once `currentScreen` differs from that name.
#include <functional>
#include <string>
#include <string_view>

#include "core/lifetime.h"
#include "core/session_token.h"
#include "core/wire/calls.h"
#include "core/wire/rows.h"
#include "platform/api/clock.h"
#include "platform/api/files.h"
#include "platform/api/http.h"

namespace velk {

class Settings;
struct AppState;

// What a data request does when its poll finds that the transfer failed.
enum class Retry {
  AtOnce,    // send the same body again at once
  After5s,   // send it again after 5000 ms
  After10s,  // send it again after 10000 ms
  ByCaller,  // send nothing; onNoConnection decides
};

using OnRows = std::function<void(const Json& rows)>;
using OnRowsAndText = std::function<void(const Json& rows, const std::string& text)>;
using OnEvent = std::function<void()>;

struct RequestOptions {
  Retry retry = Retry::AtOnce;  // data requests; status requests always retry at once
  // Each time a failed transfer is consumed, before the retry; for status requests also each
  // time the service answered with a server error (5xx), which is tried again after 5 s.
  OnEvent onNoConnection;
  // Status requests: the service answered with an error status other than 5xx (it refused the
  // statement), so the change is not saved and not sent again. onOk does not run; the caller
  // puts its screen back as it was. The client's refusal handler runs after it.
  OnEvent onRefused;
  // Instead of onRows, for callers that keep the unwrapped reply text (caches).
  OnRowsAndText onRowsAndText;
  // A reply with an empty body normally leaves the poll waiting until the screen is left. A
  // request that no screen change ends (the unread counter) would wait for the whole run; with
  // this set, an empty body counts as a reply that does not decode.
  bool emptyBodyFails = false;
  // Status requests of the screens that share the slot `sharedStatus`: its text shows this
  // request's outcome ("ok", "no internet", "" once consumed). The poll itself always reads the
  // request's own outcome, so two such requests at once both finish.
  bool mirrorInStatusSlot = false;
  // Data requests: only the reply's first rows are decoded and handed on (onRowsAndText gets
  // the text of those rows alone), so that a reply of any length costs no more than a screen
  // shows. 0: every row.
  std::size_t maxRows = 0;
};

// Who sends: the owner's liveness, and the screen whose departure ends the request ("" for
// none). A request for one thing awaited at a time (AwaitedRequests) also holds that thing's
// ticket: once it is stale, the request ends as if its owner had gone.
struct Sender {
  Watch watch;
  std::string screen;
  Watch ticket;
  bool ticketed = false;

  bool expired() const { return watch.expired() || (ticketed && ticket.expired()); }
};

class WebService {
 public:
  // All references are borrowed for the life of the client; `state` supplies currentScreen and
  // the poll period pollIntervalMs, and holds `sharedStatus`.
  WebService(Clock& clock, Http& http, Files& files, const Settings& settings, AppState& state);

  const Endpoints& urls() const { return urls_; }
  // Runs whenever the service refuses a status request (after its own onRefused): the app
  // tells the member there that the change was not saved. Replaces an earlier handler.
  void setOnRefused(OnEvent handler) { onRefused_ = std::move(handler); }
  const Seals& seals() const { return seals_; }

  // The four headers of every web-service POST.
  static const HttpHeaders& headers();
  // What every web-service POST and upload carries: `base` (the four headers, or an upload's
  // own) and, while the member holds a sign-in token, "Authorization: Bearer <token>".
  HttpHeaders withToken(HttpHeaders base) const;

  // The member's sign-in token; the login screen stores the one the sign-in and the
  // reactivation replies bring (read by core/wire/records.h).
  SessionToken& token() { return token_; }
  // For signing out and after deleting the account: tells the service to revoke the token
  // (signOut, fire-and-forget, sent with the token) and drops it from the device at once, so
  // that later requests go without it. Without a token nothing is sent. userId is the
  // member's id; call it before the signed-in state is emptied.
  void endSession(const std::string& userId);
  // field, "=", value, seal: nothing is percent-encoded.
  static std::string body(std::string_view field, std::string_view value, std::string_view seal);
  // The three replacements that unwrap a reply delivered as a JSON string: "\"[" -> "[",
  // "\\\"" -> "\"", "]\"" -> "]", in this order.
  static std::string unwrapReply(std::string_view reply);

  // Data requests (request-and-poll): onRows gets a JSON array (possibly empty), onFailed runs
  // when the reply does not decode as one. A select goes to GeneralSQL as QueryValueS1.
  void select(const Sender& from, const std::string& statement, Seal seal, OnRows onRows,
              OnEvent onFailed = {}, RequestOptions options = {});
  // A named method that answers with rows; field and seal come from the table of calls.
  void call(const Sender& from, Method method, const std::string& value, OnRows onRows,
            OnEvent onFailed = {}, RequestOptions options = {});

  // Status requests with their poll: a reply with a success status (2xx) runs onOk, its body
  // unread; a failed transfer sends the same body again at once and a server error (5xx) after
  // 5 s (both after options.onNoConnection); any other status ends the request with
  // options.onRefused and the refusal handler. update() goes to generalUpdate1, update2() to
  // generalUpdate2, both as QueryValueU.
  void update(const Sender& from, const std::string& statement, Seal seal, OnEvent onOk,
              RequestOptions options = {});
  void update2(const Sender& from, const std::string& statement, Seal seal, OnEvent onOk,
               RequestOptions options = {});
  // A status request to generalUpdate2 without a poll: `done` gets true on a reply with a
  // success status and false on a failed transfer or an error status, at once; nothing is
  // retried. With options.mirrorInStatusSlot the outcome stays
  // in `sharedStatus` ("ok" or "no internet").
  void updateOnce(const Sender& from, const std::string& statement, Seal seal,
                  std::function<void(bool ok)> done, const RequestOptions& options = {});
  // The same, handing the unwrapped reply body ("" after a failed transfer) to `done`.
  void updateOnceWithReply(const Sender& from, const std::string& statement, Seal seal,
                           std::function<void(bool ok, const std::string& body)> done,
                           const RequestOptions& options = {});

  // Fire-and-forget: sent once, the outcome is ignored, nothing is retried.
  void updateAndForget(const std::string& statement, Seal seal);  // generalUpdate1
  void send(Method method, const std::string& value);

  // GETs base + "/" + fileName into the temporary folder under that name (inside its
  // sub-folder `folder` when given, which is made when missing). `done(ok)` runs later; a file
  // name that is not a plain safe name is refused with ok=false, nothing sent.
  void download(const Sender& from, MediaBase base, const std::string& fileName,
                std::function<void(bool ok)> done, const std::string& folder = "");
  // POSTs the bytes of a temporary-folder file to an upload script with the header `filename`,
  // the content type and a 60 s time-out; `phase` gets Began, Progress..., Ended + error flag.
  // A missing or unsafe file reports Ended with error=true, later.
  void upload(const Sender& from, UploadScript script, const std::string& fileName,
              const std::string& contentType, std::function<void(UploadPhase, bool error)> phase);

 private:
  struct Pending;
  void start(const Sender& from, const CallSetup& call, const std::string& value, Seal seal,
             bool status, OnRows onRows, OnEvent onFailed, OnEvent onOk, RequestOptions options);
  void post(const std::string& url, const std::string& body,
            std::function<void(const HttpReply&)> done);
  void sendAttempt(const std::shared_ptr<Pending>& pending);
  void poll(const std::shared_ptr<Pending>& pending);
  void pollStatus(const std::shared_ptr<Pending>& pending);
  void pollData(const std::shared_ptr<Pending>& pending);
  bool onScreen(const std::string& screen) const;
  // A timer that does nothing once this client is gone.
  void later(std::int64_t ms, std::function<void()> fn);

  Clock& clock_;
  Http& http_;
  Files& files_;
  AppState& state_;
  Endpoints urls_;
  Seals seals_;
  SessionToken token_;
  OnEvent onRefused_;
  Lifetime self_;
};

}  // namespace velk
