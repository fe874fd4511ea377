/*
 * Serves the browser app's files from one folder under /app and decides which foreign origins may
 * call the listeners. WebApp::serve expects a target that WebApp::owns accepts; it turns the
 * target into a checked relative name, reads the file or its gzip twin from disk, and adds type
 * and cache headers. The text served as velk.ini is built once in the constructor, so later
 * changes of the settings do not reach it. CrossOrigin likewise fills its origin set once;
 * preflight and decorate both test the request's Origin header against that set.
 */
#include "service/http/web_app.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace velk::service {
namespace fs = std::filesystem;
namespace http = boost::beast::http;

namespace {

// 64 * 2^20 = 67108864 bytes. A reply holds its whole file in memory, so this bounds one body; a
// larger file is answered as missing.
constexpr std::uintmax_t kLargestFile = 64u << 20;

bool isFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// "a/b.js" from "/app/a/b.js"; nullopt for anything that could leave the folder or name a
// hidden file. Percent signs are refused: the app's own names never need them.
std::optional<std::string> relativeName(std::string_view target) {
  // Throws on a target shorter than four characters, which owns rules out. "/app/a/b.js" leaves
  // "/a/b.js" here and "a/b.js" once the slash is dropped.
  std::string_view rest = target.substr(4);  // after "/app"
  if (rest.empty() || rest == "/") return "index.html";
  rest.remove_prefix(1);
  if (rest.find_first_of("%\\") != std::string_view::npos) return std::nullopt;
  std::string name(rest);
  std::size_t start = 0;
  // Running up to size() itself gives a trailing slash one last empty part, so "a/" is refused
  // just like "a//b".
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = std::string_view(name).substr(start, end - start);
    // The dot test covers "..", "." and hidden names at once. The empty test stops "/app//etc/x":
    // its name "/etc/x" is absolute and would replace the folder when serve joins the two.
    if (part.empty() || part.front() == '.') return std::nullopt;
    for (char c : part) {
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    }
    start = end + 1;
  }
  return name;
}

// Absent, irregular, oversized and unopenable files all give nullopt, which serve turns into one
// 404. An empty file is still a value.
std::optional<std::string> readFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const auto size = fs::file_size(path, ec);
  if (ec || size > kLargestFile) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool acceptsGzip(const HttpRequest& req) {
  const auto it = req.find(http::field::accept_encoding);
  if (it == req.end()) return false;
  std::string value(it->value());
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto at = value.find("gzip");
  if (at == std::string::npos) return false;
  // "gzip;q=0" refuses it.
  const auto next = value.find(',', at);
  // Cuts out gzip's own entry, so that the weight of another coding is not taken for it. "br;q=0,
  // gzip;q=0.5" gives "gzip;q=0.5", which holds "q=0" but also "q=0.", so gzip is accepted.
  const std::string params = value.substr(at, next == std::string::npos ? next : next - at);
  return params.find("q=0") == std::string::npos || params.find("q=0.") != std::string::npos;
}

// The sections and keys of the settings file that the app reads.
struct AppKey {
  const char* section;
  const char* key;
};
// Keys of one section must stay together, because appSettingsText writes a new header whenever the
// section changes.
const AppKey kAppKeys[] = {
    {"service", "mainURL1"},       {"service", "mainURL2"},         {"service", "mainURL3"},
    {"service", "mainURL4"},       {"service", "mainURL5"},         {"service", "phpURL"},
    {"service", "phpURL2"},        {"service", "phpURL3"},          {"seals", "sealService"},
    {"seals", "sealUpdate"},       {"seals", "sealUpdate2"},        {"seals", "sealLogin"},
    {"seals", "sealSelectGlobal"}, {"seals", "sealSelectCaptions"}, {"seals", "sealSelectUser"},
    {"seals", "sealSelectMsg"},    {"seals", "sealUpdateMsg"},      {"push", "applicationId"},
    {"push", "senderNumber"},      {"push", "testRegistrationId"},  {"device", "location"},
    {"links", "storeListing"},     {"links", "videoRoomURL"},       {"links", "whatsAppBase"},
};

