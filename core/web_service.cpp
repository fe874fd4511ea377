#include "core/web_service.h"

#include "core/codec.h"
#include "core/settings.h"
#include "core/state.h"

namespace velk {

Endpoints Endpoints::fromSettings(const Settings& s) {
  Endpoints e;
  const std::string base = s.service("mainURL1");
  e.selectWS = base + "GeneralSQL";
  e.selectWS2 = base + "GeneralSQLSearch";
  e.UpdateWS = base + "generalUpdate1";
  e.UpdateWS2 = base + "generalUpdate2";
  e.UpdateWS3 = base + "generalUpdate3";
  e.selectLogin2 = base + "getLoginData2";
  e.insertMsg = base + "insertMsg";
  e.favUnFav = base + "favUnFav";
  e.getUserProfile = base + "getUserProfile";
  e.getUserProfile2 = base + "getUserProfile2";
  e.blockUserByUser = base + "blockUserByUser";
  e.reportUserSpam = base + "reportUserSpam";
  e.getLookupVals = base + "getLookupVals";
  e.getLookupVals2 = base + "getLookupVals2";
  e.signOut = base + "signOut";
  e.mainURL2 = s.service("mainURL2");
  e.mainURL3 = s.service("mainURL3");
  e.mainURL4 = s.service("mainURL4");
  e.mainURL5 = s.service("mainURL5");
  e.phpURL = s.service("phpURL");
  e.phpURL2 = s.service("phpURL2");
  e.phpURL3 = s.service("phpURL3");
  return e;
}

Seals Seals::fromSettings(const Settings& s) {
  Seals k;
  k.sealService = s.seal("sealService");
  k.sealUpdate = s.seal("sealUpdate");
  k.sealUpdate2 = s.seal("sealUpdate2");
  k.sealLogin = s.seal("sealLogin");
  k.sealSelectGlobal = s.seal("sealSelectGlobal");
  k.sealSelectCaptions = s.seal("sealSelectCaptions");
  k.sealSelectUser = s.seal("sealSelectUser");
  k.sealSelectMsg = s.seal("sealSelectMsg");
  k.sealUpdateMsg = s.seal("sealUpdateMsg");
  return k;
}

// One request in flight, shared by its reply handler and its poll timer; freed when neither
// holds it any more.
struct WebService::Pending {
  Watch watch;
  bool isStatus = false;
  DataRequest data;
  StatusRequest status;
  bool emptyReply = false;  // the last reply had an empty body (see DataRequest::emptyBodyFails)

