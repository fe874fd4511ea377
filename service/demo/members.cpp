// The demo members: both genders, a few cities, varied attributes and texts in the script
// each member would type in, photos taken in turn from the generated avatars.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "service/demo/internal.h"
#include "service/demo/tsv.h"
#include "shared/codec.h"

namespace velk::service::demo {
namespace {

// The country symbol must appear in countries.tsv: fillMembers looks it up with at(), which throws
// for an unknown symbol. Some of these symbols are also in kOtherNationalities, so the two lists
// may overlap.
struct City {
  const char* country;  // Country_Symbol
  double lat, lon;
  // A relative share in the draw. fillMembers adds the weights up itself, so a city can be added
  // without rebalancing the others to keep the sum at 100.
  int weight;
};

constexpr City kCities[] = {
    {"jo", 31.9539, 35.9106, 24},  // Amman
    {"sa", 24.7136, 46.6753, 22},  // Riyadh
    {"ae", 25.2048, 55.2708, 16},  // Dubai
    {"eg", 30.0444, 31.2357, 18},  // Cairo
    {"qa", 25.2854, 51.5310, 10},  // Doha
    {"kw", 29.3759, 47.9774, 10},  // Kuwait City
};

// Nationalities of members who live outside their own country, and second passports.
constexpr const char* kOtherNationalities[] = {"sy", "ps", "lb", "iq", "jo", "eg",
                                               "ma", "tn", "sd", "ye", "dz", "sa"};
// Each symbol must be present in countries.tsv, or countries.at() throws in the middle of the
// fill.
constexpr const char* kSecondPassports[] = {"us", "gb", "ca", "de", "fr", "au", "tr", "se"};
constexpr const char* kModels[] = {"SM-A546E",   "SM-S911B", "Redmi Note 12", "iPhone14,5",
                                   "iPhone15,2", "Pixel 7",  "HUAWEI P30",    "OPPO A78"};

// Group sizes of the lookup tables, read from the same data the lookups are made of.
std::map<std::string, int> lookupSizes() {
  // Counts the rows per table name. code() then draws from 1 to that count, so the codes of a
  // table must run 1, 2, 3 without a gap. One row carries both languages and therefore counts as
  // one code.
  std::map<std::string, int> sizes;
  for (const auto& f : embeddedTable("lookups.tsv", 4)) sizes[f[0]] += 1;
  return sizes;
}

// One text in both languages. Names keep gender 0 because loadTexts already sorts them into lists
// by gender.
struct Bilingual {
  std::string en, ar;
  int gender = 0;  // who would write it: 0 either, 1 a man, 2 a woman
};

// byColumn is keyed by the Users_Info column the text is meant for, such as "User_Job". Family
// names are shared by men and women. pickFor hands out references into these lists, so the object
// must outlive their use.
struct Texts {
  std::vector<Bilingual> male, female, family, notes;
  std::map<std::string, std::vector<Bilingual>> byColumn;
};

// Anything but exactly "1" or "2" counts as written by either gender, an empty field included; no
// error is raised.
int genderField(const std::string& field) {
  return field == "1" ? 1 : field == "2" ? 2 : 0;
}

Texts loadTexts() {
  Texts t;
  for (const auto& f : embeddedTable("names.tsv", 3)) {
    // "1" is a man's given name, "2" a woman's, and any other value makes the row a family name.
    auto& list = f[0] == "1" ? t.male : f[0] == "2" ? t.female : t.family;
    list.push_back({f[1], f[2]});
  }
  for (const auto& f : embeddedTable("notes.tsv", 3)) {
    // The backslash-n pairs become real line feeds here, before fillMembers applies unClean. In
    // the other order the backslash would be encoded first and the pair no longer found.
    t.notes.push_back({withLineBreaks(f[1]), withLineBreaks(f[2]), genderField(f[0])});
  }
  for (const auto& f : embeddedTable("texts.tsv", 4)) {
    // The column name comes first here and the gender second, while notes.tsv starts with the
    // gender.
    t.byColumn[f[0]].push_back({f[2], f[3], genderField(f[1])});
  }
  return t;
}

// One of the texts that a member of this gender would write (Arabic is gendered).
const Bilingual& pickFor(Rng& rng, const std::vector<Bilingual>& list, int gender) {
  // Pointers avoid copying the texts, and the returned reference points into list itself, so it
  // stays valid as long as the list does.
  std::vector<const Bilingual*> fitting;
  for (const auto& b : list) {
    if (b.gender == 0 || b.gender == gender) fitting.push_back(&b);
  }
  // Stops with a clear message. rng.pick on an empty list would ask for a number in [0, -1] and so
  // divide by zero.
  if (fitting.empty())
    throw std::runtime_error("demo data: no text for gender " + std::to_string(gender));
  return *rng.pick(fitting);
}

// Maps a country symbol to its id. If a symbol came twice, the later row would win.
std::map<std::string, long long> countryIds() {
  std::map<std::string, long long> ids;
  for (const auto& f : embeddedTable("countries.tsv", 5)) ids[f[1]] = std::stoll(f[0]);
  return ids;
}

// Gives nullopt when the file cannot be opened; an empty file gives an empty string, which still
// counts as read.
std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The generated avatars are numbered by figure: odd numbers show a man, multiples of four a
// woman in hijab, the other even numbers a woman. Each member takes the next file of the
// matching kind (any file when that kind is missing), in number order.
class PhotoPools {
 public:
  explicit PhotoPools(const std::string& dir) {
    // With an error code, the check reports a missing folder as false instead of throwing. The
    // pools then stay empty and members are made without photos.
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      // The extension is compared exactly, so "7.JPG" is left out.
      if (entry.is_regular_file(ec) && entry.path().extension() == ".jpg") {
        files.push_back(entry.path());
      }
    }
    // A directory is listed in no fixed order, so without sorting the same seed could hand out
    // different photos. Comparing lengths first gives number order: "9.jpg" comes before "10.jpg",
    // which plain text order would reverse.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
      auto na = a.filename().string(), nb = b.filename().string();
      return na.size() != nb.size() ? na.size() < nb.size() : na < nb;
    });
    for (const auto& f : files) {
      // Every photo goes into kAny, the numbered ones into a second pool as well. A file with
      // another kind of name is therefore used just when a wanted pool is empty.
      pools_[kAny].files.push_back(f);
      const std::string stem = f.stem().string();
      // Digits alone, and at most six of them, keep std::stoi from throwing: the largest number is
      // 999999.
      if (stem.empty() || stem.size() > 6 ||
          stem.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      int n = std::stoi(stem);
      // For example 3 goes to kMan, 4 and 8 to kHijab, and 6 to kWoman because 6 % 4 is 2.
      pools_[n % 2 ? kMan : n % 4 == 0 ? kHijab : kWoman].files.push_back(f);
    }
  }

