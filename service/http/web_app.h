// The browser app on the web service's port: the built page under /app/, and the cross-origin
// rules of every listener (which origins may call the web service and the media hosts).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "service/http/http_server.h"
#include "service/settings.h"

namespace velk::service {

// The folder of the built page: `[server] webApp` when set (even if it does not exist, so that
// a wrong setting shows), else the first of: beside the service in the build tree
// (build/bin/velk-service -> build-web/app), an installed share/velk/app beside its bin/.
// "" when none exists; the app is then not served.
std::string findWebApp(const Settings& settings, const std::string& executable);

class WebApp {
 public:
  // `folder` "" serves nothing (404). The app's settings file (/app/velk.ini) is written from
  // `settings`: only the sections the app reads, never [server].
  WebApp(std::string folder, const Settings& settings);

  const std::string& folder() const { return folder_; }
  // Whether `target` (path without query) belongs to the app: "/app" or below.
  static bool owns(std::string_view target);
  // Answers a GET or HEAD of `target` with the file's bytes, its content type, the cache rule
  // (names with a content hash for good, everything else revalidated every time) and the
  // file's ".gz" twin when the browser accepts gzip. Paths that leave the folder, hidden
  // names and missing files are 404.
  Handled serve(const HttpRequest& req, std::string_view target) const;

 private:
  std::string folder_;
  std::string appSettings_;
};

// Content type of a file name by its extension.
std::string contentTypeOf(std::string_view name);
// True for names like "velk.3f9a1c2e.wasm": a dot-separated part of 8 or more hex digits.
bool hasContentHash(std::string_view name);

// Cross-origin requests: only from the listed origins (`[server] appOrigins`, separated by
// spaces or commas; by default the web service's own origin, from mainURL1).
class CrossOrigin {
 public:
  explicit CrossOrigin(const Settings& settings);
  // A preflight (OPTIONS) answer, or nullopt for any other request.
  std::optional<Handled> preflight(const HttpRequest& req) const;
  // Adds the allow header to a reply to an allowed origin.
  void decorate(const HttpRequest& req, HttpResponse& response) const;
  bool allowed(std::string_view origin) const { return origins_.contains(std::string(origin)); }

 private:
  std::set<std::string> origins_;
};

}  // namespace velk::service
