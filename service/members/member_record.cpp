/*
 * Reads one member's row in two shapes: the record sent at sign-in and the profile shown to a
 * member. The column tables at the top drive two builders, which turn them into SELECT statements
 * whose aliases are the keys of the returned Row. Each load function builds its statement once,
 * then runs it with bound values and returns the first row, or nullopt when there is none. A
 * change to a table therefore changes both the SQL and the keys the client sees.
 */
#include "service/members/member_record.h"

#include <string_view>
#include <vector>

namespace velk::service {
namespace {

// Users_Info columns sent back as "C_" + column at sign-in, in the order of the app's record.
constexpr std::string_view kSignInColumns[] = {"User_ID",
                                               "User_Phone",
                                               "User_Name",
                                               "User_Notes",
                                               "User_GPS",
                                               "User_GPS2",
                                               "User_Gender",
                                               "User_Religion",
                                               "User_Birth_Year",
                                               "User_Height",
                                               "User_Weight",
                                               "User_Body_Type",
                                               "User_Hair_Color",
                                               "User_Hair_Length",
                                               "User_Skin_Color",
                                               "User_Eye_Color",
                                               "User_Music",
                                               "User_Movies",
                                               "User_Books",
                                               "User_Income",
                                               "User_Marital_Status",
                                               "User_Smoking",
                                               "User_Education",
                                               "User_Other_Nat_Accepted",
                                               "User_Polygammy_Accepted",
                                               "User_Misyar_Accepted",
                                               "User_Allow_Messages",
                                               "User_Like_Pets",
                                               "User_Which_Pets",
                                               "User_Country",
                                               "User_Citizenship",
                                               "User_Other_Citizenships",
                                               "User_Fav_Color",
                                               "User_Own_Business",
                                               "User_Job",
                                               "User_Car",
                                               "User_House",
                                               "User_Have_Kids",
                                               "User_Want_Kids",
                                               "User_Food_Type",
                                               "User_Walking",
                                               "User_Sports",
                                               "User_Video_Games",
                                               "User_Hijab",
                                               "User_Wants_Hijab",
                                               "User_Hairy",
                                               "User_Lower_Upper_Body",
                                               "User_Belly",
                                               "User_Travel",
                                               "User_Tidy",
                                               "User_Mota7arrer",
                                               "User_News",
                                               "User_Diseases",
                                               "User_Clothing",
                                               "User_Reported",
                                               "User_Blocked",
                                               "User_Hamooleh",
                                               "User_Mathhab",
                                               "User_Tattoo",
                                               "User_Viewed",
                                               "User_Liked",
                                               "User_VIP"};

// Account flags sent under their own column names.
constexpr std::string_view kSignInFlags[] = {
    "Opp_Gender_Search", "Opp_Gender_Allow",  "Enable_Not",   "Not_Lang",
    "Account_Deleted",   "Same_Country_Only", "Same_Nat_Only"};

// Profile columns ("U_" + column); those with a lookup table also get "U_" + column + "V".
struct ProfileColumn {
  // Used both as a column of Users_Info and as the stem of the result keys, so renaming an entry
  // also renames its keys.
  std::string_view column;
  // Plain sends the stored value alone. Lookup adds a text from the column's own table, chosen by
  // language; Country adds the symbol from Countries, which does not depend on the language.
  enum { Plain, Lookup, Country } kind;
};
// The order here sets the order of the result columns and the numbering of the join aliases. An
// entry marked Lookup needs a table with the name lookupTableFor gives, or the whole profile query
// fails.
constexpr ProfileColumn kProfileColumns[] = {
    {"User_Name", ProfileColumn::Plain},
    {"User_Notes", ProfileColumn::Plain},
    {"User_Gender", ProfileColumn::Plain},
    {"User_Religion", ProfileColumn::Lookup},
    {"User_Birth_Year", ProfileColumn::Plain},
    {"User_Height", ProfileColumn::Plain},
    {"User_Weight", ProfileColumn::Plain},
    {"User_Body_Type", ProfileColumn::Lookup},
    {"User_Hair_Color", ProfileColumn::Lookup},
    {"User_Hair_Length", ProfileColumn::Lookup},
    {"User_Skin_Color", ProfileColumn::Lookup},
    {"User_Eye_Color", ProfileColumn::Lookup},
    {"User_Music", ProfileColumn::Plain},
    {"User_Movies", ProfileColumn::Plain},
    {"User_Books", ProfileColumn::Plain},
    {"User_Income", ProfileColumn::Lookup},
    {"User_Marital_Status", ProfileColumn::Lookup},
    {"User_Smoking", ProfileColumn::Lookup},
    {"User_Education", ProfileColumn::Lookup},
    {"User_Other_Nat_Accepted", ProfileColumn::Plain},
    {"User_Polygammy_Accepted", ProfileColumn::Plain},
    {"User_Misyar_Accepted", ProfileColumn::Plain},
    {"User_Allow_Messages", ProfileColumn::Plain},
    {"User_Like_Pets", ProfileColumn::Plain},
    {"User_Which_Pets", ProfileColumn::Plain},
    {"User_Country", ProfileColumn::Country},
    {"User_Citizenship", ProfileColumn::Country},
    {"User_Fav_Color", ProfileColumn::Lookup},
    {"User_Own_Business", ProfileColumn::Plain},
    {"User_Job", ProfileColumn::Plain},
    {"User_Car", ProfileColumn::Plain},
    {"User_House", ProfileColumn::Plain},
    {"User_Have_Kids", ProfileColumn::Plain},
    {"User_Want_Kids", ProfileColumn::Plain},
    {"User_Food_Type", ProfileColumn::Plain},
    {"User_Walking", ProfileColumn::Plain},
    {"User_Sports", ProfileColumn::Plain},
    {"User_Video_Games", ProfileColumn::Plain},
    {"User_Hijab", ProfileColumn::Lookup},
    {"User_Wants_Hijab", ProfileColumn::Plain},
    {"User_Hairy", ProfileColumn::Plain},
    {"User_Lower_Upper_Body", ProfileColumn::Plain},
    {"User_Belly", ProfileColumn::Lookup},
    {"User_Travel", ProfileColumn::Plain},
    {"User_Tidy", ProfileColumn::Lookup},
    {"User_Mota7arrer", ProfileColumn::Lookup},
    {"User_News", ProfileColumn::Plain},
    {"User_Diseases", ProfileColumn::Plain},
    {"User_Clothing", ProfileColumn::Plain},
    {"User_Reported", ProfileColumn::Plain},
    {"User_Blocked", ProfileColumn::Plain},
    {"User_Hamooleh", ProfileColumn::Plain},
    {"User_Mathhab", ProfileColumn::Plain},
    {"User_Tattoo", ProfileColumn::Plain},
    {"User_Viewed", ProfileColumn::Plain},
    {"User_Liked", ProfileColumn::Plain},
    {"User_VIP", ProfileColumn::Plain},
};

// PostgreSQL folds an unquoted alias to lower case, so the quotes are what preserves keys such as
// "U_User_Name". Nothing is escaped: a key must not contain a double quote itself.
std::string dq(std::string_view key) {
  return "\"" + std::string(key) + "\"";
}

// Collects the select list and the joins side by side in one pass over kProfileColumns. The
// finished statement expects ?1 as the member shown, ?2 as the language of the lookup texts and ?3
// as the member whose likes are checked.
std::string buildProfileSql() {
  std::string cols, joins;
  int n = 0;
  for (const auto& c : kProfileColumns) {
    const std::string col(c.column);
    // Each piece added to the list ends in a comma and a space, so the text appended last must end
    // without one.
    cols += "a." + col + " AS " + dq("U_" + col) + ", ";
    if (c.kind == ProfileColumn::Plain) continue;
    // Numbers the joined tables alone, as plain columns have already been skipped: User_Religion
    // gets j1 and User_Body_Type, five entries later, gets j2. Separate aliases are needed because
    // Countries is joined more than once.
    const std::string alias = "j" + std::to_string(++n);
    if (c.kind == ProfileColumn::Lookup) {
      // For User_Religion this adds COALESCE(j1.Loockup_Val, '') under the key "U_User_ReligionV".
      // A value with no text in the requested language arrives as an empty string instead of null.
      cols += "COALESCE(" + alias + ".Loockup_Val, '') AS " + dq("U_" + col + "V") + ", ";
      joins.append(" LEFT JOIN ").append(lookupTableFor(col)).append(" ").append(alias);
      // The lookup tables keep the language in Country_ID, which is why it is compared with ?2 and
      // not with the member's country. The test belongs in the ON clause: in WHERE it would drop
      // the member's whole row whenever one text is missing.
      joins.append(" ON ").append(alias).append(".Country_ID = ?2 AND ").append(alias);
      joins.append(".Val_ID = a.").append(col);
    } else {
      // The key gets the same "V" ending as a lookup text, so a reader of the row finds the shown
      // form of either kind in the same way.
      cols += "COALESCE(" + alias + ".Country_Symbol, '') AS " + dq("U_" + col + "V") + ", ";
      joins.append(" LEFT JOIN Countries ").append(alias).append(" ON ").append(alias);
      joins.append(".Country_ID = a.").append(col);
    }
  }
  // The other nationality is shown as a flag, so it travels as its country symbol.
  cols += "COALESCE(oc.Country_Symbol, '') AS \"U_User_Other_Citizenships\", ";
  // The alias oc cannot clash with the numbered ones. The profile carries just the symbol for this
  // column, whereas the sign-in record sends the stored value as "C_User_Other_Citizenships".
  joins += " LEFT JOIN Countries oc ON oc.Country_ID = a.User_Other_Citizenships";
  // EXISTS gives 1 or 0 however many matching rows Favored holds, where a join would repeat the
  // member's row for duplicates. This last piece has no trailing comma, as FROM follows it.
  cols +=
      "CASE WHEN EXISTS (SELECT 1 FROM Favored f WHERE f.User_ID = ?3 AND f.Favored_ID = "
      "a.User_ID) THEN 1 ELSE 0 END AS \"U_Did_I_Like\", a.Join_Date AS \"U_Join_Date\", "
      "a.Join_Date AS \"Join_Date\", a.User_ID AS \"U_User_ID\"";
  return "SELECT " + cols + " FROM Users_Info a" + joins + " WHERE a.User_ID = ?1";
}

// Needs no joins, since sign-in sends the stored values without lookup texts. Its one parameter,
// ?1, is the member's User_ID.
std::string buildSignInSql() {
  std::string cols;
  // User_Name becomes User_Name AS "C_User_Name"; the flags in the next loop keep their own names,
  // quoted to preserve their case.
  for (const auto c : kSignInColumns)
    cols += std::string(c) + " AS " + dq("C_" + std::string(c)) + ", ";
  for (const auto c : kSignInFlags) cols += std::string(c) + " AS " + dq(c) + ", ";
  // Delete_Cache is written out because its key, "C_DeleteCache", drops the underscore and so does
  // not follow the loop's pattern. These two also close the list without a comma.
  cols += R"(User_Email AS "C_User_Email", Delete_Cache AS "C_DeleteCache")";
  return "SELECT " + cols + " FROM Users_Info WHERE User_ID = ?1";
}

}  // namespace

// Plural by a bare "s": "User_Religion" gives "User_Religions". The result goes into query text as
// it is, so the column must be a known name and not text from a request.
std::string lookupTableFor(const std::string& column) {
  return column + "s";
}

std::optional<Row> loadSignInRecord(Store& store, long long id) {
  // Built on the first call and reused after that; C++ guarantees that the initialization of a
  // local static runs once even when threads arrive together.
  static const std::string sql = buildSignInSql();
  // The statement does not filter on Account_Deleted, so a member with that flag set is still
  // returned, with the flag in the row for the caller to read.
  auto rows = store.exec(sql, {id});
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

std::optional<Row> loadProfileRecord(Store& store, long long id, long long lang,
                                     long long didILikeOf) {
  static const std::string sql = buildProfileSql();
  // The order of the values must match ?1, ?2 and ?3 in buildProfileSql; all three are integers,
  // so a swap would go unnoticed by the compiler. A language without lookup rows yields empty
  // texts, not a missing record.
  auto rows = store.exec(sql, {id, lang, didILikeOf});
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

}  // namespace velk::service
