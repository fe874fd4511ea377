#pragma once
// The web-service client that every screen uses: data requests with their poll, status
// requests, fire-and-forget requests, downloads into the temporary folder and uploads.
//
// Every callback runs on the event thread and only while the caller's Watch is alive, so a
// screen that is destroyed meanwhile is never called back. When a request names a screen, its
// sending and its polls also stop once `sceneName` differs from that name.
#include <functional>
#include <string>
#include <string_view>

#include "core/lifetime.h"
#include "core/rows.h"
#include "core/session_token.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/http.h"

namespace velk {

class Settings;
struct AppState;

// The method URLs (`mainURL1` followed by the method name) and the media bases.
struct Endpoints {
  std::string selectWS, selectWS2, UpdateWS, UpdateWS2, UpdateWS3, selectLogin2, insertMsg,
      favUnFav, getUserProfile, getUserProfile2, blockUserByUser, reportUserSpam, getLookupVals,
      getLookupVals2, signOut;
  std::string mainURL2, mainURL3, mainURL4, mainURL5, phpURL, phpURL2, phpURL3;

  static Endpoints fromSettings(const Settings& settings);
};

// The eleven-character trailers of request bodies.
struct Seals {
  std::string sealService, sealUpdate, sealUpdate2, sealLogin, sealSelectGlobal, sealSelectCaptions,
      sealSelectUser, sealSelectMsg, sealUpdateMsg;

  static Seals fromSettings(const Settings& settings);
};

// What a data request does when its poll finds the no-connection marker.
enum class Retry {
  AtOnce,    // send the same body again at once
  After5s,   // send it again after 5000 ms
  After10s,  // send it again after 10000 ms
  ByCaller,  // send nothing; onNoConnection decides
};

struct DataRequest {
  std::string url;
  std::string field;
  std::string value;
  std::string seal;
  ReplySlot slot;  // the caller's slot; copies share it
  Retry retry = Retry::AtOnce;
  std::string screen;                            // "" for no screen test
  std::function<void()> onNoConnection;          // each time the marker is consumed, before a retry
  std::function<void(const Json& rows)> onRows;  // a JSON array (possibly empty)
  // Instead of onRows, for callers that keep the unwrapped reply text (caches).
  std::function<void(const Json& rows, const std::string& text)> onRowsAndText;
  std::function<void()> onFailed;  // the reply did not decode as a JSON array
  // A reply with an empty body normally leaves the slot empty and the poll waiting until the
  // screen is left. A request that no screen change ends (the unread counter) would wait for
  // the whole run; with this set, an empty body counts as a reply that does not decode.
  bool emptyBodyFails = false;
};

struct StatusRequest {
  std::string url;
  std::string field;
  std::string value;
  std::string seal;
  ReplySlot slot;
  std::string screen;
  // With a poll (the usual case): "ok" runs onOk; "no internet" sends again at once.
  std::function<void()> onOk;
};

class WebService {
 public:
  // All references are borrowed for the life of the client; `state` supplies sceneName and
  // the poll period timerTimeWS.
  WebService(Clock& clock, Http& http, Files& files, const Settings& settings,
             const AppState& state);

  const Endpoints& urls() const { return urls_; }
  const Seals& seals() const { return seals_; }

  // The four headers of every web-service POST.
  static const HttpHeaders& headers();
  // What every web-service POST and upload carries: `base` (the four headers, or an upload's
  // own) and, while the member holds a sign-in token, "Authorization: Bearer <token>".
  HttpHeaders withToken(HttpHeaders base) const;

  // The member's sign-in token (the login screen stores the one a reply brings).
  SessionToken& token() { return token_; }
  // Signing out (and after deleting the account): tells the service to revoke the token, in a
  // fire-and-forget request that carries it, and drops it from the device at once. Without a
  // token nothing is sent.
  void endSession(const std::string& userId);
  // field, "=", value, seal: nothing is percent-encoded.
  static std::string body(std::string_view field, std::string_view value, std::string_view seal);
  // The three replacements that unwrap a reply delivered as a JSON string: "\"[" -> "[",
  // "\\\"" -> "\"", "]\"" -> "]", in this order.
  static std::string unwrapReply(std::string_view reply);

  // Request-and-poll. See DataRequest for the outcomes.
  void data(Watch watch, DataRequest request);
  // Status request with its poll. The slot is cleared first, so that only this request's own
  // outcome can end the poll.
  void status(Watch watch, StatusRequest request);
  // Status request without a poll: the handler gets true on any reply ("ok" in the slot) and
  // false on a failed transfer ("no internet" in the slot); nothing is retried.
  void statusOnce(Watch watch, StatusRequest request, std::function<void(bool ok)> done);
  // The same, handing the reply's body (unwrapped, "" after a failed transfer) to the handler.
  void statusOnce(Watch watch, StatusRequest request,
                  std::function<void(bool ok, const std::string& body)> done);
  // Sent once; the outcome is ignored.
  void fireAndForget(const std::string& url, std::string_view field, std::string_view value,
                     std::string_view seal);
  // GETs base + "/" + fileName into the temporary folder under that name. `done(ok)` runs
  // later; a file name that is not a plain safe name is refused with ok=false, nothing sent.
  void download(Watch watch, const std::string& base, const std::string& fileName,
                std::function<void(bool ok)> done);
  // The same, handing the caller's context (a row index, a position, a file name ...) back to
  // the completion together with the outcome.
  template <class Context>
  void download(Watch watch, const std::string& base, const std::string& fileName, Context context,
                std::function<void(const Context&, bool ok)> done) {
    download(std::move(watch), base, fileName,
             [context = std::move(context), done = std::move(done)](bool ok) {
               if (done) done(context, ok);
             });
  }
  // POSTs the bytes of a temporary-folder file to an upload script with the header `filename`,
  // the content type and a 60 s time-out; `phase` gets Began, Progress..., Ended + error flag.
  // A missing or unsafe file reports Ended with error=true, later.
  void upload(Watch watch, const std::string& script, const std::string& fileName,
              const std::string& contentType, std::function<void(UploadPhase, bool error)> phase);

 private:
  struct Pending;
  void send(const std::shared_ptr<Pending>& pending);
  void poll(const std::shared_ptr<Pending>& pending);
  bool onScreen(const std::string& screen) const;
  // A timer that does nothing once this client is gone.
  void later(std::int64_t ms, std::function<void()> fn);

  Clock& clock_;
  Http& http_;
  Files& files_;
  const AppState& state_;
  Endpoints urls_;
  Seals seals_;
  SessionToken token_;
  Lifetime self_;
};

}  // namespace velk