std::string appSettingsText(const Settings& settings) {
  std::string out = "; Written by velk-service for the browser app.\n";
  std::string section;
  for (const AppKey& k : kAppKeys) {
    const auto value = settings.get(k.section, k.key);
    // A line break inside a value would begin a new line of the file and could pass for another
    // key or section, so such a value is skipped like an unset one.
    if (!value || value->find_first_of("\r\n") != std::string::npos) continue;
    // Reached only for a key with a usable value, so a section without any leaves no empty header.
    if (section != k.section) {
      section = k.section;
      out += "\n[" + section + "]\n";
    }
    out += std::string(k.key) + "=" + *value + "\n";
  }
  return out;
}

// Browsers leave the scheme's default port out of the Origin header, and origins are compared as
// plain text. With https, port 443 adds nothing and port 8443 adds ":8443".
std::string originOf(const Endpoint& ep, bool https) {
  const bool usual = ep.port == (https ? 443 : 80);
  return std::string(https ? "https://" : "http://") + ep.host +
         (usual ? "" : ":" + std::to_string(ep.port));
}

}  // namespace

std::string findWebApp(const Settings& settings, const std::string& executable) {
  if (auto configured = settings.get("server", "webApp"); configured && !configured->empty()) {
    return *configured;
  }
  std::error_code ec;
  // Resolves symbolic links, so that a link to the program still leads to the folders around the
  // real binary.
  const fs::path exe = fs::weakly_canonical(executable, ec);
  if (ec || executable.empty()) return "";
  const fs::path bin = exe.parent_path();
  // build/bin/velk-service -> build-web/app beside the build folder; <prefix>/bin ->
  // <prefix>/share/velk/app.
  const fs::path candidates[] = {bin.parent_path().parent_path() / "build-web" / "app",
                                 bin.parent_path() / "share" / "velk" / "app"};
  for (const fs::path& c : candidates) {
    if (isFolder(c) && fs::exists(c / "index.html", ec)) return c.string();
  }
  return "";
}

std::string contentTypeOf(std::string_view name) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".woff2", "font/woff2"},
      {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},
      {".ini", "text/plain; charset=utf-8"},
      {".tsv", "text/tab-separated-values; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
  };
  for (const auto& [ext, type] : kTypes) {
    const std::string_view e(ext);
    if (name.size() >= e.size() && name.substr(name.size() - e.size()) == e) return type;
  }
  // serve sends nosniff, so a browser will not work out a better type: a new kind of file needs
  // its own entry above.
  return "application/octet-stream";
}

// True makes serve mark the file immutable for a year, so its bytes must not change under that
// name. In "velk.3f9a1c2e.wasm" the dots are at 4 and 13 and the middle has eight hex digits;
// "app.min.js" fails on "min".
bool hasContentHash(std::string_view name) {
  const auto slash = name.rfind('/');
  std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // Every part between dots but the first and the last.
  const auto first = file.find('.');
  const auto last = file.rfind('.');
  if (first == std::string_view::npos || first == last) return false;
  std::string_view middle = file.substr(first + 1, last - first - 1);
  std::size_t start = 0;
  while (start <= middle.size()) {
    const std::size_t end = std::min(middle.find('.', start), middle.size());
    const std::string_view part = middle.substr(start, end - start);
    bool hex = part.size() >= 8;
    for (char c : part) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    if (hex) return true;
    start = end + 1;
  }
  return false;
}

WebApp::WebApp(std::string folder, const Settings& settings)
    : folder_(std::move(folder)), appSettings_(appSettingsText(settings)) {}

// The slash in the prefix keeps "/apple" out.
bool WebApp::owns(std::string_view target) {
  return target == "/app" || target.rfind("/app/", 0) == 0;
}

