// The reference tables: the settings row, countries and languages, captions, lookup values.
#include <map>
#include <stdexcept>
#include <string>

#include "service/demo/internal.h"
#include "service/demo/tsv.h"
#include "shared/codec.h"

namespace velk::service::demo {
namespace {

// std::stoll stops at the first character it can't use, so the count of characters used is checked
// as well: "12x" uses 2 of 3 and is refused. Empty, non-numeric and out-of-range fields make it
// throw. All of these end in the one error below, which names the file and the field.
long long toNumber(const std::string& field, std::string_view file) {
  try {
    std::size_t used = 0;
    long long n = std::stoll(field, &used);
    if (used == field.size()) return n;
  } catch (const std::exception&) {
  }
  throw std::runtime_error("demo data file " + std::string(file) + ": not a number: " + field);
}

}  // namespace

// Turns the two characters backslash and n into one line feed, so a four-character a\nb comes out
// as three. Any other backslash, including one at the very end, is kept as it stands.
std::string withLineBreaks(const std::string& tsvText) {
  std::string out;
  out.reserve(tsvText.size());
  for (std::size_t i = 0; i < tsvText.size(); ++i) {
    if (tsvText[i] == '\\' && i + 1 < tsvText.size() && tsvText[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(tsvText[i]);
    }
  }
  return out;
}

// Inserts the single settings row, with ID 1. A negative member count is stored as 0, matching
// fillMembers, whose loop then adds nobody.
void fillGlobals(Sink& sink, const DemoOptions& options) {
  sink.insert("Global_Variables",
              {{"ID", number(1)},
               {"Hour_Difference", number(kHourDifference)},
               {"contactUS_W", text(unClean("https://velk.example"))},
               {"contactUS_Ph", text(unClean("00962791234567"))},
               {"contactUs_E", text(unClean("support@velk.example"))},
               {"Andriod_V", number(104)},
               {"Apple_V", number(104)},
               {"admin_Google_ID", text("")},
               {"Is_System_Active", number(1)},
               {"Admin_Message", text(unClean("Welcome to Velk!"))},
               {"user_Count", number(options.members > 0 ? options.members : 0)}});
}

// Joins two tables on their id into Countries: first every country, with its language's values
// where the ids match, then the languages no country took.
void fillCountries(Sink& sink) {
  struct Language {
    std::string symbol, nameA, nameE;
    long long rightToLeft, orderBy;
  };
  // Keyed by id, so a repeated id keeps its last line and the leftovers are inserted in ascending
  // id order.
  std::map<long long, Language> languages;
  for (const auto& f : embeddedTable("languages.tsv", 6)) {
    languages[toNumber(f[0], "languages.tsv")] = {f[1], f[2], f[3], toNumber(f[4], "languages.tsv"),
                                                  toNumber(f[5], "languages.tsv")};
  }
  auto put = [&sink](long long id, const std::string& nameA, const std::string& nameE,
                     const std::string& symbol, long long rtl, long long showMe, long long order) {
    sink.insert("Countries", {{"Country_ID", number(id)},
                              {"Country_NameA", text(nameA)},
                              {"Country_NameE", text(nameE)},
                              {"Country_Symbol", text(symbol)},
                              {"RightToLeft", number(rtl)},
                              {"ShowMe", number(showMe)},
                              {"Order_By", number(order)}});
  };
  for (const auto& f : embeddedTable("countries.tsv", 5)) {
    long long id = toNumber(f[0], "countries.tsv");
    auto lang = languages.find(id);
    if (lang == languages.end()) {
      // No language has this id, so the row gets ShowMe 0 and RightToLeft 0.
      put(id, f[3], f[2], f[1], 0, 0, toNumber(f[4], "countries.tsv"));
    } else {
      // A country that is also a language entry: the nationality list shows its English
      // country name, the language screen its Country_NameA (the language's own name).
      put(id, lang->second.nameA, f[2], f[1], lang->second.rightToLeft, 1,
          toNumber(f[4], "countries.tsv"));
      // Erased only after its values were used; otherwise the loop below would insert this id a
      // second time.
      languages.erase(lang);
    }
  }
  for (const auto& [id, lang] : languages) {
    put(id, lang.nameA, lang.nameE, lang.symbol, lang.rightToLeft, 1, lang.orderBy);
  }
}

void fillCaptions(Sink& sink) {
  for (const auto& f : embeddedTable("captions.tsv", 4)) {
    long long screen = toNumber(f[0], "captions.tsv");
    long long phrase = toNumber(f[1], "captions.tsv");
    for (auto [language, content] : {std::pair{kEnglish, &f[2]}, std::pair{kArabic, &f[3]}}) {
      sink.insert("Captions", {{"Country_ID", number(language)},
                               {"Lua_ID", number(screen)},
                               {"Phrase_ID", number(phrase)},
                               {"Phrase_Content", text(unClean(withLineBreaks(*content)))}});
    }
  }
}

// The first field names the target table. Ids within a table must run from 1 without gaps, because
// members draw codes from 1 to the table's line count: three lines allow 1 to 3, and 0 means not
// given.
void fillLookups(Sink& sink) {
  for (const auto& f : embeddedTable("lookups.tsv", 4)) {
    long long id = toNumber(f[1], "lookups.tsv");
    for (auto [language, content] : {std::pair{kEnglish, &f[2]}, std::pair{kArabic, &f[3]}}) {
      sink.insert(f[0], {{"Country_ID", number(language)},
                         {"Val_ID", number(id)},
                         {"Loockup_Val", text(unClean(*content))}});
    }
  }
}

}  // namespace velk::service::demo