  const std::string& screen() const { return isStatus ? status.screen : data.screen; }
  ReplySlot& slot() { return isStatus ? status.slot : data.slot; }
  bool alive() const { return !watch.expired(); }
};

WebService::WebService(Clock& clock, Http& http, Files& files, const Settings& settings,
                       const AppState& state)
    : clock_(clock),
      http_(http),
      files_(files),
      state_(state),
      urls_(Endpoints::fromSettings(settings)),
      seals_(Seals::fromSettings(settings)),
      token_(files) {}

const HttpHeaders& WebService::headers() {
  static const HttpHeaders h = {{"accept", "application/json"},
                                {"Content-Type", "application/x-www-form-urlencoded"},
                                {"Accept-Language", "en-US"},
                                {"User-Agent", "zzzz"}};
  return h;
}

HttpHeaders WebService::withToken(HttpHeaders base) const {
  if (!token_.value().empty()) base.emplace_back("Authorization", "Bearer " + token_.value());
  return base;
}

void WebService::endSession(const std::string& userId) {
  if (token_.value().empty()) return;
  if (!userId.empty()) fireAndForget(urls_.signOut, "U1", userId, seals_.sealLogin);
  token_.drop();
}

std::string WebService::body(std::string_view field, std::string_view value,
                             std::string_view seal) {
  std::string b;
  b.reserve(field.size() + value.size() + seal.size() + 1);
  b.append(field).append("=").append(value).append(seal);
  return b;
}

std::string WebService::unwrapReply(std::string_view reply) {
  std::string out = replaceAll(reply, "\"[", "[");
  out = replaceAll(out, "\\\"", "\"");
  return replaceAll(out, "]\"", "]");
}

void WebService::later(std::int64_t ms, std::function<void()> fn) {
  startWatchedTimer(clock_, self_.watch(), ms, std::move(fn));
}

bool WebService::onScreen(const std::string& screen) const {
  return screen.empty() || state_.sceneName == screen;
}

void WebService::data(Watch watch, DataRequest request) {
  auto pending = std::make_shared<Pending>();
  pending->watch = std::move(watch);
  pending->data = std::move(request);
  send(pending);
}

void WebService::status(Watch watch, StatusRequest request) {
  auto pending = std::make_shared<Pending>();
  pending->watch = std::move(watch);
  pending->isStatus = true;
  pending->status = std::move(request);
  // A shared status slot may still hold an earlier request's "ok" that no poll consumed (the
  // reactivation has no poll); left there it would pass for this request's success.
  pending->status.slot.clear();
  send(pending);
}

void WebService::send(const std::shared_ptr<Pending>& pending) {
  if (!pending->alive() || !onScreen(pending->screen())) return;
  const bool isStatus = pending->isStatus;
  const std::string& url = isStatus ? pending->status.url : pending->data.url;
  std::string b = isStatus
                      ? body(pending->status.field, pending->status.value, pending->status.seal)
                      : body(pending->data.field, pending->data.value, pending->data.seal);
  ReplySlot slot = pending->slot();
  Watch watch = pending->watch;
  pending->emptyReply = false;
  std::weak_ptr<Pending> weak = pending;
  http_.post(url, withToken(headers()), b,
             [slot, watch, isStatus, weak](const HttpReply& reply) mutable {
               if (watch.expired()) return;
               if (!reply.transportOk) {
                 slot.text() = kNoInternet;
               } else if (isStatus) {
                 slot.text() = "ok";
               } else {
                 // An empty body leaves the slot empty, so the poll keeps waiting.
                 slot.text() = unwrapReply(reply.body);
                 if (slot.empty())
                   if (auto p = weak.lock()) p->emptyReply = true;
               }
             });
  later(state_.timerTimeWS, [this, pending] { poll(pending); });
}

void WebService::poll(const std::shared_ptr<Pending>& pending) {
  if (!pending->alive() || !onScreen(pending->screen())) return;
  ReplySlot& slot = pending->slot();
  if (slot.empty() && pending->emptyReply && !pending->isStatus && pending->data.emptyBodyFails) {
    pending->emptyReply = false;
    if (pending->data.onFailed) pending->data.onFailed();
    return;
  }
  if (slot.empty()) {
    later(state_.timerTimeWS, [this, pending] { poll(pending); });
    return;
  }
  if (pending->isStatus) {
    if (slot.text() == kNoInternet) {
      slot.clear();
      send(pending);
    } else if (slot.text() == "ok") {
      slot.clear();
      if (pending->status.onOk) pending->status.onOk();
    } else {
      later(state_.timerTimeWS, [this, pending] { poll(pending); });
    }
    return;
  }
  DataRequest& request = pending->data;
  if (slot.text() == kNoInternet) {
    slot.clear();
    if (request.onNoConnection) request.onNoConnection();
    if (!pending->alive()) return;  // the handler may have left the screen
    switch (request.retry) {
      case Retry::AtOnce:
        send(pending);
        break;
      case Retry::After5s:
        later(5000, [this, pending] { send(pending); });
        break;
      case Retry::After10s:
        later(10000, [this, pending] { send(pending); });
        break;
      case Retry::ByCaller:
        break;
    }
    return;
  }
  std::string text = std::move(slot.text());
  slot.clear();
  auto rows = parseRows(text);
  if (!rows) {
    if (request.onFailed) request.onFailed();
  } else if (request.onRowsAndText) {
    request.onRowsAndText(*rows, text);
  } else if (request.onRows) {
    request.onRows(*rows);
  }
}

void WebService::statusOnce(Watch watch, StatusRequest request, std::function<void(bool)> done) {
  statusOnce(std::move(watch), std::move(request),
             [done = std::move(done)](bool ok, const std::string&) {
               if (done) done(ok);
             });
}

void WebService::statusOnce(Watch watch, StatusRequest request,
                            std::function<void(bool, const std::string&)> done) {
  if (watch.expired() || !onScreen(request.screen)) return;
  ReplySlot slot = request.slot;
  http_.post(request.url, withToken(headers()), body(request.field, request.value, request.seal),
             [slot, watch, done = std::move(done)](const HttpReply& reply) mutable {
               if (watch.expired()) return;
               slot.text() = reply.transportOk ? "ok" : kNoInternet;
               if (done) done(reply.transportOk, reply.transportOk ? unwrapReply(reply.body) : "");
             });
}

void WebService::fireAndForget(const std::string& url, std::string_view field,
                               std::string_view value, std::string_view seal) {
  http_.post(url, withToken(headers()), body(field, value, seal), [](const HttpReply&) {});
}

namespace {

// A plain file name: no folder parts, nothing hidden, nothing that a URL or a path could
// read as structure.
bool safeFileName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name[0] == '.') return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0' || c == '?' || c == '#' || c == '%') return false;
  }
  return true;
}

}  // namespace

void WebService::download(Watch watch, const std::string& base, const std::string& fileName,
                          std::function<void(bool)> done) {
  std::string dest = safeFileName(fileName) ? files_.path(Folder::Temporary, fileName) : "";
  if (dest.empty()) {
    startWatchedTimer(clock_, watch, 0, [done = std::move(done)] {
      if (done) done(false);
    });
    return;
  }
  http_.download(base + "/" + fileName, dest, [watch, done = std::move(done)](bool ok) {
    if (!watch.expired() && done) done(ok);
  });
}

void WebService::upload(Watch watch, const std::string& script, const std::string& fileName,
                        const std::string& contentType,
                        std::function<void(UploadPhase, bool)> phase) {
  std::string path = safeFileName(fileName) ? files_.path(Folder::Temporary, fileName) : "";
  if (path.empty() || !files_.exists(Folder::Temporary, fileName)) {
    startWatchedTimer(clock_, watch, 0, [phase = std::move(phase)] {
      if (phase) phase(UploadPhase::Ended, true);
    });
    return;
  }
  http_.upload(script, path, withToken({{"filename", fileName}}), contentType, 60000,
               [watch, phase = std::move(phase)](UploadPhase p, bool error) {
                 if (!watch.expired() && phase) phase(p, error);
               });
}

}  // namespace velk