  // kAny holds every file, so it alone tells whether there are photos.
  bool empty() const { return pools_[kAny].files.empty(); }

  // The bytes of the next photo for a member; nullptr when there is none or the file cannot
  // be read. Each file is read once.
  const std::string* next(int gender, bool wearsHijab) {
    // wearsHijab is ignored for gender 1.
    Pool& wanted = pools_[gender == 1 ? kMan : wearsHijab ? kHijab : kWoman];
    // The fallback advances the counter of kAny, not that of the empty pool, so members of
    // different missing kinds share one sequence.
    Pool& pool = wanted.files.empty() ? pools_[kAny] : wanted;
    if (pool.files.empty()) return nullptr;
    // The counter keeps growing and the remainder wraps it: two files give 0, 1, 0, 1. The check
    // for an empty pool must come first, or this would divide by zero.
    const auto& path = pool.files[pool.used++ % pool.files.size()];
    auto cached = bytes_.find(path.string());
    // A failed read is stored as nullopt too, so a bad file is not tried again.
    if (cached == bytes_.end()) cached = bytes_.emplace(path.string(), readFile(path)).first;
    // The pointer leads into a std::map node, which does not move when other files are added, so
    // it stays valid as long as this object lives.
    return cached->second ? &*cached->second : nullptr;
  }

 private:
  // The values index pools_, whose size must match the number of kinds.
  enum Kind { kMan, kWoman, kHijab, kAny };
  struct Pool {
    std::vector<std::filesystem::path> files;
    // How many photos were handed out so far, not a position; next() reduces it to one.
    std::size_t used = 0;
  };
  Pool pools_[4];
  std::map<std::string, std::optional<std::string>> bytes_;
};

