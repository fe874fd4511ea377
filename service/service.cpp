#include "service/service.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "service/auth/sign_in_tokens.h"
#include "service/auth/upload_owners.h"
#include "service/demo_sink.h"
#include "service/http/address_ranges.h"
#include "service/http/http_server.h"
#include "service/http/request_limits.h"
#include "service/http/web_app.h"
#include "service/media/media_access.h"
#include "service/members/position_index.h"
#include "service/metrics/metrics.h"
#include "service/sql/schema.h"
#include "service/sql/tokenizer.h"
#include "service/store/schema_upgrades.h"
#include "service/text_util.h"
#include "service/unread_counts.h"
#include "service/web_service.h"

namespace velk::service {
namespace fs = std::filesystem;
namespace http = boost::beast::http;

namespace {

// The largest web-service body that can be accepted: a statement at its longest, with the
// field name, "=" and the seal. Anything longer is refused before it is read.
constexpr std::size_t kWebBodyLimit = sql::kMaxStatementBytes + 256;
constexpr long long kDefaultUploadLimit = 10LL << 20;
// A member's stored uploads: some hundreds of photos and voice notes.
constexpr long long kDefaultUploadQuota = 200LL << 20;
// Misses of an address on the media hosts: a member list of photo-less members at once, then
// two a second.
constexpr long long kDefaultMissBurst = 120, kDefaultMissesPerSecond = 2;

// Who may read GET /metrics by default: this machine only.
constexpr const char* kDefaultMetricsFrom = "127.0.0.0/8, ::1";

// The label of what a request asked for (the web service names its own methods).
Handled named(Handled h, std::string_view name) {
  h.name = name;
  return h;
}

const char* const kSealNames[] = {"sealService",    "sealUpdate",       "sealUpdate2",
                                  "sealLogin",      "sealSelectGlobal", "sealSelectCaptions",
                                  "sealSelectUser", "sealSelectMsg",    "sealUpdateMsg"};

struct Route {
  enum Kind { Web, Get, Post } kind;
  char host;           // 'W' for the web service
  std::string folder;  // "upload" or "anns" for media
  std::string path;    // the setting's path part, e.g. "/upload" or "/upload.php/"
};

// The settings that place each endpoint: role, setting name, kind, folder.
struct Placement {
  char role;
  const char* setting;
  Route::Kind kind;
  const char* folder;
};
const Placement kPlacements[] = {
    {'W', "mainURL1", Route::Web, ""},       {'A', "mainURL2", Route::Get, "upload"},
    {'A', "mainURL5", Route::Get, "anns"},   {'A', "phpURL", Route::Post, "upload"},
    {'B', "mainURL3", Route::Get, "upload"}, {'B', "phpURL2", Route::Post, "upload"},
    {'C', "mainURL4", Route::Get, "upload"}, {'C', "phpURL3", Route::Post, "upload"},
};

std::string stripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::size_t bodyLimitOf(const Route& r, std::size_t mediaLimit) {
  switch (r.kind) {
    case Route::Web:
      return kWebBodyLimit;
    case Route::Post:
      return mediaLimit;
    case Route::Get:
      break;
  }
  return 0;  // downloads carry no body
}

// The limit of the route a target goes to, found as route() finds it; a target of no route
// gets none of the room (it is answered 404).
std::size_t bodyLimitFor(const std::vector<Route>& routes, std::string_view fullTarget,
                         std::size_t mediaLimit) {
  const std::string target(fullTarget.substr(0, fullTarget.find('?')));
  for (const auto& r : routes) {
    if (r.kind == Route::Web && target.rfind(r.path, 0) == 0) return kWebBodyLimit;
    if (r.kind == Route::Post && stripSlash(target) == stripSlash(r.path)) return mediaLimit;
  }
  return 0;
}

metrics::Counter& mediaMisses = metrics::counter(
    "velk_media_misses_total", "Downloads answered 401, 403 or 404 (what the throttle counts)");

auto& uploadedBytes = metrics::counters("velk_uploaded_bytes_total",
                                        "Bytes of uploads stored, by media host", {"host"});
auto& uploads = metrics::counters("velk_uploads_total", "Uploads stored, by media host", {"host"});

void countUpload(char host, std::size_t bytes) {
  const std::string_view label(&host, 1);
  uploadedBytes.with({label}).add(bytes);
  uploads.with({label}).add();
}

// [server] serve: the roles of this process ('W' for "web", 'A', 'B', 'C'), from names
// separated by spaces or commas.
std::string servedRoles(const std::string& setting) {
  std::string roles;
  for (auto part : splitAll(setting, " ")) {
    for (auto name : splitAll(part, ",")) {
      if (name.empty()) continue;
      const char role = name == "web" ? 'W' : name.size() == 1 ? name[0] : '?';
      if (std::string("WABC").find(role) == std::string::npos)
        throw std::runtime_error("[server] serve names web, A, B or C, not " + std::string(name));
      roles += role;
    }
  }
  if (roles.empty()) throw std::runtime_error("[server] serve names no role");
  return roles;
}

}  // namespace

struct Service::Impl {
  ServiceConfig config;
  std::unique_ptr<Store> store;
  std::unique_ptr<Notifications> notifications;
  std::unique_ptr<MediaStore> media;
  std::unique_ptr<WebService> web;
  std::unique_ptr<UnreadChangeLog> unreadLog;
  std::unique_ptr<MissThrottle> misses;
  std::unique_ptr<RequestLimits> limits;
  std::vector<std::string> trustedProxies;
  long long uploadQuota = kDefaultUploadQuota;
  std::unique_ptr<HttpServer> server;
  std::map<char, unsigned short> ports;
  std::unique_ptr<WebApp> app;
  std::unique_ptr<CrossOrigin> crossOrigin;
  std::atomic<bool> draining{false};
  AddressRanges metricsFrom;
  // A process of media hosts only ([server] serve) has its metrics on the hosts' ports.
  bool servesWeb = true;
  long long drainSeconds = 10;
  // How long a stop keeps accepting while /healthz answers 503, so that a load balancer's
  // health check takes the process out before its port closes.
  long long drainNoticeMillis = 0;

