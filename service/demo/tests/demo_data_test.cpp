/*
 * Runs the demo generator into an in-memory sink and checks the recorded rows and media against
 * what the database schema, the codec and the app need. The DemoDataTest cases share one recording
 * of 200 members, made on first use from a fixed time, seed 1 and a temporary folder of four
 * generated avatars. Where a case needs other options, it fills a sink of its own. Expected values
 * come partly from the schema and the demo data files, which are read at run time through paths
 * given as macros.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "service/demo/demo_data.h"
#include "service/demo/internal.h"
#include "service/demo/media.h"
#include "service/demo/tests/recording_sink.h"
#include "service/demo/tests/schema.h"
#include "shared/codec.h"

namespace velk::service::demo {
namespace {

// A fixed clock keeps times and dates in the recording the same on every run, so the limits on
// Last_Login and the comparison of two dumps do not depend on when the tests run.
constexpr long long kNow = 1796126400;  // 2026-12-01 12:00:00 UTC

// The bytes double as the picture's identity: the photo test maps them back to n, so different
// numbers must give different bytes.
std::string avatar(int n) {
  return demoPicture(n, 40 + n, 64);
}

// A file that cannot be opened is reported but does not stop the caller, which goes on with an
// empty text. Callers therefore check separately that they found something to test.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Four avatars in a folder of their own, numbered like the generated ones: 1 and 3 show a
// man, 2 a woman, 4 a woman in hijab.
std::string avatarDir() {
  // Built once per process, on the first call. The process id in the folder name keeps test
  // processes that run side by side from writing into each other's files.
  static const std::string dir = [] {
    auto path = std::filesystem::path(::testing::TempDir()) /
                ("velk_demo_avatars_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    for (int i = 1; i <= 4; ++i) {
      // The temporary stream is closed at the end of the statement, so the picture is complete on
      // disk before the generator reads the folder.
      std::ofstream(path / (std::to_string(i) + ".jpg"), std::ios::binary) << avatar(i);
    }
    // A file that the generator has to pass over: if it were used as a photo, its bytes would
    // match none of the four avatars in the photo test.
    std::ofstream(path / "notes.txt") << "not a photo";
    return path.string();
  }();
  return dir;
}

class DemoDataTest : public ::testing::Test {
 protected:
  // Fills the sink on the first call and hands out the same constant recording afterwards, so the
  // cases cannot affect each other and the 200 members are generated only once for them.
  static const RecordingSink& demo() {
    static const RecordingSink sink = [] {
      RecordingSink s;
      fillDemoAt(s, DemoOptions{avatarDir(), 200, 1}, kNow);
      return s;
    }();
    return sink;
  }
};

TEST_F(DemoDataTest, EveryRowFitsTheSchema) {
  const auto schema = parseSchema(readText(VELK_SCHEMA_FILE));
  ASSERT_TRUE(schema.count("Users_Info")) << "schema not parsed";
  std::map<std::string, std::set<std::string>> keysSeen;
  for (const auto& row : demo().rows) {
    auto table = schema.find(row.table);
    ASSERT_NE(table, schema.end()) << "no table " << row.table;
    std::set<std::string> columns;
    for (const auto& [column, value] : row.columns) {
      // RecordedRow keeps columns as a list, not a map, so a column given twice is still visible
      // here.
      EXPECT_TRUE(columns.insert(column).second) << row.table << "." << column << " twice";
      auto type = table->second.columnTypes.find(column);
      ASSERT_NE(type, table->second.columnTypes.end())
          << "no column " << row.table << "." << column;
      if (type->second == "INTEGER" || type->second == "BIGINT") {
        EXPECT_FALSE(value.isText) << row.table << "." << column << " needs a number";
      } else if (type->second == "TEXT") {
        EXPECT_TRUE(value.isText) << row.table << "." << column << " needs a text";
      } else {  // floating point columns take a decimal text
        ASSERT_TRUE(value.isText) << row.table << "." << column;
        std::size_t used = 0;
        // stod stops at the first character that is not part of a number, so the count of used
        // characters must equal the length: "1.5x" uses 3 of 4 and fails. A text with no number at
        // all makes stod throw, which also fails the test.
        std::stod(value.text, &used);
        EXPECT_EQ(used, value.text.size()) << row.table << "." << column << "=" << value.text;
      }
    }
    std::string key;
    for (const auto& k : table->second.primaryKey) {
      const Value* v = row.get(k);
      ASSERT_NE(v, nullptr) << row.table << " row without key column " << k;
      // The separator keeps composite keys apart: (1, 23) gives "1|23|" and (12, 3) gives "12|3|",
      // where plain joining would give "123" for both.
      key += (v->isText ? v->text : std::to_string(v->number)) + "|";
    }
    // The key stays empty only for a table without a primary key, where equal rows are allowed.
    if (!key.empty()) {
      EXPECT_TRUE(keysSeen[row.table].insert(key).second) << row.table << " key " << key;
    }
  }
}

TEST_F(DemoDataTest, EveryCaptionTheAppReadsExistsInBothLanguages) {
  std::map<std::pair<long long, long long>, std::set<long long>> languages;
  for (const auto* row : demo().table("Captions")) {
    // An empty phrase counts as missing, so a caption with a row but no text still fails below.
    if (!row->str("Phrase_Content").empty()) {
      languages[{row->num("Lua_ID"), row->num("Phrase_ID")}].insert(row->num("Country_ID"));
    }
  }
  std::istringstream list(readText(std::string(VELK_DEMO_DATA_DIR) + "/caption_numbers.txt"));
  int checked = 0;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    // A line starts with screen/phrase or screen/first-last, and what follows the first space is
    // ignored. "16/1-3 text" gives screen 16 and phrases 1 to 3; "16/4" gives first and last both
    // 4.
    std::string number = line.substr(0, line.find(' '));
    long long screen = std::stoll(number.substr(0, number.find('/')));
    std::string phrases = number.substr(number.find('/') + 1);
    long long first = std::stoll(phrases.substr(0, phrases.find('-')));
    long long last = phrases.find('-') == std::string::npos
                         ? first
                         : std::stoll(phrases.substr(phrases.find('-') + 1));
    for (long long p = first; p <= last; ++p, ++checked) {
      // Indexing adds an empty set for a caption that has no row, so a missing caption shows up as
      // a mismatch. The sets must be equal, so a third language would fail too.
      EXPECT_EQ(languages[std::pair(screen, p)], (std::set<long long>{kEnglish, kArabic}))
          << "caption " << screen << "/" << p << " (" << line << ")";
    }
  }
  // Without this, a list that is empty or holds only comments would pass with nothing compared.
  EXPECT_GT(checked, 0) << "caption list not read";
}

// Texts the app passes through its decoder must not hold a character that the encoder
// replaces: such a character would break the statement or reply layers on the way.
TEST_F(DemoDataTest, DecodedTextsAreStoredInCodecForm) {
  const std::map<std::string, std::vector<std::string>> decoded = {
      {"Captions", {"Phrase_Content"}},
      {"Global_Variables", {"contactUS_W", "contactUS_Ph", "contactUs_E"}},
      {"Announcements", {"Title", "Ann_Content", "URL"}},
      {"Users_Info",
       {"User_Name", "User_Notes", "User_Email", "User_Job", "User_Which_Pets", "User_Food_Type",
        "User_Sports", "User_Video_Games", "User_Diseases", "User_Clothing", "User_Hamooleh",
        "User_Mathhab", "User_Lower_Upper_Body"}},
  };
  // Single-byte characters only. Digit groups are encoded too but are not looked for here, and the
  // Arabic question mark needs the separate search below.
  const std::string plain = "!#$%^&\\/?'\"-><;:{}[]`,~\n\r";
  for (const auto& row : demo().rows) {
    auto columns = decoded.find(row.table);
    if (columns == decoded.end()) continue;
    for (const auto& column : columns->second) {
      std::string v = row.str(column);
      EXPECT_EQ(v.find_first_of(plain), std::string::npos)
          << row.table << "." << column << ": " << v;
      // The Arabic question mark takes two bytes in UTF-8. It is searched as a sequence because
      // its first byte also begins many Arabic letters, which are stored unchanged.
      EXPECT_EQ(v.find("\xD8\x9F"), std::string::npos) << row.table << "." << column;
    }
  }
  // Line breaks written as backslash-n in the data files arrive as encoded line feeds.
  int terms = 0;
  for (const auto* row : demo().table("Captions")) {
    // "_007_" is the code of a backslash, so "_007_n" would mean that a backslash-n was encoded as
    // two characters instead of being turned into a line feed first.
    EXPECT_EQ(row->str("Phrase_Content").find("_007_n"), std::string::npos);
    if (row->num("Lua_ID") == 16 && row->num("Phrase_ID") == 1) {
      ++terms;
      EXPECT_NE(row->str("Phrase_Content").find("_025__026_"), std::string::npos);
    }
  }
  // One row per language; this also proves that the line feed check above really ran.
  EXPECT_EQ(terms, 2);
  for (const auto* row : demo().table("User_Messages")) {
    // Only messages of type 1 are checked for codec form. Types 2, 3 and 5 hold media file names
    // and type 4 a number, as the test of the first registered member shows.
    if (row->num("Msg_Type") == 1) {
      EXPECT_EQ(row->str("the_Msg").find_first_of(plain), std::string::npos);
    }
  }
}

TEST_F(DemoDataTest, LookupGroupsAreCompleteInBothLanguages) {
  // The tables of the attribute editor's sixteen groups, in group order.
  const std::vector<std::string> groups = {
      "User_Genders",    "User_Marital_Statuss", "User_Incomes",      "User_Educations",
      "User_Smokings",   "User_Religions",       "User_Body_Types",   "User_Hijabs",
      "User_Bellys",     "User_Hair_Colors",     "User_Hair_Lengths", "User_Skin_Colors",
      "User_Eye_Colors", "User_Mota7arrers",     "User_Tidys",        "User_Fav_Colors"};
  for (const auto& group : groups) {
    // Ids are kept in the order the rows were inserted, because the check below is about order as
    // well as completeness.
    std::map<long long, std::vector<long long>> idsByLanguage;
    for (const auto* row : demo().table(group)) {
      idsByLanguage[row->num("Country_ID")].push_back(row->num("Val_ID"));
      const std::string v = row->str("Loockup_Val");
      // A text that the encoder leaves unchanged holds nothing that would need decoding.
      EXPECT_FALSE(v.empty()) << group;
      // Option lists and ...V texts are shown undecoded and split at '@' and '#'.
      EXPECT_EQ(unClean(v), v) << group << ": " << v;
      EXPECT_EQ(v.find_first_of("@#"), std::string::npos) << group << ": " << v;
    }
    ASSERT_EQ(idsByLanguage.size(), 2U) << group;
    for (const auto& [language, ids] : idsByLanguage) {
      ASSERT_GE(ids.size(), 2U) << group;
      // Ids must run 1, 2, 3 and so on without gaps, in insertion order. With the equal sizes
      // checked below, each id then exists in both languages.
      for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<long long>(i + 1));
    }
    EXPECT_EQ(idsByLanguage[kEnglish].size(), idsByLanguage[kArabic].size()) << group;
  }
  for (const auto* row : demo().table("User_Fav_Colors")) {
    if (row->num("Val_ID") == 4 && row->num("Country_ID") == kEnglish) {
      EXPECT_EQ(row->str("Loockup_Val"), "Orange");
    }
  }
  for (const auto* row : demo().table("User_Genders")) {
    if (row->num("Country_ID") == kEnglish) {
      EXPECT_EQ(row->str("Loockup_Val"), row->num("Val_ID") == 1 ? "Male" : "Female");
    }
  }
}

TEST_F(DemoDataTest, CountriesHoldEveryCountryAndTheTwoLanguages) {
  std::set<long long> shown, offered;
  std::set<std::string> symbols;
  for (const auto* row : demo().table("Countries")) {
    long long id = row->num("Country_ID");
    const std::string symbol = row->str("Country_Symbol");
    EXPECT_EQ(symbol.size(), 2U) << id;
    for (char c : symbol) EXPECT_TRUE(c >= 'a' && c <= 'z') << symbol;
    EXPECT_FALSE(row->str("Country_NameE").empty()) << id;
    EXPECT_FALSE(row->str("Country_NameA").empty()) << id;
    // Shown without decoding: nothing that the app's reply unwrapping would rewrite.
    for (const char* column : {"Country_NameE", "Country_NameA"}) {
      EXPECT_EQ(row->str(column).find_first_of("\"[]\\"), std::string::npos) << id;
    }
    if (row->num("ShowMe") == 1) shown.insert(id);
    // Ids below kArabic are the countries a member can be given. kEnglish is one of them, so its
    // row serves both as a language and as the United Kingdom.
    if (id < kArabic) {
      offered.insert(id);
      EXPECT_TRUE(symbols.insert(symbol).second) << "two offered rows for " << symbol;
    }
    if (id == kArabic) {
      EXPECT_EQ(row->num("RightToLeft"), 1);
      EXPECT_EQ(row->str("Country_NameA"), "العربية");
    }
    if (id == kEnglish) {
      EXPECT_EQ(row->num("RightToLeft"), 0);
      EXPECT_EQ(row->str("Country_NameE"), "United Kingdom");
      EXPECT_EQ(row->str("Country_NameA"), "English");
    }
  }
  // ShowMe marks the languages, not the offered countries, so exactly two rows carry it.
  EXPECT_EQ(shown, (std::set<long long>{kEnglish, kArabic}));
  EXPECT_TRUE(offered.count(kEnglish));
  // ISO 3166-1 lists 249 entries; all but nine uninhabited or tiny ones are offered.
  EXPECT_EQ(demo().table("Countries").size(), 250U);
  // 249 entries less the nine left out give 240. The other 10 of the 250 rows have ids from
  // kArabic up, the Arabic language row among them.
  EXPECT_EQ(offered.size(), 240U);
  for (const char* s : {"jo", "sa", "ae", "eg", "qa", "kw", "ps", "us", "tr"}) {
    EXPECT_TRUE(symbols.count(s)) << s;
  }
}

TEST_F(DemoDataTest, MembersUseOnlyKnownCodesAndCountries) {
  std::map<std::string, std::set<long long>> codes;
  for (const auto& row : demo().rows) {
    // Lookup tables are recognised by their name and a Val_ID column, so a new one is covered
    // without a change here. User_ tables without that column, such as User_Messages, are passed
    // over.
    if (row.table.rfind("User_", 0) == 0 && row.get("Val_ID")) {
      codes[row.table].insert(row.num("Val_ID"));
    }
  }
  std::set<long long> offeredCountries;
  for (const auto* row : demo().table("Countries")) {
    if (row->num("Country_ID") < kArabic) offeredCountries.insert(row->num("Country_ID"));
  }
  const auto members = demo().table("Users_Info");
  ASSERT_EQ(members.size(), 200U);
  std::set<long long> genders, ids;
  std::set<std::string> devices;
  int withPosition = 0;
  for (const auto* m : members) {
    ids.insert(m->num("User_ID"));
    genders.insert(m->num("User_Gender"));
    EXPECT_TRUE(devices.insert(m->str("Phone_UDID")).second);
    for (const auto& [table, valid] : codes) {
      // "User_Marital_Statuss" gives "User_Marital_Status". Only the last letter goes, so a lookup
      // table must be named exactly as the member column plus "s".
      std::string column = table.substr(0, table.size() - 1);  // the table name less its "s"
      long long v = m->num(column);
      // 0 is accepted as no choice. A member row without the column yields -1 from num() and
      // fails, so a lookup table with no matching column is noticed.
      EXPECT_TRUE(v == 0 || valid.count(v)) << column << "=" << v;
    }
    for (const char* column : {"User_Country", "User_Citizenship"}) {
      EXPECT_TRUE(offeredCountries.count(m->num(column))) << column << "=" << m->num(column);
    }
    long long other = m->num("User_Other_Citizenships");
    EXPECT_TRUE(other == 0 || offeredCountries.count(other));
    if (m->num("User_Gender") == 1) {
      EXPECT_EQ(m->num("User_Hijab"), 0);
    }
    EXPECT_LE(m->num("Last_Login"), kNow);
    // Both sides are texts, so this holds only while the date form sorts in time order.
    EXPECT_LE(m->str("Join_Date"), localDate(m->num("Last_Login")));
    if (!m->str("User_GPS").empty()) ++withPosition;
  }
  EXPECT_EQ(*ids.begin(), kFirstMemberId);
  // The set is sorted, so these are the lowest and highest ids. The id after the last one is where
  // the demo messages are addressed.
  EXPECT_EQ(*ids.rbegin(), kFirstMemberId + 199);
  EXPECT_EQ(genders, (std::set<long long>{1, 2}));
  EXPECT_GT(withPosition, 150);
  EXPECT_LT(withPosition, 200) << "some members should have no position";
  EXPECT_EQ(demo().table("Users_Info2").size(), members.size());
}

// Arabic texts are written for a gender: a man never gets a text that only a woman would
// write, and the other way round.
TEST_F(DemoDataTest, GenderedTextsGoToMembersOfThatGender) {
  std::map<std::string, std::set<long long>> writtenBy;  // encoded text -> genders
  // Reads one data file and notes, for each text from field first on, the gender named in field
  // genderField. Rows with gender 0 are left out, as they suit both.
  auto collect = [&](const std::string& file, std::size_t genderField, std::size_t first) {
    std::istringstream in(readText(std::string(VELK_DEMO_DATA_DIR) + "/" + file));
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> f;
      std::istringstream fields(line);
      for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
      int g = std::stoi(f.at(genderField));
      if (g == 0) continue;
      for (std::size_t i = first; i < f.size(); ++i) {
        std::string t = f[i];
        for (auto pos = t.find("\\n"); pos != std::string::npos; pos = t.find("\\n"))
          t.replace(pos, 2, "\n");
        // The text goes through the same steps as in the generator, line feeds first and encoding
        // second; otherwise it would not equal the stored column and would silently go unchecked.
        writtenBy[unClean(t)].insert(g);
      }
    }
  };
  collect("notes.tsv", 0, 1);
  collect("texts.tsv", 1, 2);
  int checked = 0;
  for (const auto* m : demo().table("Users_Info")) {
    for (const char* column : {"User_Notes", "User_Job", "User_Lower_Upper_Body"}) {
      auto it = writtenBy.find(m->str(column));
      // A text listed for both genders says nothing about the member, nor does one that is not in
      // the files.
      if (it == writtenBy.end() || it->second.size() != 1) continue;
      // English job titles are the same for both; only an Arabic text can mismatch.
      if (m->str(column).find_first_of("\xD8\xD9") == std::string::npos) continue;
      ++checked;
      EXPECT_EQ(*it->second.begin(), m->num("User_Gender")) << column << ": " << m->str(column);
    }
  }
  // The loop skips whatever it cannot match, so a minimum count is needed to show that it compared
  // a fair number of texts.
  EXPECT_GT(checked, 50);
}

TEST_F(DemoDataTest, PhotosComeFromTheAvatarOfTheMembersKind) {
  std::map<std::string, int> avatarNumber;
  for (int i = 1; i <= 4; ++i) avatarNumber[avatar(i)] = i;
  std::map<long long, const RecordedRow*> members;
  for (const auto* m : demo().table("Users_Info")) members[m->num("User_ID")] = m;
  int photos = 0;
  std::set<int> used;
  for (const auto& m : demo().media) {
    // Member photos are on host 'A'; message photos and voices use the same folder name on 'C' and
    // 'B'.
    if (m.folder != "upload" || m.host != 'A') continue;
    ++photos;
    ASSERT_EQ(m.name.rfind("client_", 0), 0U) << m.name;
    // "client_" has 7 characters, and stoll stops at the dot. Rebuilding the name on the next line
    // rejects what stoll would let through, such as leading zeros or extra characters before
    // ".jpg".
    long long id = std::stoll(m.name.substr(7));
    EXPECT_EQ(m.name, "client_" + std::to_string(id) + ".jpg");
    ASSERT_TRUE(members.count(id)) << m.name;
    ASSERT_TRUE(avatarNumber.count(m.bytes)) << m.name << " is not one of the avatars";
    int n = avatarNumber[m.bytes];
    used.insert(n);
    long long hijab = members[id]->num("User_Hijab");
    if (members[id]->num("User_Gender") == 1) {
      // Avatars 1 and 3 are both right for a man, so only the odd number is checked. For women
      // each case leaves a single picture.
      EXPECT_EQ(n % 2, 1) << m.name;
    } else if (hijab == 2 || hijab == 3) {
      EXPECT_EQ(n, 4) << m.name;
    } else {
      EXPECT_EQ(n, 2) << m.name;
    }
  }
  EXPECT_GT(photos, 150);
  EXPECT_LT(photos, 200) << "a few members should show the placeholder";
  // Shows that the choice varies: a generator that gave every man avatar 1 would pass the checks
  // in the loop but fail here.
  EXPECT_EQ(used, (std::set<int>{1, 2, 3, 4}));

  RecordingSink without;
  // A photo folder that does not exist must cost only the photos: the ten members are still
  // created.
  fillDemoAt(without, DemoOptions{avatarDir() + "/missing", 10, 1}, kNow);
  for (const auto& m : without.media) EXPECT_NE(m.folder + m.host, std::string("uploadA"));
  EXPECT_EQ(without.table("Users_Info").size(), 10U);
}

TEST_F(DemoDataTest, FirstRegisteredMemberFindsUnreadMessagesOfEveryKind) {
  const long long recipient = kFirstMemberId + 200;  // the id the next registration takes
  std::set<long long> members;
  for (const auto* m : demo().table("Users_Info")) members.insert(m->num("User_ID"));
  EXPECT_FALSE(members.count(recipient));
  std::set<long long> kinds;
  for (const auto* msg : demo().table("User_Messages")) {
    EXPECT_EQ(msg->num("User_ID"), recipient);
    EXPECT_EQ(msg->num("Status"), 1);
    EXPECT_TRUE(members.count(msg->num("Sender_ID")));
    long long kind = msg->num("Msg_Type");
    kinds.insert(kind);
    const std::string content = msg->str("the_Msg");
    EXPECT_FALSE(content.empty());
    if (kind == 2) {
      const auto* photo = demo().findMedia('C', "upload", content);
      ASSERT_NE(photo, nullptr) << content;
      // These three bytes start a JPEG file.
      EXPECT_EQ(photo->bytes.substr(0, 3), "\xFF\xD8\xFF");
    } else if (kind == 3 || kind == 5) {
      const auto* voice = demo().findMedia('B', "upload", content);
      ASSERT_NE(voice, nullptr) << content;
      EXPECT_EQ(voice->bytes.substr(0, 4), "RIFF");
      // In a WAV file the "RIFF" mark is followed by a 4-byte size, so "WAVE" begins at byte 8.
      EXPECT_EQ(voice->bytes.substr(8, 4), "WAVE");
    } else if (kind == 4) {
      long long emote = std::stoll(content);
      EXPECT_TRUE(emote >= 1 && emote <= 31);
    }
  }
  EXPECT_EQ(kinds, (std::set<long long>{1, 2, 3, 4, 5, 6}));
  std::set<long long> senderGenders;
  for (const auto* msg : demo().table("User_Messages")) {
    for (const auto* m : demo().table("Users_Info")) {
      if (m->num("User_ID") == msg->num("Sender_ID")) senderGenders.insert(m->num("User_Gender"));
    }
  }
  // With senders of both genders, the newcomer has mail from the other gender whichever one is
  // chosen at registration.
  EXPECT_EQ(senderGenders, (std::set<long long>{1, 2})) << "a newcomer of either gender";
  const auto favourites = demo().table("Favored");
  EXPECT_FALSE(favourites.empty());
  for (const auto* f : favourites) {
    EXPECT_EQ(f->num("User_ID"), recipient);
    EXPECT_TRUE(members.count(f->num("Favored_ID")));
  }
}

// The member count asked for and what must come of it.
struct SmallCase {
  int members;
  int made;  // members actually created
  std::size_t messages;
};

class SmallDemoTest : public ::testing::TestWithParam<SmallCase> {};

// Tiny member counts still give the reference tables, and messages only with senders.
TEST_P(SmallDemoTest, FillsWhatTheMemberCountAllows) {
  RecordingSink s;
  fillDemoAt(s, DemoOptions{"", GetParam().members, 7}, kNow);
  EXPECT_EQ(s.table("Users_Info").size(), static_cast<std::size_t>(GetParam().made));
  EXPECT_EQ(s.table("User_Messages").size(), GetParam().messages);
  EXPECT_EQ(s.table("Countries").size(), 250U);
  EXPECT_FALSE(s.table("Captions").empty());
  for (const auto* m : s.table("User_Messages")) {
    // The recipient moves with the number of members created, not the number asked for: -5 creates
    // none, so messages would go to kFirstMemberId itself.
    EXPECT_EQ(m->num("User_ID"), kFirstMemberId + GetParam().made);
  }
}

// The step from 2 to 3 members is the threshold: two members give no messages, three give all 8. A
// negative count acts like 0.
INSTANTIATE_TEST_SUITE_P(Counts, SmallDemoTest,
                         ::testing::Values(SmallCase{0, 0, 0}, SmallCase{2, 2, 0},
                                           SmallCase{3, 3, 8}, SmallCase{-5, 0, 0}),
                         [](const auto& info) {
                           const int n = info.param.members;
                           // Test names may not contain a minus sign, so -5 becomes
                           // "minus5_members".
                           return (n < 0 ? "minus" : "") + std::to_string(n < 0 ? -n : n) +
                                  "_members";
                         });

TEST_F(DemoDataTest, AnnouncementsOfEveryTypeInBothLanguagesWithTheirMedia) {
  std::map<long long, std::set<long long>> activeTypes;
  long long lastId = 0;
  for (const auto* a : demo().table("Announcements")) {
    // Ids must be positive and rise from row to row. This covers inactive announcements too, which
    // the checks after the Status test leave out.
    EXPECT_GT(a->num("ID"), lastId);
    lastId = a->num("ID");
    if (a->num("Status") != 1) continue;
    long long type = a->num("Ann_Type");
    activeTypes[a->num("Country_ID")].insert(type);
    if (type >= 2) {
      const auto* file = demo().findMedia('A', "anns", a->str("URL"));
      ASSERT_NE(file, nullptr) << a->str("URL");
      // Type 2 is a JPEG picture; types 3 and 4 are files that begin like "RIFF". Type 1 needs no
      // file.
      EXPECT_EQ(file->bytes.substr(0, 2), type == 2 ? "\xFF\xD8" : "RI");
    }
  }
  const std::set<long long> all = {1, 2, 3, 4};
  EXPECT_EQ(activeTypes[kEnglish], all);
  EXPECT_EQ(activeTypes[kArabic], all);
}

TEST_F(DemoDataTest, GlobalSettingsLetTheAppIn) {
  const auto rows = demo().table("Global_Variables");
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0]->num("Andriod_V"), 104);
  EXPECT_EQ(rows[0]->num("Is_System_Active"), 1);
  EXPECT_EQ(rows[0]->num("user_Count"), 200);
  EXPECT_EQ(rows[0]->str("contactUS_Ph").substr(0, 6), "eb_eb_");  // "00..." in codec form
}

TEST_F(DemoDataTest, SameSeedSameDataOtherSeedOtherMembers) {
  RecordingSink again, other;
  fillDemoAt(again, DemoOptions{avatarDir(), 200, 1}, kNow);
  fillDemoAt(other, DemoOptions{avatarDir(), 200, 2}, kNow);
  // The dump covers order as well as content, so a generator that walked an unordered container
  // could fail here even with equal rows.
  EXPECT_EQ(again.dump(), demo().dump());
  auto members = [](const RecordingSink& s) {
    std::string out;
    for (const auto* m : s.table("Users_Info")) out += m->str("User_Name") + m->str("User_GPS");
    return out;
  };
  // Only names and positions are compared, because a difference elsewhere in the dump would not
  // prove that the members changed.
  EXPECT_NE(members(other), members(demo()));
}

}  // namespace
}  // namespace velk::service::demo
