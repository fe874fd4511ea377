// The browser app's files under /app/ and the cross-origin rules, on a small page folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "service/http/web_app.h"

namespace velk::service {
namespace {
namespace fs = std::filesystem;
namespace http = boost::beast::http;

// The tests rely on three things here: mainURL1 supplies the default allowed origin, sealLogin
// must reach the app, and the server section must not. Since [server] comes last and the text ends
// in a newline, a line that a test appends lands in that section.
const char* kIni =
    "[service]\nmainURL1=http://127.0.0.1:18080/webservice1.asmx/\n"
    "mainURL2=http://127.0.0.1:18081/upload\n"
    "[seals]\nsealLogin=Lg9Fs4JpT2e\n"
    "[server]\npostgresConninfo=password=secret\n";

// EXPECT_TRUE records a parse failure without stopping, so the empty Settings stands in and value
// access cannot throw on top of it.
Settings settingsOf(const std::string& text) {
  auto s = Settings::parse(text);
  EXPECT_TRUE(s.has_value());
  return s.value_or(Settings{});
}

// The stream is a temporary that closes at the end of its statement, so the bytes are on disk
// before the next call reads them.
void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

class WebAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders; the
    // removal below clears what an earlier run with the same id left.
    root_ = fs::temp_directory_path() / ("velk-webapp-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    write(root_ / "app/index.html", "<html>");
    write(root_ / "app/velk.wasm", "wasm-bytes");
    // Its bytes differ from those of velk.wasm on purpose: the body alone then tells a test which
    // of the two was sent.
    write(root_ / "app/velk.wasm.gz", "gzipped-wasm");
    write(root_ / "app/velk.3f9a1c2e7b.js", "hashed");
    write(root_ / "app/.secret", "hidden");
    // Lies exactly where "/app/../outside.txt" would lead, so a 404 for that target cannot come
    // from the file being absent.
    write(root_ / "outside.txt", "outside");
  }
  void TearDown() override { fs::remove_all(root_); }

  // An empty encoding leaves the Accept-Encoding header out altogether instead of sending it
  // blank. The 11 is HTTP/1.1 in Beast's notation.
  Handled get(const WebApp& app, const std::string& target, const std::string& encoding = "") {
    HttpRequest req(http::verb::get, target, 11);
    if (!encoding.empty()) req.set(http::field::accept_encoding, encoding);
    return app.serve(req, target);
  }