  // For a load balancer: 200 only while the store answers and the service is not stopping.
  Handled health() {
    if (draining.load()) return textReply(503, "draining\n", "health: draining");
    try {
      store->exec("SELECT 1 AS \"x\"", {});
    } catch (const std::exception&) {
      return textReply(503, "store not answering\n", "health: store not answering");
    }
    return textReply(200, "ok\n", "health: ok");
  }

  // Every request: the cross-origin rules around the routes.
  Handled route(const std::vector<Route>& routes, const HttpRequest& req, ConnectionSlot& slot) {
    if (auto answer = crossOrigin->preflight(req)) return std::move(*answer);
    Handled h = routeTo(routes, req, slot);
    // The prepared bytes carry no cross-origin fields.
    if (h.prepared && req.find(http::field::origin) != req.end()) {
      h.response = h.prepared->response;
      h.prepared.reset();
    }
    crossOrigin->decorate(req, h.response);
    return h;
  }

  Handled routeTo(const std::vector<Route>& routes, const HttpRequest& req, ConnectionSlot& slot) {
    std::string target(req.target());
    if (const auto q = target.find('?'); q != std::string::npos) target.resize(q);
    // The browser app lives on the web service's port.
    const bool webPort = routes.front().host == 'W';
    if (WebApp::owns(target) && webPort) return named(app->serve(req, target), "app");
    // On every port: a load balancer checks each web service and media host process.
    if (target == "/healthz") return named(health(), "healthz");
    if (target == "/metrics" && (webPort || !servesWeb))
      return named(metricsText(req, slot), "metrics");
    for (const auto& r : routes) {
      if (r.kind == Route::Web && target.rfind(r.path, 0) == 0) {
        if (req.method() != http::verb::post)
          return textReply(405, "POST only\n", "refused: not a POST");
        return web->handle(std::string_view(target).substr(r.path.size()), req.body(),
                           authOf(req, slot));
      }
      if (r.kind == Route::Post && stripSlash(target) == stripSlash(r.path)) {
        if (req.method() != http::verb::post)
          return textReply(405, "POST only\n", "refused: not a POST");
        return named(upload(r.host, req, slot), "upload");
      }
    }
    for (const auto& r : routes) {
      const std::string prefix = stripSlash(r.path) + "/";
      if (r.kind == Route::Get && target.rfind(prefix, 0) == 0) {
        if (req.method() != http::verb::get && req.method() != http::verb::head)
          return textReply(405, "GET only\n", "refused: not a GET");
        return named(download(r.host, r.folder, target.substr(prefix.size()), req, slot),
                     "download");
      }
    }
    return textReply(404, "not found\n", "refused: no such path");
  }