// Keeps trailing zeros, so 31.9 becomes "31.9000".
std::string fourDecimals(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

// Relies on localDate starting with a four-digit year.
int currentYear(long long now) {
  return std::stoi(localDate(now).substr(0, 4));
}

// A code of the group, or 0 (not given) now and then.
long long code(Rng& rng, const std::map<std::string, int>& sizes, const std::string& table,
               int unsetPercent = 8) {
  // The chance is drawn first, and a second number is drawn just when the value is given. An
  // unknown table name throws from at().
  if (rng.percent(unsetPercent)) return 0;
  return rng.between(1, sizes.at(table));
}

long long yesNo(Rng& rng) {
  return rng.between(0, 1);
}

// N is taken from the array, so a list can grow without a change here. The upper bound is N - 1
// because between() includes both ends.
template <std::size_t N>
const char* pickOne(Rng& rng, const char* const (&items)[N]) {
  return items[rng.between(0, static_cast<long long>(N) - 1)];
}

// What a member's rows are drawn from, drawn first and in this order (the demo data is the
// same for the same seed).
struct Drawn {
  long long id = 0;
  int gender = 0;
  bool arabic = false;  // writes in Arabic
  std::string nameEn, name;
  const City* city = nullptr;
  long long residence = 0, citizenship = 0, secondPassport = 0;
  bool online = false;
  long long lastLogin = 0, joined = 0;
  int age = 0;
  bool likesPets = false;
  long long religion = 0, hijab = 0;
};

// The demo's fixed inputs, read once for all members.
struct Sources {
  std::map<std::string, int> sizes = lookupSizes();
  Texts texts = loadTexts();
  std::map<std::string, long long> countries = countryIds();
  int cityWeights = 0;
  Sources() {
    for (const auto& c : kCities) cityWeights += c.weight;
  }
};

const City& pickCity(Rng& rng, int cityWeights) {
  int roll = static_cast<int>(rng.between(1, cityWeights));
  for (const auto& c : kCities) {
    if ((roll -= c.weight) <= 0) return c;
  }
  return kCities[0];
}

Drawn drawMember(Rng& rng, const Sources& src, long long id, long long now) {
  Drawn m;
  m.id = id;
  m.gender = rng.percent(50) ? 1 : 2;
  m.arabic = rng.percent(60);
  const Bilingual& given = rng.pick(m.gender == 1 ? src.texts.male : src.texts.female);
  const Bilingual& family = rng.pick(src.texts.family);
  m.nameEn = given.en + " " + family.en;
  m.name = rng.percent(4) ? "" : m.arabic ? given.ar + " " + family.ar : m.nameEn;
  m.city = &pickCity(rng, src.cityWeights);
  m.residence = src.countries.at(m.city->country);
  m.citizenship =
      rng.percent(72) ? m.residence : src.countries.at(pickOne(rng, kOtherNationalities));
  m.secondPassport = rng.percent(10) ? src.countries.at(pickOne(rng, kSecondPassports)) : 0;
  m.online = rng.percent(15);
  m.lastLogin =
      m.online ? now - rng.between(0, 50) : now - rng.between(10LL * 60, 30LL * 24 * 3600);
  m.joined = m.lastLogin - rng.between(3600, 540LL * 24 * 3600);
  m.age = static_cast<int>(rng.between(21, 49));
  m.likesPets = rng.percent(40);
  m.religion = code(rng, src.sizes, "User_Religions", 5);
  m.hijab = m.gender == 2 ? code(rng, src.sizes, "User_Hijabs", 5) : 0;
  return m;
}

// The Users_Info row; its values are drawn in column order.
Row profileRow(Rng& rng, const Sources& src, const Drawn& m, long long now) {
  const auto& sizes = src.sizes;
  // A text that this member would write, in the member's script, as the store keeps it.
  auto written = [&](const std::vector<Bilingual>& list) {
    const auto& b = pickFor(rng, list, m.gender);
    return unClean(m.arabic ? b.ar : b.en);
  };
  auto writtenFor = [&](const char* column) { return written(src.texts.byColumn.at(column)); };
  const int gender = m.gender;
  return {
      {"User_ID", number(m.id)},
      {"Phone_UDID", text("demo-device-" + std::to_string(m.id))},
      {"Phone_Model", text(pickOne(rng, kModels))},
      {"Phone_Platform", text(rng.percent(60) ? "android" : "ios")},
      {"User_Name", text(unClean(m.name))},
      {"User_Notes", text(rng.percent(10) ? "" : written(src.texts.notes))},
      {"User_Gender", number(gender)},
      {"User_Religion", number(m.religion)},
      {"User_Birth_Year", number(rng.percent(5) ? 0 : currentYear(now) - m.age)},
      {"User_Height", number(rng.percent(5) ? 0
                             : gender == 1  ? rng.between(165, 192)
                                            : rng.between(152, 178))},
      {"User_Weight", number(rng.percent(5) ? 0
                             : gender == 1  ? rng.between(62, 105)
                                            : rng.between(48, 85))},
      {"User_Body_Type", number(code(rng, sizes, "User_Body_Types"))},
      {"User_Hair_Color", number(code(rng, sizes, "User_Hair_Colors"))},
      {"User_Hair_Length", number(code(rng, sizes, "User_Hair_Lengths"))},
      {"User_Skin_Color", number(code(rng, sizes, "User_Skin_Colors"))},
      {"User_Eye_Color", number(code(rng, sizes, "User_Eye_Colors"))},
      {"User_Music", number(yesNo(rng))},
      {"User_Movies", number(yesNo(rng))},
      {"User_Books", number(yesNo(rng))},
      {"User_Income", number(code(rng, sizes, "User_Incomes", 15))},
      {"User_Marital_Status", number(code(rng, sizes, "User_Marital_Statuss", 3))},
      {"User_Smoking", number(code(rng, sizes, "User_Smokings"))},
      {"User_Education", number(code(rng, sizes, "User_Educations"))},
      {"User_Other_Nat_Accepted", number(yesNo(rng))},
      {"User_Polygammy_Accepted", number(yesNo(rng))},
      {"User_Misyar_Accepted", number(rng.percent(25) ? 1 : 0)},
      {"User_Allow_Messages", number(rng.percent(92) ? 1 : 0)},
      {"User_Like_Pets", number(m.likesPets ? 1 : 0)},
      {"User_Which_Pets", text(m.likesPets ? writtenFor("User_Which_Pets") : "")},
      {"User_Country", number(m.residence)},
      {"User_Citizenship", number(m.citizenship)},
      {"User_Other_Citizenships", number(m.secondPassport)},
      {"User_Fav_Color", number(code(rng, sizes, "User_Fav_Colors"))},
      {"User_Own_Business", number(rng.percent(20) ? 1 : 0)},
      {"User_Job", text(writtenFor("User_Job"))},
      {"User_Car", number(yesNo(rng))},
      {"User_House", number(yesNo(rng))},
      {"User_Have_Kids", number(rng.percent(20) ? 1 : 0)},
      {"User_Want_Kids", number(rng.percent(80) ? 1 : 0)},
      {"User_Food_Type", text(writtenFor("User_Food_Type"))},
      {"User_Walking", number(yesNo(rng))},
      {"User_Sports", text(writtenFor("User_Sports"))},
      {"User_Video_Games", text(writtenFor("User_Video_Games"))},
      {"User_Hijab", number(m.hijab)},
      {"User_Wants_Hijab", number(yesNo(rng))},
      {"User_Hairy", number(gender == 1 ? yesNo(rng) : 0)},
      {"User_Lower_Upper_Body", text(writtenFor("User_Lower_Upper_Body"))},
      {"User_Belly", number(code(rng, sizes, "User_Bellys"))},
      {"User_Travel", number(yesNo(rng))},
      {"User_Tidy", number(code(rng, sizes, "User_Tidys"))},
      {"User_Mota7arrer", number(code(rng, sizes, "User_Mota7arrers"))},
      {"User_News", number(yesNo(rng))},
      {"User_Diseases", text(writtenFor("User_Diseases"))},
      {"User_Clothing", text(writtenFor("User_Clothing"))},
      {"User_Hamooleh", text(writtenFor("User_Hamooleh"))},
      {"User_Mathhab", text(m.religion == 1 ? writtenFor("User_Mathhab") : "")},
      {"User_Tattoo", number(rng.percent(7) ? 1 : 0)},
      {"User_Viewed", number(rng.between(0, 400))},
      {"User_Liked", number(rng.between(0, 40))},
      {"User_Reported", number(rng.percent(8) ? rng.between(1, 3) : 0)},
      {"User_Blocked", number(rng.percent(8) ? rng.between(1, 2) : 0)},
      {"User_VIP", number(rng.percent(8) ? 1 : 0)},
      {"Opp_Gender_Search", number(rng.percent(70) ? 1 : 0)},
      {"Opp_Gender_Allow", number(rng.percent(85) ? 1 : 0)},
      {"Enable_Not", number(1)},
      {"Not_Lang", number(m.arabic ? kArabic : kEnglish)},
      {"Status", number(m.online ? 1 : 0)},
      {"Last_Login", number(m.lastLogin)},
      {"Join_Date", text(localDate(m.joined))},
  };
}

// Now and then an e-mail address made of the member's name.
void addEmail(Rng& rng, Row& row, const Drawn& m) {
  if (!rng.percent(30)) return;
  std::string mail = m.nameEn.empty() ? "member" : m.nameEn;
  std::transform(mail.begin(), mail.end(), mail.begin(), [](unsigned char c) {
    return c == ' ' ? '.' : static_cast<char>(std::tolower(c));
  });
  row.push_back({"User_Email", text(unClean(mail + std::to_string(m.id) + "@example.com"))});
}

// Some members never shared a position; the rest stand within about ten kilometres of their
// city's centre.
void addPosition(Rng& rng, Row& row, const City& city) {
  if (rng.percent(8)) return;
  double lat = city.lat + (rng.unit() - 0.5) * 0.16;
  double lon = city.lon + (rng.unit() - 0.5) * 0.16;
  std::string latText = fourDecimals(lat), lonText = fourDecimals(lon);
  row.push_back({"User_GPS", text(latText)});
  row.push_back({"User_GPS2", text(lonText)});
  // Decimal texts: the numeric columns take them by conversion on both stores.
  row.push_back({"User_Lat", text(latText)});
  row.push_back({"User_Lon", text(lonText)});
}

// The Users_Info2 row: whom the member looks for.
Row preferencesRow(Rng& rng, const Drawn& m) {
  const int wanted = m.gender == 1 ? 2 : 1;
  return {{"User_ID", number(m.id)},
          {"User_Gender", number(wanted)},
          {"User_Marital_Status", number(rng.percent(60) ? 1 : 0)},
          {"User_Want_Kids", number(rng.percent(70) ? 1 : 0)},
          {"User_Religion", number(m.religion)},
          {"User_Smoking", number(rng.percent(50) ? 1 : 0)},
          {"User_Hijab", number(wanted == 2 && rng.percent(50) ? 2 : 0)},
          {"User_Other_Nat_Accepted", number(yesNo(rng))},
          {"User_Height1", number(wanted == 2 ? 150 : 165)},
          {"User_Height2", number(wanted == 2 ? 180 : 200)},
          {"User_Weight1", number(wanted == 2 ? 45 : 60)},
          {"User_Weight2", number(wanted == 2 ? 90 : 120)}};
}

}  // namespace

std::vector<MemberInfo> fillMembers(Sink& sink, const DemoOptions& options, Rng& rng,
                                    long long now) {
  const Sources src;
  PhotoPools photos(options.photoDir);
  std::vector<MemberInfo> members;
  for (int i = 0; i < options.members; ++i) {
    const Drawn m = drawMember(rng, src, kFirstMemberId + i, now);
    Row row = profileRow(rng, src, m, now);
    addEmail(rng, row, m);
    addPosition(rng, row, *m.city);
    sink.insert("Users_Info", row);
    sink.insert("Users_Info2", preferencesRow(rng, m));

    // Most members have a photo; a few show the placeholder.
    if (!photos.empty() && !rng.percent(10)) {
      // Hijab and niqab (codes 2 and 3) both show the covered figure.
      if (const std::string* bytes = photos.next(m.gender, m.hijab == 2 || m.hijab == 3)) {
        sink.storeMedia('A', "upload", "client_" + std::to_string(m.id) + ".jpg", *bytes);
      }
    }
    members.push_back({m.id, m.gender, m.nameEn});
  }
  return members;
}

}  // namespace velk::service::demo