Handled WebApp::serve(const HttpRequest& req, std::string_view target) const {
  if (req.method() != http::verb::get && req.method() != http::verb::head)
    return textReply(405, "GET only\n", "refused: not a GET");
  if (folder_.empty()) return textReply(404, "the web app is not installed\n", "app: none");
  // Relative links on the page resolve against the last slash. Under "/app" they would point at
  // the site root, hence the redirect.
  if (target == "/app") {
    Handled moved = textReply(301, "moved\n", "app: /app/");
    moved.response.set(http::field::location, "/app/");
    return moved;
  }
  const auto name = relativeName(target);
  if (!name) return textReply(404, "not found\n", "refused: app path");
  std::string body;
  bool gzipped = false;
  // Answered from memory before the folder is looked at, so a velk.ini lying there is not read.
  if (*name == "velk.ini") {
    body = appSettings_;
  } else {
    const fs::path file = fs::path(folder_) / *name;
    std::optional<std::string> bytes;
    if (acceptsGzip(req)) {
      // The twin is sent as it lies on disk without a comparison with the plain file, so both have
      // to be replaced together.
      bytes = readFile(file.string() + ".gz");
      gzipped = bytes.has_value();
    }
    if (!bytes) bytes = readFile(file);
    if (!bytes) return textReply(404, "not found\n", "app: missing");
    body = std::move(*bytes);
  }
  Handled h{HttpResponse(http::status::ok, req.version()), "app"};
  // The name carries no ".gz" here, so a packed reply still gets the type of the unpacked file.
  h.response.set(http::field::content_type, contentTypeOf(*name));
  h.response.set(http::field::cache_control,
                 hasContentHash(*name) ? "public, max-age=31536000, immutable" : "no-cache");
  h.response.set(http::field::vary, "Accept-Encoding");
  h.response.set("X-Content-Type-Options", "nosniff");
  if (gzipped) h.response.set(http::field::content_encoding, "gzip");
  if (req.method() == http::verb::head) {
    h.response.content_length(body.size());
  } else {
    h.response.body() = std::move(body);
    h.response.prepare_payload();
  }
  return h;
}

CrossOrigin::CrossOrigin(const Settings& settings) {
  if (auto listed = settings.get("server", "appOrigins"); listed && !listed->empty()) {
    std::string word;
    // The added space ends the last word, so no flush is needed after the loop. Trailing slashes
    // are cut because an Origin header has none and the match is exact.
    for (char c : *listed + " ") {
      if (c == ' ' || c == ',' || c == '\t') {
        while (!word.empty() && word.back() == '/') word.pop_back();
        if (!word.empty()) origins_.insert(word);
        word.clear();
      } else {
        word += c;
      }
    }
    // A set list replaces the default even when it holds only separators; then no origin is
    // allowed.
    return;
  }
  if (auto url = settings.get("service", "mainURL1")) {
    if (auto ep = parseHttpUrl(*url)) origins_.insert(originOf(*ep, url->rfind("https:", 0) == 0));
  }
}

std::optional<Handled> CrossOrigin::preflight(const HttpRequest& req) const {
  // Every OPTIONS request ends here, allowed or refused; nullopt leaves the request to the caller.
  if (req.method() != http::verb::options) return std::nullopt;
  const auto origin = req.find(http::field::origin);
  if (origin == req.end() ||
      !allowed(std::string_view(origin->value().data(), origin->value().size()))) {
    return textReply(403, "origin not allowed\n", "refused: origin");
  }
  Handled h{HttpResponse(http::status::no_content, req.version()), "preflight"};
  // The header can name just one origin, so the request's own is echoed once it has passed the
  // check.
  h.response.set(http::field::access_control_allow_origin, origin->value());
  h.response.set(http::field::access_control_allow_methods, "GET, POST");
  h.response.set(http::field::access_control_allow_headers,
                 "Authorization, Content-Type, filename, accept");
  // In seconds: a browser may reuse this answer for ten minutes, so a change to the rules can take
  // that long to show.
  h.response.set(http::field::access_control_max_age, "600");
  h.response.set(http::field::vary, "Origin");
  return h;
}

// For other origins the reply stays unmarked, and it is the browser that then withholds it from
// the page.
void CrossOrigin::decorate(const HttpRequest& req, HttpResponse& response) const {
  const auto origin = req.find(http::field::origin);
  if (origin == req.end() ||
      !allowed(std::string_view(origin->value().data(), origin->value().size())))
    return;
  response.set(http::field::access_control_allow_origin, origin->value());
  response.set(http::field::vary, "Origin");
}

}  // namespace velk::service
