// GeneralSQLSearch: up to 40 members for the caller, nearest first.
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "service/members/list_filter.h"
#include "service/members/member_nearest.h"
#include "service/members/member_state.h"
#include "service/methods/methods.h"
#include "service/text_util.h"

namespace velk::service {
namespace {

// The joined text tables are matched on this id, so it decides the texts when a request brings no
// language of its own, as in the visitor list.
constexpr long long kEnglish = 229;
constexpr long long kMaxList = 40;

// Left at its defaults this is the visitor list: no caller, no position, no narrowing. In
// citizenship and country 0 means not known, and memberList then leaves that condition out even
// when its flag is set.
struct ListRequest {
  bool online = false;           // option 1: members online now
  bool sameNationality = false;  // option 2: members of the caller's nationality
  bool sameCountry = false;      // option 3: members living in the caller's country
  std::vector<ListCondition> conditions;
  std::optional<double> lat, lon;
  long long size = kMaxList;
  long long lang = kEnglish;
  std::optional<long long> caller;
  long long citizenship = 0, country = 0;
};

// Three outcomes, not two: "True" or "1" gives nullopt, which generalSqlSearch answers with a bad
// request instead of taking it for false.
std::optional<bool> parseFlag(std::string_view s) {
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

// An empty field becomes 0, the mark for "not given" that generalSqlSearch later replaces with the
// member's stored value. Text that parseId refuses stays nullopt and fails the request.
std::optional<long long> parseOptionalId(std::string_view s) {
  if (s.empty()) return 0LL;
  return parseId(s);
}

// The entry keys of the list, from Users_Info a and the joined texts. Positions stay with the
// service: the entries keep their keys, empty, and carry the distance instead.
const char* const kEntrySelect =
    "SELECT a.User_ID AS \"User_ID\", a.User_Name AS \"User_Name\", a.User_Notes AS "
    "\"User_Notes\", '' AS \"User_GPS\", '' AS \"User_GPS2\", a.User_Gender AS "
    "\"User_Gender\", a.User_Religion AS \"User_Religion\", COALESCE(r.Loockup_Val, '') AS "
    "\"User_ReligionV\", a.User_Birth_Year AS \"User_Birth_Year\", a.User_Height AS "
    "\"User_Height\", a.User_Weight AS \"User_Weight\", a.User_Marital_Status AS "
    "\"User_Marital_Status\", COALESCE(ms.Loockup_Val, '') AS \"User_Marital_StatusV\", "
    "a.User_Country AS \"User_Country\", COALESCE(c.Country_Symbol, '') AS \"User_CountryV\", "
    "a.User_Citizenship AS \"User_Citizenship\", COALESCE(n.Country_Symbol, '') AS "
    "\"User_CitizenshipV\", a.User_Hijab AS \"User_Hijab\", COALESCE(h.Loockup_Val, '') AS "
    "\"User_HijabV\", a.User_Viewed AS \"User_Viewed\", a.User_Liked AS \"User_Liked\", a.Status "
    "AS \"Status\", a.Last_Login AS \"Last_Login\", a.User_Reported AS \"User_Reported\", "
    "a.User_Blocked AS \"User_Blocked\", a.User_VIP AS \"User_VIP\", a.User_Allow_Messages AS "
    "\"User_Allow_Messages\", a.Opp_Gender_Allow AS \"Opp_Gender_Allow\", a.User_Lat AS \"lat\", "
    "a.User_Lon AS \"lon\" FROM Users_Info a "
    "LEFT JOIN User_Religions r ON r.Country_ID = ?1 AND r.Val_ID = a.User_Religion "
    "LEFT JOIN User_Marital_Statuss ms ON ms.Country_ID = ?1 AND ms.Val_ID = "
    "a.User_Marital_Status "
    "LEFT JOIN User_Hijabs h ON h.Country_ID = ?1 AND h.Val_ID = a.User_Hijab "
    "LEFT JOIN Countries c ON c.Country_ID = a.User_Country "
    "LEFT JOIN Countries n ON n.Country_ID = a.User_Citizenship WHERE a.User_ID IN (";

// Blocking hides both ways: the first half finds those the caller blocked, the second those who
// blocked the caller. Both halves use ?1, so one bound value is enough.
std::set<long long> blockedIds(Store& store, long long caller) {
  std::set<long long> out;
  for (const auto& r : store.exec("SELECT Blocked_ID AS \"id\" FROM User_Blocking WHERE User_ID "
                                  "= ?1 UNION SELECT User_ID FROM User_Blocking WHERE "
                                  "Blocked_ID = ?1",
                                  {caller}))
    out.insert(r["id"].get<long long>());
  return out;
}

Rows memberList(WebService& ws, const ListRequest& q) {
  Store& store = ws.store();
  std::set<long long> hidden;
  if (q.caller) hidden = blockedIds(store, *q.caller);

  // Stage 1: the ids in order. Columns in conditions come from the grammar's allowlist.
  std::string where = "a.Account_Deleted = 0 AND a.Is_Blocked = 0";
  std::vector<SqlValue> params;
  // Stores the value and returns its numbered placeholder, so numbers and positions in params
  // agree whichever conditions are present: with a caller and a country but no nationality, the
  // caller is ?1 and the country ?2.
  auto bind = [&](SqlValue v) {
    params.push_back(std::move(v));
    return "?" + std::to_string(params.size());
  };
  if (q.caller) where += " AND a.User_ID <> " + bind(*q.caller);
  if (q.online) where += " AND a.Status = 1";
  if (q.sameNationality && q.citizenship > 0)
    where += " AND a.User_Citizenship = " + bind(q.citizenship);
  if (q.sameCountry && q.country > 0) where += " AND a.User_Country = " + bind(q.country);
  // The operator is pasted into the text just like the column, so neither may ever be raw request
  // text; the value goes through bind.
  for (const auto& c : q.conditions)
    where += " AND a." + c.column + " " + c.op + " " + bind(c.value);

  // Hidden ids are dropped after the query, so that many more are asked for: size 40 with 3 hidden
  // ids asks for 43, and 40 remain even if all 3 turn up.
  const long long need = q.size + static_cast<long long>(hidden.size());
  std::vector<long long> found;
  // The limit goes in last, so its placeholder number is the length of the whole list: two bound
  // conditions and no extra values give LIMIT ?3. Values in extra would take the numbers directly
  // after params.
  auto take = [&](const std::string& extraWhere, std::vector<SqlValue> extra,
                  const std::string& select, const std::string& order) {
    std::vector<SqlValue> all = params;
    all.insert(all.end(), extra.begin(), extra.end());
    all.emplace_back(need);
    return store.exec("SELECT a.User_ID AS \"id\"" + select + " FROM Users_Info a WHERE " + where +
                          extraWhere + " ORDER BY " + order + " LIMIT ?" +
                          std::to_string(all.size()),
                      all);
  };
  if (q.lat && q.lon) {
    // The where text refers to params by number, so the two must be handed over together and in
    // the same order.
    found = nearestMemberIds(store, {where, params, *q.lat, *q.lon, need});
    // The second query asks for the full need again, not for the remainder; the surplus does no
    // harm because the loop below stops at q.size.
    if (static_cast<long long>(found.size()) < need) {
      // Members without a position come after everybody with one.
      for (const auto& row : take(" AND (a.User_Lat IS NULL OR a.User_Lon IS NULL)", {}, "",
                                  "a.Last_Login DESC, a.User_ID"))
        found.push_back(row["id"].get<long long>());
    }
  } else {
    for (const auto& row : take("", {}, "", "a.Last_Login DESC, a.User_ID"))
      found.push_back(row["id"].get<long long>());
  }
  std::vector<long long> chosen;
  for (const auto id : found) {
    // Skipped before it is counted, so a hidden member takes no place in the list.
    if (hidden.contains(id)) continue;
    chosen.push_back(id);
    if (static_cast<long long>(chosen.size()) >= q.size) break;
  }
  if (chosen.empty()) return Rows::array();

  // Stage 2: the entries with their texts, for the chosen ids only.
  std::string sql = kEntrySelect;
  // The language must stay first, because the joins in kEntrySelect refer to it as ?1. The ids
  // follow from ?2, so two of them complete the text as "IN (?2, ?3)".
  std::vector<SqlValue> p2{q.lang};
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    p2.emplace_back(chosen[i]);
    sql += (i ? ", ?" : "?") + std::to_string(p2.size());
  }
  sql += ")";
  // An IN list promises no row order, so the rows are kept by id and collected again in the order
  // of chosen.
  std::unordered_map<long long, Row> byId;
  for (auto& r : store.exec(sql, p2)) {
    const auto id = r["User_ID"].get<long long>();
    byId.emplace(id, std::move(r));
  }

  struct Entry {
    Row row;
    std::optional<double> metres;
  };
  std::vector<Entry> entries;
  const long long now = ws.now();
  for (const auto id : chosen) {
    auto it = byId.find(id);
    // The row can be gone if the member was removed between the two queries; the list is then one
    // shorter.
    if (it == byId.end()) continue;
    Row row = std::move(it->second);
    // Stays empty unless both the caller and the member have a position. An empty value is sent as
    // "" and a distance of 1200 as 2000.
    std::optional<double> metres;
    if (q.lat && q.lon && row["lat"].is_number() && row["lon"].is_number())
      metres = distanceMetres(*q.lat, *q.lon, row["lat"].get<double>(), row["lon"].get<double>());
    // Done after the distance is worked out from them, so that the coordinates do not leave with
    // the entry.
    row.erase("lat");
    row.erase("lon");
    // Rounded up to the kilometre, as the cards show it: a reply alone does not place a
    // member to the metre. The order stays that of the exact distances.
    row["User_Distance"] =
        metres ? nlohmann::ordered_json(static_cast<long long>(std::ceil(*metres / 1000)) * 1000)
               : nlohmann::ordered_json("");
    const long long last =
        row["Last_Login"].is_number_integer() ? row["Last_Login"].get<long long>() : 0;
    // Whole sixties since the last login: a difference of 125 gives 2. A login time ahead of the
    // clock gives 0 rather than a negative number, and a missing one counts from 0 and so gives a
    // very large value.
    row["Last_Login3"] = std::max(0LL, (now - last) / 60);
    // Push ids are the device's address for notifications; other members have no use for them.
    row["Not_ID"] = "";
    entries.push_back({std::move(row), metres});
  }
  // Entries with a distance come first, nearest ahead. Stability matters for the rest: they
  // compare equal and so keep the last-login order of stage 1, as does the whole list when the
  // caller has no position.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.metres.has_value() != b.metres.has_value()) return a.metres.has_value();
    return a.metres && b.metres && *a.metres < *b.metres;
  });
  Rows out = Rows::array();
  for (auto& e : entries) out.push_back(std::move(e.row));
  return out;
}

}  // namespace