  fs::path root_;
};

TEST_F(WebAppTest, ServesThePageFilesWithTypesAndRefusesEverythingElse) {
  const WebApp app((root_ / "app").string(), settingsOf(kIni));
  // A null type or body means that the case checks the status only.
  struct Case {
    const char* target;
    unsigned status;
    const char* type;
    const char* body;
  } cases[] = {
      {"/app/", 200, "text/html; charset=utf-8", "<html>"},
      {"/app/velk.wasm", 200, "application/wasm", "wasm-bytes"},
      {"/app/../outside.txt", 404, nullptr, nullptr},
      {"/app/%2e%2e/outside.txt", 404, nullptr, nullptr},
      {"/app/.secret", 404, nullptr, nullptr},
      {"/app//velk.wasm", 404, nullptr, nullptr},
      {"/app/missing.js", 404, nullptr, nullptr},
      {"/app", 301, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const Handled h = get(app, c.target);
    EXPECT_EQ(h.response.result_int(), c.status);
    if (c.type) {
      EXPECT_EQ(h.response[http::field::content_type], c.type);
    }
    if (c.body) {
      EXPECT_EQ(h.response.body(), c.body);
    }
  }
  EXPECT_EQ(get(app, "/app").response[http::field::location], "/app/");
  // An empty folder name turns the app off: even "/app/", which answers 200 above, is then 404.
  EXPECT_EQ(get(WebApp("", settingsOf(kIni)), "/app/").response.result_int(), 404u);
}

TEST_F(WebAppTest, CompressedTwinOnlyWhereAcceptedAndHashedNamesCachedForGood) {
  const WebApp app((root_ / "app").string(), settingsOf(kIni));
  // gzip stands in the middle of the list, so the header has to be searched and not just compared.
  const Handled gz = get(app, "/app/velk.wasm", "br, gzip, deflate");
  EXPECT_EQ(gz.response.body(), "gzipped-wasm");
  EXPECT_EQ(gz.response[http::field::content_encoding], "gzip");
  // The type stays that of the file asked for; only Content-Encoding tells of the compression.
  EXPECT_EQ(gz.response[http::field::content_type], "application/wasm");
  // The empty entry sends no header at all. "gzip;q=0" names gzip but refuses it, so finding the
  // word alone must not select the twin.
  for (const char* refused : {"", "identity", "gzip;q=0"}) {
    SCOPED_TRACE(refused);
    const Handled plain = get(app, "/app/velk.wasm", refused);
    EXPECT_EQ(plain.response.body(), "wasm-bytes");
    EXPECT_EQ(plain.response.count(http::field::content_encoding), 0u);
  }
  EXPECT_EQ(get(app, "/app/").response[http::field::cache_control], "no-cache");
  // A changed file gets a new hashed name, so this one may be kept for a year: 365 * 86400 =
  // 31536000 seconds. The page keeps its name and must be asked for again.
  EXPECT_EQ(get(app, "/app/velk.3f9a1c2e7b.js").response[http::field::cache_control],
            "public, max-age=31536000, immutable");
  EXPECT_FALSE(hasContentHash("velk.wasm"));
  EXPECT_FALSE(hasContentHash("abcdef12.png"));  // the name itself, not a hash part
}

TEST_F(WebAppTest, AppSettingsCarryTheAppsKeysAndNothingOfTheServer) {
  const WebApp app((root_ / "app").string(), settingsOf(kIni));
  // SetUp writes no velk.ini, so this text is made from the settings passed to WebApp.
  const std::string ini = get(app, "/app/velk.ini").response.body();
  EXPECT_NE(ini.find("mainURL1=http://127.0.0.1:18080/webservice1.asmx/"), std::string::npos);
  EXPECT_NE(ini.find("sealLogin=Lg9Fs4JpT2e"), std::string::npos);
  EXPECT_EQ(ini.find("server"), std::string::npos);
  EXPECT_EQ(ini.find("secret"), std::string::npos);
}

TEST(CrossOriginTest, OnlyListedOriginsAndTheUploadPreflight) {
  const CrossOrigin own(settingsOf(kIni));
  // Without appOrigins the origin of mainURL1 is accepted. That of mainURL2 differs in the port
  // alone, 18081 against 18080, and is refused.
  EXPECT_TRUE(own.allowed("http://127.0.0.1:18080"));
  EXPECT_FALSE(own.allowed("http://127.0.0.1:18081"));
  EXPECT_FALSE(own.allowed("http://evil.example"));

  const CrossOrigin listed(
      settingsOf(std::string(kIni) + "appOrigins=https://velk.example, http://localhost:8443/\n"));
  // The second entry is listed with a space before it and a slash after it, and still matches the
  // bare origin. A list also replaces the default, so mainURL1's origin is now refused.
  EXPECT_TRUE(listed.allowed("https://velk.example"));
  EXPECT_TRUE(listed.allowed("http://localhost:8443"));
  EXPECT_FALSE(listed.allowed("http://127.0.0.1:18080"));

  HttpRequest pre(http::verb::options, "/upload.php/", 11);
  pre.set(http::field::origin, "http://127.0.0.1:18080");
  pre.set(http::field::access_control_request_method, "POST");
  pre.set(http::field::access_control_request_headers, "authorization,filename,content-type");
  const auto answer = own.preflight(pre);
  // ASSERT ends the test here, because the lines below dereference the optional.
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->response.result_int(), 204u);
  EXPECT_EQ(answer->response[http::field::access_control_allow_origin], "http://127.0.0.1:18080");
  const std::string headers(answer->response[http::field::access_control_allow_headers]);
  // The search is case-sensitive, so these spellings must be the ones the answer uses, although
  // the request names the headers in lower case.
  for (const char* needed : {"Authorization", "filename", "Content-Type"}) {
    EXPECT_NE(headers.find(needed), std::string::npos) << needed;
  }

  // set() replaces the earlier origin. A refused preflight is still answered, with 403 and no
  // allow header; nullopt means that the request is no preflight, as the POST below shows.
  pre.set(http::field::origin, "http://evil.example");
  ASSERT_TRUE(own.preflight(pre).has_value());
  EXPECT_EQ(own.preflight(pre)->response.result_int(), 403u);
  EXPECT_EQ(own.preflight(pre)->response.count(http::field::access_control_allow_origin), 0u);
  EXPECT_FALSE(own.preflight(HttpRequest(http::verb::post, "/upload.php/", 11)).has_value());

  HttpRequest post(http::verb::post, "/webservice1.asmx/GeneralSQL", 11);
  HttpResponse reply(http::status::ok, 11);
  // With no Origin header the reply stays as it was. The same reply is decorated again below, so
  // the header found there can only come from the second call.
  own.decorate(post, reply);
  EXPECT_EQ(reply.count(http::field::access_control_allow_origin), 0u);
  post.set(http::field::origin, "http://127.0.0.1:18080");
  own.decorate(post, reply);
  EXPECT_EQ(reply[http::field::access_control_allow_origin], "http://127.0.0.1:18080");
}

TEST(FindWebAppTest, SettingOverridesAndBuildTreeIsFound) {
  const fs::path root = fs::temp_directory_path() / ("velk-findapp-" + std::to_string(::getpid()));
  fs::remove_all(root);
  write(root / "build-web/app/index.html", "<html>");
  write(root / "build/bin/velk-service", "");
  const Settings plain = settingsOf(kIni);
  EXPECT_EQ(findWebApp(plain, (root / "build/bin/velk-service").string()),
            (root / "build-web/app").string());
  // This path lies inside the page folder itself, which is not enough for the folder to be found.
  EXPECT_EQ(findWebApp(plain, (root / "build-web/app/bin/velk-service").string()), "");
  // The configured folder is returned although the test never creates it, and although the build
  // tree would have given another.
  EXPECT_EQ(findWebApp(settingsOf(std::string(kIni) + "webApp=/srv/velk/app\n"),
                       (root / "build/bin/velk-service").string()),
            "/srv/velk/app");
  fs::remove_all(root);
}

}  // namespace
}  // namespace velk::service
