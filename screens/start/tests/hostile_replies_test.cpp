// Every request of the start-up flow in turn receives each of a set of hostile bodies while the
// others get their usual replies. Whatever arrives, the app must not crash, must end on a
// screen that the reply's failure handling leads to, must never send a non-digit id, and must
// leave every local file with its old content or a valid new one.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "core/captions.h"
#include "core/members.h"
#include "core/wire/sql.h"
#include "screens/testkit/sim_app.h"
#include "shared/codec.h"

namespace velk {
namespace {

using namespace velk::testing;

enum class Stage { GlobalSettings, LanguageList, Captions, BlockedFlag, SignIn };

const char* stageName(Stage s) {
  switch (s) {
    case Stage::GlobalSettings:
      return "GlobalSettings";
    case Stage::LanguageList:
      return "LanguageList";
    case Stage::Captions:
      return "Captions";
    case Stage::BlockedFlag:
      return "BlockedFlag";
    case Stage::SignIn:
      return "SignIn";
  }
  return "";
}

struct Hostile {
  std::string name;
  std::string body;
  int status = 200;
  bool waits = false;  // the poll keeps waiting: the sending screen stays as it is
};

// One row holding every key that a start-up screen reads, each with the JSON text `value`.
std::string rowWith(const std::string& value) {
  std::vector<std::string> keys = {
      "contactUS_W", "contactUS_Ph",  "contactUs_E",    "Andriod_V",      "user_Count",
      "Country_ID",  "Country_NameA", "Country_NameE",  "Country_Symbol", "RightToLeft",
      "Lua_ID",      "Phrase_ID",     "Phrase_Content", "Is_Blocked",     "C_User_Email"};
  for (const auto& field : currentUserFields()) keys.push_back(field.replyKey);
  std::string row = "{";
  for (const auto& key : keys) row += (row.size() > 1 ? ",\"" : "\"") + key + "\":" + value;
  return row + "}";
}

std::string rowsWith(const std::string& value) {
  return "[" + rowWith(value) + "]";
}

std::vector<Hostile> hostileBodies() {
  const std::string deep = std::string(250000, '[') + std::string(250000, ']');
  const std::string padding(2 * 1024 * 1024, 'x');
  std::string wrapped = "\"" + rowsWith("123") + "\"";
  wrapped = replaceAll(wrapped, "\":", "\\\":");
  wrapped = replaceAll(wrapped, ",\"", ",\\\"");
  wrapped = replaceAll(wrapped, "{\"", "{\\\"");
  return {
      {"EmptyBody", "", 200, true},
      {"NotJson", "Server busy"},
      {"HtmlErrorPage",
       "<html><head><title>500 - Internal server error.</title></head><body><h1>Server "
       "Error</h1><p>\"[An error]\"</p></body></html>",
       500},
      {"ObjectInsteadOfArray", rowWith("\"1\"")},
      {"ArrayOfNonObjects", "[1,\"two\",null,[3],true,1.5]"},
      {"NumbersForTexts", rowsWith("123")},
      {"TextsForNumbers", rowsWith("\"abc\"")},
      {"Nulls", rowsWith("null")},
      {"NestedArrays", rowsWith("[[1,[2,\"x\"]],{\"a\":[]}]")},
      {"Booleans", rowsWith("true")},
      {"HugeFloat", rowsWith("1e308")},
      {"HugeInteger", rowsWith("18446744073709551615")},
      {"BeyondDouble", rowsWith("1e400")},
      {"HugeDigitText", rowsWith("\"" + std::string(400, '9') + "\"")},
      {"NegativeIds", rowsWith("-7")},
      {"Fractions", rowsWith("42.5")},
      {"IdsWithLetters", rowsWith("\"42abc\"")},
      {"IdsWithSql", rowsWith("\"1 or 1=1; drop table Users_Info--\"")},
      {"InvalidUtf8", rowsWith("\"\xC3\x28\xFF\xFE\"")},
      {"RawNulBytes", rowsWith(std::string("\"4\0"
                                           "2\"",
                                           4))},
      {"EscapedNulBytes", rowsWith("\"42\\u0000\\n x\"")},
      {"LineBreaksInTexts", rowsWith("\"7\\r\\nx\\n\"")},
      {"SymbolWithLineBreak",
       "[{\"Country_ID\":\"7\",\"Country_NameA\":\"x\",\"Country_Symbol\":\"gb\\nzz\\r\\u0000\","
       "\"RightToLeft\":\"1\",\"Lua_ID\":1,\"Phrase_ID\":1,\"Is_Blocked\":0,\"C_User_ID\":\"7\"}]"},
      {"TwoMegabytesOfRows", "[" + rowWith("123") + ",{\"pad\":\"" + padding + "\"}]"},
      {"TwoMegabytesNotJson", padding},
      {"DeeplyNested", "[{\"Lua_ID\":1,\"Phrase_ID\":1,\"user_Count\":" + deep +
                           ",\"Country_ID\":" + deep + ",\"Phrase_Content\":" + deep +
                           ",\"C_User_ID\":" + deep + "}]"},
      {"EmptyArray", "[]"},
      {"EmptyRow", "[{}]"},
      {"MissingKeys", "[{\"other\":\"1\"}]"},
      {"StringWrappedNumbers", wrapped},
  };
}

const std::vector<Hostile>& bodies() {
  static const std::vector<Hostile> all = hostileBodies();
  return all;
}

// The cache text that the captions stage starts with: present, but not usable.
constexpr const char* kCorruptCache = "corrupt";

class HostileReplies : public SimApp,
                       public ::testing::WithParamInterface<std::tuple<Stage, std::size_t>> {
 protected:
  Stage stage() const { return std::get<0>(GetParam()); }
  const Hostile& hostile() const { return bodies()[std::get<1>(GetParam())]; }

  // The documents folder before the start, as each stage needs it to be reached.
  void prepare() {
    serveUsual();
    const SimResponse reply = SimResponse::text(hostile().body, hostile().status);
    switch (stage()) {
      case Stage::GlobalSettings:
        service.serve(kGlobalSelect, {reply});
        break;
      case Stage::LanguageList:
        service.serve(kCountriesSelect, {reply});
        break;
      case Stage::Captions:
        writeDoc("velk.ini", "229\ngb");
        writeDoc("langs.lang", kCorruptCache);
        service.serve(kCaptionsSelect, {reply});
        break;
      case Stage::BlockedFlag:
      case Stage::SignIn:
        writeDoc("velk.ini", "229\ngb");
        writeDoc("langs.lang", fixture("captions_bare.txt"));
        writeDoc("cred.velk", "42");
        service.serve(stage() == Stage::BlockedFlag ? kBlockedSelect : kLogin, {reply});
        break;
    }
    for (const char* name : {"cred.velk", "velk.ini", "langs.lang"}) before_[name] = readDoc(name);
  }

  bool alertShown(const std::string& title, const std::string& message) const {
    const SimAlert* alert = sim.ui.topAlert();
    return alert && alert->title == title && alert->message == message;
  }

  // Where the flow may end for this stage, given how the screens treat a reply that does not
  // decode and one that decodes into values of the wrong kind.
  void expectSensibleScreen() {
    const std::string at = scene();
    if (hostile().waits) {
      const char* sender[] = {"intro", "language", "loadlanguages", "login", "login"};
      EXPECT_EQ(at, sender[static_cast<int>(stage())]);
      EXPECT_TRUE(sim.ui.alerts().empty());
      return;
    }
    switch (stage()) {
      case Stage::GlobalSettings:
        EXPECT_TRUE((at == "intro" && (alertShown("Alert", "Unknown Error Try Again Please") ||
                                       shown("intro.update"))) ||
                    at == "language")
            << at;
        break;
      case Stage::LanguageList:
        EXPECT_EQ(at, "language");
        EXPECT_TRUE(sim.ui.alerts().empty());
        for (const auto& language : state().languages)
          EXPECT_TRUE(isDecimalId(language.id)) << language.id;
        break;
      case Stage::Captions:
        EXPECT_TRUE((at == "loadlanguages" && sim.find("Error Accessing Database")) || at == "home")
            << at;
        break;
      case Stage::BlockedFlag:
        EXPECT_TRUE(at == "home" || (at == "login" && shown("login.blocked"))) << at;
        break;
      case Stage::SignIn:
        EXPECT_TRUE((at == "login" && alertShown("Notice", "We could not sign you in")) ||
                    at == "home")
            << at;
        break;
    }
  }

  // Every id that went into a statement is a run of digits.
  void expectOnlyDigitIds() {
    for (const auto& r : sim.http.requests()) {
      const std::string body = r.body.size() > 11 ? r.body.substr(0, r.body.size() - 11) : "";
      for (const std::string needle : {"User_ID=", "Country_ID="}) {
        for (auto at = body.find(needle); at != std::string::npos; at = body.find(needle, at + 1)) {
          const auto from = at + needle.size();
          const std::string id = body.substr(from, body.find(' ', from) - from);
          EXPECT_TRUE(isDecimalId(id)) << needle << id << " in " << body.substr(0, 200);
        }
      }
    }
    EXPECT_TRUE(state().user.id.empty() || isDecimalId(state().user.id));
    EXPECT_TRUE(isDecimalId(state().languageId)) << state().languageId;
  }

  // Each file holds what it held before the start, or content that its reader accepts.
  void expectFilesOldOrValid() {
    auto unchanged = [&](const char* name, const std::optional<std::string>& now) {
      return now == before_[name];
    };
    auto cred = readDoc("cred.velk");
    EXPECT_TRUE(unchanged("cred.velk", cred) || (cred && isDecimalId(*cred)));
    auto ini = readDoc("velk.ini");
    if (!unchanged("velk.ini", ini)) {
      ASSERT_TRUE(ini);
      auto lines = split(*ini, "\n");
      EXPECT_EQ(lines.size(), 2u) << *ini;
      EXPECT_TRUE(isDecimalId(lines[0])) << *ini;
      EXPECT_EQ(lines.back().find_first_of(std::string("\r\0", 2)), std::string::npos);
    }
    auto cache = readDoc("langs.lang");
    if (!unchanged("langs.lang", cache)) {
      ASSERT_TRUE(cache);
      CaptionTable table;
      EXPECT_TRUE(table.buildFromReply(*cache));
    }
  }

  std::map<std::string, std::optional<std::string>> before_;
};

TEST_P(HostileReplies, NoCrashSensibleScreenDigitIdsAndIntactFiles) {
  prepare();
  start();
  sim.clock.advance(8000);
  // A language list that did give rows is followed through the choice and the caption fetch.
  if (stage() == Stage::LanguageList && !state().languages.empty()) {
    expectSensibleScreen();
    ASSERT_TRUE(tapId("language.row.0"));
    sim.clock.advance(8000);
    ASSERT_EQ(scene(), "disclaimer");
    // Accepting the terms writes velk.ini with the chosen row's values.
    ASSERT_TRUE(tapId("disclaimer.accept"));
    sim.clock.advance(500);
    EXPECT_EQ(scene(), "gender");
  } else {
    expectSensibleScreen();
  }
  expectOnlyDigitIds();
  expectFilesOldOrValid();
}

INSTANTIATE_TEST_SUITE_P(StartUp, HostileReplies,
                         ::testing::Combine(::testing::Values(Stage::GlobalSettings,
                                                              Stage::LanguageList, Stage::Captions,
                                                              Stage::BlockedFlag, Stage::SignIn),
                                            ::testing::Range<std::size_t>(0, bodies().size())),
                         [](const auto& info) {
                           return std::string(stageName(std::get<0>(info.param))) + "_" +
                                  bodies()[std::get<1>(info.param)].name;
                         });

}  // namespace
}  // namespace velk