  // The process's metrics, for the addresses of [server] metricsFrom only (behind a trusted
  // proxy, the client it names): they tell how busy the service is and how it is refused.
  Handled metricsText(const HttpRequest& req, const ConnectionSlot& slot) const {
    if (!metricsFrom.contains(clientAddress(req, slot)))
      return textReply(403, "metrics are not served to this address\n",
                       "refused: metrics from elsewhere");
    if (req.method() != http::verb::get && req.method() != http::verb::head)
      return textReply(405, "GET only\n", "refused: not a GET");
    return textReply(200, metrics::render(), "metrics", std::string(metrics::kContentType));
  }

  RequestAuth authOf(const HttpRequest& req, ConnectionSlot& slot) const {
    const auto it = req.find(http::field::authorization);
    if (it == req.end()) return {std::string_view{}, &slot, clientAddress(req, slot)};
    return {std::string_view(it->value().data(), it->value().size()), &slot,
            clientAddress(req, slot)};
  }

  Handled upload(char host, const HttpRequest& req, ConnectionSlot& slot) {
    const auto it = req.find("filename");
    if (it == req.end()) return textReply(400, "filename header missing\n", "refused: no name");
    const std::string name(it->value());
    if (auto why = media->checkUpload(host, name, req.body())) {
      const unsigned status = *why == "file too large"                                  ? 413
                              : (*why == "not a JPEG file" || *why == "not a WAV file") ? 415
                                                                                        : 400;
      return textReply(status, *why + "\n", std::string("refused: ") + *why);
    }
    // An upload stores a file for a member: only with the member's token, and never over a
    // file of another member.
    const auto auth = authOf(req, slot);
    const auto admission = web->gate().admit({ActingMember::Implied, 0}, auth);
    if (admission.refusal) return *admission.refusal;
    if (auto refusal = limits->take(Limited::Upload, admission.member, auth.client, config.clock()))
      return std::move(*refusal);
    // Without a token (optional tokens) nobody is known to hold to the names or the quota.
    if (admission.member) {
      const auto claim = claimUpload(*store, host, name, *admission.member, config.clock(),
                                     static_cast<long long>(req.body().size()), uploadQuota);
      if (claim == Claim::NotYours) return notYours("file of another member");
      // Stored bytes do not come back by waiting: 413, like a file too large.
      if (claim == Claim::OverQuota)
        return textReply(413, "upload quota used up\n", "refused: upload quota used up");
    }
    if (!media->put(host, "upload", name, req.body()))
      return textReply(500, "could not store the file\n", "failed: write " + name);
    countUpload(host, req.body().size());
    return textReply(
        200, "ok\n",
        std::string("stored ") + host + " " + name + (admission.tokenless ? " tokenless" : ""));
  }

  Handled download(char host, const std::string& folder, const std::string& name,
                   const HttpRequest& req, ConnectionSlot& slot) {
    if (!isSafeMediaName(name))
      return textReply(400, "file name not allowed\n", "refused: file name");
    // The app sends its token with every download; a live one counts the misses for its member
    // (members behind one carrier's address share nothing), anything else for the address.
    const auto admission = web->gate().admit({ActingMember::Implied, 0}, authOf(req, slot));
    const std::string key = admission.member ? "member " + std::to_string(*admission.member)
                                             : "address " + clientAddress(req, slot);
    const long long now = config.clock();
    if (const auto wait = misses->refusal(key, now)) {
      countRateLimited("media_misses");
      Handled h = textReply(429, "too many misses, try again later\n", "refused: media misses");
      h.response.set(http::field::retry_after, std::to_string(*wait));
      return h;
    }
    Handled h = serve(host, folder, name, admission);
    if (const auto status = h.response.result_int();
        status == 401 || status == 403 || status == 404) {
      mediaMisses.add();
      misses->miss(key, now);
    }
    return h;
  }