// Checks all the fields it reads before the first query, then fills gaps from the caller's stored
// state, so memberList gets finished values and does no parsing.
Handled generalSqlSearch(WebService& ws, std::string_view value) {
  ListRequest q;
  if (value == "all") {
    // A visitor: a public list of recently active members, without distances.
    return jsonReply(memberList(ws, q), "visitor list");
  }
  const auto f = splitAll(value, ",@,");
  if (f.size() != 13) return badRequest("member list needs 13 fields");
  // The third option sits in the last field, apart from the other two.
  const auto o1 = parseFlag(f[0]), o2 = parseFlag(f[1]), o3 = parseFlag(f[12]);
  if (!o1 || !o2 || !o3) return badRequest("list options are true or false");
  q.online = *o1;
  q.sameNationality = *o2;
  q.sameCountry = *o3;
  std::string why;
  auto gender = parseGenderFragment(f[2], &why);
  if (!gender) return badRequest("gender fragment: " + why);
  auto filter = parseSearchFilter(f[6], &why);
  if (!filter) return badRequest("search filter: " + why);
  q.conditions = std::move(*gender);
  q.conditions.insert(q.conditions.end(), filter->begin(), filter->end());
  // Two empty fields mean that no position was sent, and the stored one may step in below. Once
  // either is filled, both must parse.
  if (!f[3].empty() || !f[4].empty()) {
    q.lat = parseDegrees(f[3], 90);
    q.lon = parseDegrees(f[4], 180);
    if (!q.lat || !q.lon) return badRequest("position is two decimal degrees");
  }
  const auto size = parseId(f[7]);
  const auto lang = parseId(f[8]);
  const auto caller = parseId(f[9]);
  const auto nat = parseOptionalId(f[10]);
  const auto country = parseOptionalId(f[11]);
  if (!size || !lang || !caller || !nat || !country) return badRequest("ids are decimal digits");
  // Out-of-range sizes are adjusted, not refused: 0 becomes 1 and 500 becomes 40.
  q.size = std::clamp(*size, 1LL, kMaxList);
  q.lang = *lang;
  q.caller = *caller;
  q.citizenship = *nat;
  q.country = *country;
  if (const auto me = loadMemberState(ws.store(), *caller)) {
    // A position sent with the request wins; the stored one is used only when it has both halves.
    if (!q.lat && me->lat && me->lon) {
      q.lat = me->lat;
      q.lon = me->lon;
    }
    if (q.citizenship == 0) q.citizenship = me->citizenship;
    if (q.country == 0) q.country = me->country;
    // The account settings keep the list to the caller's own country or nationality for good.
    if (me->sameCountryOnly) q.sameCountry = true;
    if (me->sameNatOnly) q.sameNationality = true;
  }
  return jsonReply(memberList(ws, q), "member list");
}

}  // namespace velk::service
