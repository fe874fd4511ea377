/*
 * Gives each test a service of its own on loopback, with a temporary data directory, a clock the
 * test controls and a small set of seeded rows. SetUp turns the suite's fields into settings,
 * starts the service and seeds its store; TearDown stops it and deletes the directory. The helpers
 * reach the service in two ways: over HTTP, as a client would, and straight through its store, to
 * prepare rows or look at what a request left behind.
 */
#include "service/tests/service_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "service/sql/schema.h"
#include "service/tests/metrics_text.h"
#include "service/tests/pg_server.h"

namespace velk::service::test {
namespace fs = std::filesystem;

// GoogleTest builds the test's name from this text and accepts only letters, digits and
// underscores in it.
std::string storeName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}

// An unknown name makes at() throw, so a typing error ends the test instead of sending a request
// with an empty seal.
std::string testSeal(const std::string& name) {
  static const std::map<std::string, std::string> seals = {
      {"sealService", "SVCsvc00001"},      {"sealUpdate", "UPDupd00002"},
      {"sealUpdate2", "UP2up200003"},      {"sealLogin", "LOGlog00004"},
      {"sealSelectGlobal", "GLBglb00005"}, {"sealSelectCaptions", "CAPcap00006"},
      {"sealSelectUser", "USRusr00007"},   {"sealSelectMsg", "MSGmsg00008"},
      {"sealUpdateMsg", "UMSums00009"}};
  return seals.at(name);
}

std::string ServiceTest::seal(const std::string& name) {
  return testSeal(name);
}

void ServiceTest::SetUp() {
  Settings s;
  // Port 0: each host gets a free port of its own; the tests ask the service for them.
  s.set("service", "mainURL1", "http://127.0.0.1:0/webservice1.asmx/");
  s.set("service", "mainURL2", "http://127.0.0.1:0/upload");
  s.set("service", "mainURL3", "http://127.0.0.1:0/upload");
  s.set("service", "mainURL4", "http://127.0.0.1:0/upload");
  s.set("service", "mainURL5", "http://127.0.0.1:0/anns");
  s.set("service", "phpURL", "http://127.0.0.1:0/upload.php/");
  s.set("service", "phpURL2", "http://127.0.0.1:0/upload.php/");
  s.set("service", "phpURL3", "http://127.0.0.1:0/upload.php/");
  for (const auto* n : {"sealService", "sealUpdate", "sealUpdate2", "sealLogin", "sealSelectGlobal",
                        "sealSelectCaptions", "sealSelectUser", "sealSelectMsg", "sealUpdateMsg"})
    s.set("seals", n, seal(n));
  s.set("server", "threads", "4");
  s.set("server", "maxUploadBytes", "65536");
  s.set("server", "tokens", tokensMode_);
  // Every client of the tests shares loopback and the pinned clock: the suites that test
  // other things register, send and upload far more than a real address would.
  for (const auto* key :
       {"signInBurst", "addressMessageBurst", "messageBurst", "uploadBurst", "addressUploadBurst"})
    s.set("server", key, "1000000");
  // Comes last so that a suite's values win: a messageBurst of 3 replaces the 1000000 set just
  // above.
  for (const auto& [key, value] : serverSettings_) s.set("server", key, value);
  if (GetParam() == StoreKind::Postgres) {
    PgServer::useFreshDatabase(s);
    // A skip or fatal failure inside the helper only returns from the helper, so it is checked
    // again here. TearDown still runs afterwards and has to cope with no service and no directory.
    if (IsSkipped() || HasFatalFailure()) return;
  }
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char tmpl[] = "/tmp/velk-service-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dataDir_ = tmpl;
  // Kept because config() reads it, both for the service started next and for any further one.
  settings_ = s;
  service_ = std::make_unique<Service>(config());
  service_->start();

  auto& st = service_->store();
  st.exec("INSERT INTO Global_Variables (ID, Hour_Difference) VALUES (1, 3)", {});
  // The tuple holds the symbol before the name, while the statement wants the name as ?2 and the
  // symbol as ?3.
  for (const auto& [id, sym, en] : std::vector<std::tuple<long long, std::string, std::string>>{
           {1, "JO", "Jordan"}, {2, "SA", "Saudi Arabia"}, {3, "EG", "Egypt"}})
    st.exec("INSERT INTO Countries (Country_ID, Country_NameE, Country_Symbol) VALUES (?1, ?2, ?3)",
            {id, en, sym});
  st.exec(
      "INSERT INTO Countries (Country_ID, Country_NameE, Country_Symbol, ShowMe) VALUES "
      "(229, 'English', 'GB', 1), (241, 'Arabic', 'SA', 1)",
      {});
  // Two options per lookup group and language: "<table> <id> en|ar".
  for (const auto* t : {"User_Genders", "User_Marital_Statuss", "User_Incomes", "User_Educations",
                        "User_Smokings", "User_Religions", "User_Body_Types", "User_Hijabs",
                        "User_Bellys", "User_Hair_Colors", "User_Hair_Lengths", "User_Skin_Colors",
                        "User_Eye_Colors", "User_Mota7arrers", "User_Tidys", "User_Fav_Colors"}) {
    for (long long v = 1; v <= 2; ++v) {
      // A table name can't be a bound parameter, so it is joined into the text. Value 2 of
      // User_Religions becomes User_Religions_2_en for language 229 and User_Religions_2_ar for
      // 241.
      st.exec(std::string("INSERT INTO ") + t +
                  " (Country_ID, Val_ID, Loockup_Val) VALUES (229, ?1, ?2), (241, ?1, ?3)",
              {v, std::string(t) + "_" + std::to_string(v) + "_en",
               std::string(t) + "_" + std::to_string(v) + "_ar"});
    }
  }
}