  Handled serve(char host, const std::string& folder, const std::string& name,
                const Admission& admission) {
    // Chat media go only to the members of a conversation that names them; the check comes
    // before the file is looked for, so a refusal says nothing about whether it exists.
    // Member photos and announcements are public: a stale token does not stand in the way.
    if (folder == "upload" && isPrivateMediaHost(host)) {
      if (admission.refusal) return *admission.refusal;
      if (admission.member && !mayFetchMedia(*store, host, name, *admission.member))
        return notYours("media of another conversation");
    }
    auto file = media->open(host, folder, name);
    if (!file) return textReply(404, "not found\n", std::string("missing ") + host + " " + name);
    Handled h =
        textReply(200, "", std::string("served ") + host + " " + name, contentTypeFor(name));
    h.file = std::move(file);
    h.response.set("X-Content-Type-Options", "nosniff");
    return h;
  }

  // The client's address: the connection's, or behind one of the trusted proxies the last
  // address of its X-Forwarded-For (the one that proxy added; earlier ones are the client's
  // own word).
  std::string clientAddress(const HttpRequest& req, const ConnectionSlot& slot) const {
    if (std::find(trustedProxies.begin(), trustedProxies.end(), slot.peer) == trustedProxies.end())
      return slot.peer;
    const auto it = req.find("X-Forwarded-For");
    if (it == req.end()) return slot.peer;
    std::string_view list(it->value().data(), it->value().size());
    if (const auto comma = list.rfind(','); comma != std::string_view::npos)
      list.remove_prefix(comma + 1);
    while (!list.empty() && list.front() == ' ') list.remove_prefix(1);
    while (!list.empty() && list.back() == ' ') list.remove_suffix(1);
    return list.empty() ? slot.peer : std::string(list);
  }
};

std::unique_ptr<Store> openConfiguredStore(const Settings& settings, const std::string& dataDir,
                                           bool* fresh) {
  const std::string kind = settings.get("server", "store", "sqlite");
  std::unique_ptr<Store> store;
  if (kind == "sqlite") {
    store = openSqliteStore(dataDir + "/velk.sqlite3");
  } else if (kind == "postgresql") {
    store = openPostgresStore(settings.get("server", "postgresConninfo", ""));
  } else {
    throw std::runtime_error("[server] store must be sqlite or postgresql, not " + kind);
  }
  // In one transaction: services starting at once on a new database create it once, and an
  // interrupted first start leaves no half schema behind.
  bool isNew = false;
  store->transaction([&] {
    isNew = store->columns("Users_Info").empty();
    if (isNew) store->execScript(std::string(sql::schemaSql()));
    SignInTokens::createTables(*store);
    upgradeSchema(*store);
    // The member list searches boxes around the caller's position; with these columns in the
    // index it reads the table only for members inside the box.
    store->exec(
        "CREATE INDEX IF NOT EXISTS Users_Info_Position ON Users_Info (User_Lat, User_Lon, "
        "User_Gender, Account_Deleted, Is_Blocked)",
        {});
    // Every instance keeps the unread counts it answers current by the database's word.
    announceUnreadChanges(*store);
    // Lists without a position (visitors) are the most recently active members.
    store->exec("CREATE INDEX IF NOT EXISTS Users_Info_Last_Login ON Users_Info (Last_Login)", {});
    // The nearest members of any position, however far from everybody.
    createPositionIndex(*store);
  });
  if (fresh) *fresh = isNew;
  return store;
}

Service::Service(ServiceConfig config) : impl_(std::make_unique<Impl>()) {
  auto& I = *impl_;
  I.config = std::move(config);
  if (!I.config.clock)
    I.config.clock = [] {
      return static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
  const Settings& s = I.config.settings;
  if (I.config.dataDir.empty()) throw std::runtime_error("no data folder given");
  std::error_code ec;
  if (I.config.demo) fs::create_directories(I.config.dataDir, ec);
  if (!fs::is_directory(I.config.dataDir))
    throw std::runtime_error("data folder " + I.config.dataDir + " does not exist");

  I.store = openConfiguredStore(s, I.config.dataDir, nullptr);
  // What the other processes on the database change and this one keeps in memory.
  I.notifications = std::make_unique<Notifications>(
      I.store->name() == "postgresql" ? s.get("server", "postgresConninfo", "") : std::string());
  const auto uploadLimit = s.getInt("server", "maxUploadBytes", kDefaultUploadLimit, 1, 1LL << 32);
  I.media = std::make_unique<MediaStore>(I.config.dataDir + "/media",
                                         static_cast<std::size_t>(uploadLimit));
  // Writes take well under a second once a body is read; a minute leaves a wide margin for
  // another service sharing the folder.
  if (const auto n = I.media->removeStaleTemporaries(std::chrono::minutes(1)); n && !I.config.quiet)
    logLine("velk-service: removed " + std::to_string(n) + " unfinished upload files");
  // A database that is new, or that an interrupted first start left without any content, gets
  // the demo content (it is written in one transaction: all of it or nothing; of services
  // starting together on one database, the first).
  if (I.config.demo)
    fillDemoData(*I.store, *I.media, I.config.demoPhotoDir, I.config.demoMembers, true);
  WebServiceOptions wo;
  for (const auto* name : kSealNames) {
    if (auto v = s.get("seals", name)) wo.seals[name] = *v;
  }
  wo.clock = I.config.clock;
  const std::string tokens = s.get("server", "tokens", "required");
  if (tokens != "required" && tokens != "optional")
    throw std::runtime_error("[server] tokens must be required or optional, not " + tokens);
  wo.tokensRequired = tokens == "required";
  I.limits = std::make_unique<RequestLimits>(s);
  wo.limits = I.limits.get();
  wo.notifications = I.notifications.get();
  I.web = std::make_unique<WebService>(*I.store, std::move(wo));
  I.unreadLog = std::make_unique<UnreadChangeLog>(
      *I.store, I.web->unread(),
      std::chrono::milliseconds(s.getInt("server", "unreadCheckMillis", 1000, 10, 60000)));
  I.drainSeconds = s.getInt("server", "drainSeconds", 10, 0, 3600);
  I.drainNoticeMillis = s.getInt("server", "drainNoticeMillis", 0, 0, 600000);
  I.uploadQuota = s.getInt("server", "uploadQuotaBytes", kDefaultUploadQuota, 0, 1LL << 50);
  const std::string proxies = s.get("server", "trustedProxies", "");
  for (const auto part : splitAll(proxies, ",")) {
    auto a = std::string(part);
    a.erase(0, a.find_first_not_of(' '));
    a.erase(a.find_last_not_of(' ') + 1);
    if (!a.empty()) I.trustedProxies.push_back(a);
  }
  I.misses = std::make_unique<MissThrottle>(
      static_cast<double>(s.getInt("server", "mediaMissBurst", kDefaultMissBurst, 1, 1LL << 30)),
      static_cast<double>(
          s.getInt("server", "mediaMissesPerSecond", kDefaultMissesPerSecond, 1, 1LL << 30)));

  const auto hw = std::max(2u, std::thread::hardware_concurrency());
  ServerLimits limits;
  limits.maxConnections =
      static_cast<std::size_t>(s.getInt("server", "maxConnections", 0, 0, 1LL << 24));
  // Room for a few uploads at their largest at once, and never less than 64 MiB.
  limits.maxBufferedBodyBytes = static_cast<std::size_t>(
      s.getInt("server", "maxBufferedBytes", std::max(64LL << 20, 4 * uploadLimit), 1, 1LL << 40));
  limits.largeBodyBytes = kWebBodyLimit;
  limits.headerTimeout = std::chrono::seconds(s.getInt("server", "headerSeconds", 10, 1, 3600));
  limits.bodyProgressInterval =
      std::chrono::seconds(s.getInt("server", "bodyProgressSeconds", 10, 1, 3600));
  limits.bodyProgressBytes =
      static_cast<std::size_t>(s.getInt("server", "bodyProgressBytes", 1024, 0, 1LL << 30));
  I.server = std::make_unique<HttpServer>(
      static_cast<unsigned>(s.getInt("server", "threads", hw, 1, 256)), limits);
  HttpServer::setQuiet(I.config.quiet);
  const std::string logFormat = s.get("server", "logFormat", "text");
  if (logFormat != "text" && logFormat != "json")
    throw std::runtime_error("[server] logFormat must be text or json, not " + logFormat);
  HttpServer::setJsonLog(logFormat == "json");
  std::string rangesError;
  auto ranges =
      AddressRanges::parse(s.get("server", "metricsFrom", kDefaultMetricsFrom), &rangesError);
  if (!ranges) throw std::runtime_error("[server] metricsFrom: " + rangesError);
  I.metricsFrom = std::move(*ranges);
  // A body from a member (a live token) may use the room that tokenless holders cannot take.
  I.server->trustRequests([this](const HttpRequest& req, ConnectionSlot& slot) {
    if (req.find(http::field::authorization) == req.end()) return false;
    return impl_->web->gate()
        .admit({ActingMember::Implied, 0}, impl_->authOf(req, slot))
        .member.has_value();
  });
  // Each worker opens its database connection before the first client is accepted, so that
  // a flood of clients can never take the descriptors it needs.
  I.server->onWorkerStart([store = I.store.get()] {
    store->exec("SELECT COUNT(*) AS \"n\" FROM Global_Variables", {});
  });
  const std::string address = s.get("server", "bindAddress", "127.0.0.1");
  std::error_code exeError;
  I.app = std::make_unique<WebApp>(
      findWebApp(s, fs::read_symlink("/proc/self/exe", exeError).string()), s);
  I.crossOrigin = std::make_unique<CrossOrigin>(s);

  // One listener per port; a port of 0 (tests) gets one listener per role.
  std::map<std::string, std::pair<unsigned short, std::vector<Route>>> listeners;
  std::map<char, std::string> roleKey;
  const auto served = servedRoles(s.get("server", "serve", "web A B C"));
  I.servesWeb = served.find('W') != std::string::npos;
  for (const auto& p : kPlacements) {
    if (served.find(p.role) == std::string::npos) continue;
    const auto url = s.get("service", p.setting);
    if (!url) throw std::runtime_error(std::string("[service] ") + p.setting + " is not set");
    auto ep = parseHttpUrl(*url);
    if (!ep)
      throw std::runtime_error(std::string("[service] ") + p.setting + " is not an http URL");
    // Behind a TLS proxy the app's addresses name the proxy; the service then listens on ports
    // of its own ([server] webPort, mediaAPort, mediaBPort, mediaCPort).
    const std::string portKey = p.role == 'W' ? "webPort" : std::string("media") + p.role + "Port";
    ep->port = static_cast<unsigned short>(s.getInt("server", portKey, ep->port, 0, 65535));
    const std::string key = ep->port ? std::to_string(ep->port) : std::string("role-") + p.role;
    for (const auto& other : listeners[key].second) {
      if (stripSlash(other.path) == stripSlash(ep->path) && other.host != p.role)
        throw std::runtime_error(std::string("[service] ") + p.setting +
                                 " shares its port and path with another host");
    }
    listeners[key].first = ep->port;
    listeners[key].second.push_back({p.kind, p.role, p.folder, ep->path});
    roleKey[p.role] = key;
  }
  // One byte above the upload limit reaches the media store, which answers it with its own
  // refusal; the web service's limit is its own, also where it shares a port with a host.
  const std::size_t mediaLimit = static_cast<std::size_t>(uploadLimit) + 1;
  std::map<std::string, unsigned short> bound;
  for (auto& [key, lp] : listeners) {
    auto routes = lp.second;
    std::size_t largest = 0;
    for (const auto& r : routes) largest = std::max(largest, bodyLimitOf(r, mediaLimit));
    bound[key] = I.server->listen(
        address, lp.first,
        [this, routes](const HttpRequest& req, ConnectionSlot& slot) {
          return impl_->route(routes, req, slot);
        },
        [routes, mediaLimit](std::string_view target) {
          return bodyLimitFor(routes, target, mediaLimit);
        },
        largest);
  }
  for (const auto& [role, key] : roleKey) I.ports[role] = bound[key];
}

Service::~Service() {
  stop();
}

void Service::start() {
  // Listening before the first request, so that no revocation committed after it is missed.
  impl_->notifications->start();
  impl_->unreadLog->start();
  impl_->server->start();
}
void Service::drain() {
  impl_->draining = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(impl_->drainNoticeMillis));
  impl_->server->drain(std::chrono::seconds(impl_->drainSeconds));
}
void Service::stop() {
  if (impl_ && impl_->server) impl_->server->stop();
  if (impl_ && impl_->notifications) impl_->notifications->stop();
  if (impl_ && impl_->unreadLog) impl_->unreadLog->stop();
}

unsigned short Service::port(char role) const {
  const auto it = impl_->ports.find(role);
  return it == impl_->ports.end() ? 0 : it->second;
}
std::size_t Service::bufferedPeak() const {
  return impl_->server->bufferedPeak();
}
std::size_t Service::connectionLimit() const {
  return impl_->server->connectionLimit();
}
Notifications& Service::notifications() {
  return *impl_->notifications;
}
Store& Service::store() {
  return *impl_->store;
}
MediaStore& Service::media() {
  return *impl_->media;
}

}  // namespace velk::service
