// getLoginData2, getUserProfile, getUserProfile2 and generalUpdate3.
#include "service/auth/sign_in_tokens.h"
#include "service/members/member_record.h"
#include "service/members/member_state.h"
#include "service/methods/methods.h"
#include "service/text_util.h"

namespace velk::service {
namespace {

constexpr std::size_t kMaxDeviceText = 256;
constexpr std::size_t kMaxPushId = 4096;

// NULL and other non-integers count as 0, so such a flag reads as not set.
long long intOf(const Row& r, const char* key) {
  const auto& v = r[key];
  return v.is_number_integer() ? v.get<long long>() : 0;
}

}  // namespace

// Finds the member by device text, or creates one, then loads the record and issues the token in
// the same transaction. The lambda hands its outcome back through record and shutOut, which become
// the reply after the commit.
Handled getLoginData2(WebService& ws, std::string_view value) {
  const auto f = splitAll(value, "@_#_@");
  if (f.size() != 4) return badRequest("sign-in needs four fields");
  const std::string device(f[0]), model(f[1]), platform(f[2]);
  // Only the device must be non-empty, since it is the key the member is found by; model and
  // platform may be empty.
  if (device.empty() || device.size() > kMaxDeviceText || model.size() > kMaxDeviceText ||
      platform.size() > kMaxDeviceText)
    return badRequest("device fields empty or too long");
  // An empty gender field is stored as 0. The value is used only when a member is created; a later
  // sign-in leaves the stored gender alone.
  long long gender = 0;
  if (!f[3].empty()) {
    const auto g = parseId(f[3]);
    if (!g || *g > 9) return badRequest("gender is a digit");
    gender = *g;
  }
  Store& store = ws.store();
  // Read once outside the transaction, so the login time, join date and token share one moment
  // even when the work is run again.
  const long long now = ws.now();
  std::optional<Row> record;
  bool shutOut = false;
  inTransaction(store, [&] {
    // Each attempt starts afresh. Otherwise a shutOut set by an attempt that was rolled back would
    // survive, and a later successful one would still answer with no rows.
    record.reset();
    shutOut = false;
    const auto hours = ws.hourDifference();
    // If several members share a device text, the one with the lowest User_ID signs in.
    auto found = store.exec(
        "SELECT User_ID AS \"id\", Is_Blocked AS \"shut\" FROM Users_Info WHERE Phone_UDID = ?1 "
        "ORDER BY User_ID LIMIT 1",
        {device});
    long long id = 0;
    if (found.empty()) {
      // A new member of this marriage service is first shown the other gender only, and is
      // not shown to members of the same gender; both are settings the member can change.
      store.exec(
          "INSERT INTO Users_Info (User_ID, Phone_UDID, Phone_Model, Phone_Platform, User_Gender, "
          "Last_Login, Status, Join_Date, Opp_Gender_Search, Opp_Gender_Allow) SELECT "
          "COALESCE(MAX(User_ID), 0) + 1, ?1, ?2, ?3, ?4, ?5, 1, ?6, 1, 0 FROM Users_Info",
          {device, model, platform, gender, now, localTimeText(now, hours)});
      // The INSERT worked out the id itself, 1 in an empty table or 42 after a highest id of 41,
      // so it is read back by device. No row had this device before, so the one found is the new
      // one.
      id = store
               .exec("SELECT MAX(User_ID) AS \"id\" FROM Users_Info WHERE Phone_UDID = ?1",
                     {device})[0]["id"]
               .get<long long>();
      store.exec(
          "INSERT INTO Users_Info2 (User_ID) SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM "
          "Users_Info2 WHERE User_ID = ?1)",
          {id});
    } else {
      id = found[0]["id"].get<long long>();
      // Returning before the UPDATE leaves the login time, status and device details of a closed
      // account unchanged, and no token is issued.
      if (intOf(found[0], "shut") > 0) {
        shutOut = true;
        return;
      }
      store.exec(
          "UPDATE Users_Info SET Last_Login = ?2, Status = 1, Phone_Model = ?3, Phone_Platform = "
          "?4 WHERE User_ID = ?1",
          {id, now, model, platform});
    }
    // Loaded after the writes above, so it reflects them, but before Delete_Cache is cleared, so
    // this reply still carries the request.
    record = loadSignInRecord(store, id);
    // The device is the member's credential: whoever presents it gets the member's token.
    if (record) (*record)[kTokenReplyKey] = ws.tokens().issue(id, device, now);
    // The cache-clearing request is reported once: the next sign-in no longer carries it.
    if (record && intOf(*record, "C_DeleteCache") != 0)
      store.exec("UPDATE Users_Info SET Delete_Cache = 0 WHERE User_ID = ?1", {id});
  });
  // This test comes first because a shut-out member also leaves record empty. Both replies have no
  // rows; only the note differs.
  if (shutOut) return jsonReply(Rows::array(), "shut out");
  if (!record) return jsonReply(Rows::array(), "no record");
  Handled h = jsonReply(Rows::array({*record}), "member " + (*record)["C_User_ID"].dump());
  // The member signing in acts (there is no token yet to say so).
  if ((*record)["C_User_ID"].is_number_integer())
    h.member = (*record)["C_User_ID"].get<long long>();
  return h;
}

// Refusals come first, then the view is counted, then the profile is loaded. Each refusal after
// the layout checks is an empty row list, and the reason appears only in the note.
Handled getUserProfile(WebService& ws, std::string_view value) {
  const auto f = splitAll(value, ",@,");
  if (f.size() != 3) return badRequest("profile needs language, member and viewer");
  const auto lang = parseId(f[0]), id = parseId(f[1]);
  if (!lang || !id) return badRequest("ids are decimal digits");
  // A visitor (no viewer id) may look at a profile but counts no view and likes nothing.
  std::optional<long long> viewer;
  if (!f[2].empty()) {
    viewer = parseId(f[2]);
    if (!viewer) return badRequest("ids are decimal digits");
  }
  Store& store = ws.store();
  const auto target = loadMemberState(store, *id);
  if (!target || target->deleted || target->shutOut) return jsonReply(Rows::array(), "no profile");
  // Members looking at their own profile skip the block and gender rules and do not raise their
  // own view count.
  if (viewer && *viewer != *id) {
    if (blockedEitherWay(store, *viewer, *id)) return jsonReply(Rows::array(), "blocked");
    const auto me = loadMemberState(store, *viewer);
    if (me && !target->oppGenderAllow && me->gender == target->gender)
      return jsonReply(Rows::array(), "same-gender rule");
    // Placed after the refusals, so a refused look is not counted.
    store.exec("UPDATE Users_Info SET User_Viewed = User_Viewed + 1 WHERE User_ID = ?1", {*id});
  }
  // A visitor is passed as 0, which stands for no member whose favourites count.
  auto rec = loadProfileRecord(store, *id, *lang, viewer.value_or(0));
  if (!rec) return jsonReply(Rows::array(), "no profile");
  return jsonReply(Rows::array({*rec}), "profile");
}

Handled getUserProfile2(WebService& ws, std::string_view value) {
  const auto f = splitAll(value, ",@,");
  if (f.size() != 2) return badRequest("own profile needs language and member");
  const auto lang = parseId(f[0]), id = parseId(f[1]);
  if (!lang || !id) return badRequest("ids are decimal digits");
  // The member is also passed as the viewer, so U_Did_I_Like is decided by their own favourites.
  // No view is counted on this path.
  auto rec = loadProfileRecord(ws.store(), *id, *lang, *id);
  if (!rec) return jsonReply(Rows::array(), "no profile");
  return jsonReply(Rows::array({*rec}), "own profile");
}

Handled generalUpdate3(WebService& ws, std::string_view value) {
  const auto f = splitAll(value, "@_#_@");
  if (f.size() != 2) return badRequest("push id needs member and id");
  const auto id = parseId(f[0]);
  if (!id) return badRequest("ids are decimal digits");
  if (f[1].size() > kMaxPushId) return badRequest("push id too long");
  // The new id replaces the stored one. An unknown member matches no row, and the reply is the
  // same 1.
  ws.store().exec("UPDATE Users_Info SET Not_ID = ?2 WHERE User_ID = ?1", {*id, std::string(f[1])});
  return jsonReply(Rows::array({{{"F1", 1}}}), "push id stored");
}

// Touches no store data: it only checks that the value is an id, and the caller does the revoking.
Handled signOut(WebService&, std::string_view value) {
  if (!parseId(value)) return badRequest("ids are decimal digits");
  return jsonReply(Rows::array({{{"F1", 1}}}), "signed out");
}

}  // namespace velk::service