ServiceConfig ServiceTest::config() const {
  ServiceConfig config;
  config.settings = settings_;
  config.dataDir = dataDir_;
  // Copies the pointer, not the time, so when a test moves clock_ the running service sees it at
  // its next reading.
  config.clock = [clock = clock_] { return clock->load(); };
  config.quiet = std::getenv("VELK_TEST_LOG") == nullptr;  // VELK_TEST_LOG=1 shows requests
  return config;
}

// Shares settings, data directory and clock with the first service, while port 0 gives it ports of
// its own. The caller owns it and should let it go before TearDown, which stops only service_ and
// then deletes the directory.
std::unique_ptr<Service> ServiceTest::startAnotherService() {
  auto other = std::make_unique<Service>(config());
  other->start();
  return other;
}

// The service goes first, so that it no longer uses the directory being deleted. The error code
// keeps a failed clean-up from throwing.
void ServiceTest::TearDown() {
  if (service_) service_->stop();
  service_.reset();
  std::error_code ec;
  if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
}

HttpResult ServiceTest::post(const std::string& method, const std::string& body) {
  return httpRequest(
      port('W'), "POST", "/webservice1.asmx/" + method, body,
      {{"Content-Type", "application/x-www-form-urlencoded"}, {"accept", "application/json"}});
}

HttpResult ServiceTest::callWithToken(const std::string& token, const std::string& method,
                                      const std::string& field, const std::string& value,
                                      const std::string& sealName) {
  std::map<std::string, std::string> headers = {
      {"Content-Type", "application/x-www-form-urlencoded"}, {"accept", "application/json"}};
  if (!token.empty()) headers["Authorization"] = "Bearer " + token;
  return httpRequest(port('W'), "POST", "/webservice1.asmx/" + method,
                     field + "=" + value + seal(sealName), headers);
}

HttpResult ServiceTest::call(const std::string& method, const std::string& field,
                             const std::string& value, const std::string& sealName) {
  return post(method, field + "=" + value + seal(sealName));
}

// A failed check is recorded but doesn't end the test. The caller then gets an empty array, which
// can still be looped over.
nlohmann::json ServiceTest::rows(const std::string& method, const std::string& field,
                                 const std::string& value, const std::string& sealName) {
  const auto r = call(method, field, value, sealName);
  EXPECT_EQ(r.status, 200) << method << ": " << r.body;
  const auto j = nlohmann::json::parse(r.body, nullptr, false);
  EXPECT_TRUE(j.is_array()) << method << ": " << r.body;
  return j.is_array() ? j : nlohmann::json::array();
}

std::string ServiceTest::signIn(long long id) {
  const auto r = rows("getLoginData2", "Phone_UDIDs",
                      "device-" + std::to_string(id) + "@_#_@m@_#_@p@_#_@", "sealLogin");
  if (r.empty() || !r[0].contains("C_Token")) {
    ADD_FAILURE() << "no token in the sign-in reply";
    return {};
  }
  return r[0]["C_Token"].get<std::string>();
}

Rows ServiceTest::sql(const std::string& query, const std::vector<SqlValue>& params) {
  return service_->store().exec(query, params);
}

// Columns given by the test replace the defaults. Names, marks and params grow together, so they
// stay in step: member 5 without extras gives User_ID, Join_Date, Phone_UDID with ?1, ?2, ?3.
// User_ID must not be among the columns, or it would be named twice.
void ServiceTest::addMember(long long id, const std::map<std::string, SqlValue>& columns) {
  std::map<std::string, SqlValue> all = {{"Phone_UDID", "device-" + std::to_string(id)},
                                         {"Join_Date", std::string("2026-01-01 10:00:00")}};
  for (const auto& [c, v] : columns) all[c] = v;
  std::string names = "User_ID", marks = "?1";
  std::vector<SqlValue> params{id};
  for (const auto& [c, v] : all) {
    params.push_back(v);
    names += ", " + c;
    marks += ", ?" + std::to_string(params.size());
  }
  sql("INSERT INTO Users_Info (" + names + ") VALUES (" + marks + ")", params);
  sql("INSERT INTO Users_Info2 (User_ID) VALUES (?1)", {id});
}

double ServiceTest::metric(const std::string& series) {
  const auto r = httpRequest(port('W'), "GET", "/metrics");
  EXPECT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.headers.count("content-type") ? r.headers.at("content-type") : "",
            "text/plain; version=0.0.4; charset=utf-8");
  std::string why;
  const auto parsed = parseMetrics(r.body, &why);
  EXPECT_TRUE(parsed) << why;
  if (!parsed) return 0;
  const auto it = parsed->find(series);
  // A series not yet exposed counts as 0, so a test can read a counter before its first event and
  // compare the difference later.
  return it == parsed->end() ? 0 : it->second;
}

// Two snapshots are equal when the tables hold the same rows, which lets a test show that a
// request changed nothing.
std::string ServiceTest::snapshot() {
  static const std::vector<std::string> tables = [] {
    std::vector<std::string> out;
    // The regex iterators point into this string, so it needs a name and must outlive the loop.
    const std::string s(sql::schemaSql());
    const std::regex re(R"(CREATE TABLE (\w+))");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
      out.push_back((*it)[1]);
    return out;
  }();
  std::string out;
  for (const auto& t : tables) {
    std::vector<std::string> lines;
    for (const auto& r : sql("SELECT * FROM " + t)) lines.push_back(r.dump());
    // Without ORDER BY the store may return rows in any order; sorting keeps that from looking
    // like a change.
    std::sort(lines.begin(), lines.end());
    out += t + ":\n";
    for (const auto& l : lines) out += l + "\n";
  }
  return out;
}

}  // namespace velk::service::test
