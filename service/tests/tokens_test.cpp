// Sign-in tokens over HTTP, on both stores: the sign-in and the reactivation hand out tokens,
// the store keeps only their digests, and a request that acts for a member is answered only
// with that member's live token. Every shape and named method is tried with no token, with
// another member's token, with a revoked and with a forged one: none changes the database
// and none answers rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "service/sign_in_tokens.h"
#include "service/sql/columns.h"
#include "service/tests/service_fixture.h"
#include "service/token_gate.h"

namespace velk::service::test {
namespace {

// Only the leading signature bytes matter here: sniff() takes FF D8 FF for a JPEG, and the text
// behind them is no real image. The length is 13 bytes, which the file size check in the upload
// test builds on.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF-body";

// Runs each test with three members in the store. Members 1 and 2 carry the tests: 1 is the one
// acted for, 2 holds the valid token that belongs to somebody else.
class TokensTest : public ServiceTest {
 protected:
  // Set in the constructor because GoogleTest calls SetUp() only afterwards, so the base SetUp()
  // already finds the mode in place.
  TokensTest() { tokensMode_ = "required"; }

  void SetUp() override {
    ServiceTest::SetUp();
    // A skip or a fatal failure in the base SetUp() returns from that function only. Without this
    // check the inserts below would still run on a store that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    // The gender is id % 2 + 1, so members 1 and 3 get 2 and member 2 gets 1.
    for (long long id = 1; id <= 3; ++id)
      addMember(id, {{"User_Gender", id % 2 + 1}, {"User_Name", "member" + std::to_string(id)}});
    // Both messages go from member 2 to member 1 and start with Status 1, so the unread count, the
    // thread and mark_read have rows to work on. The approval request names no member and finds
    // message 2 by its text 'room-9'; it is expected to be refused to member 2, the sender, and
    // answered for member 1, the receiver.
    sql("INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Sent_Date, Msg_Type, Status) "
        "VALUES (1, 'Hi', 2, 1, 'd', 1, 1), (2, 'room-9', 2, 1, 'd', 6, 1)");
    // Gives the favourites request a row that its sub-select on Favored can find.
    sql("INSERT INTO Favored (User_ID, Favored_ID) VALUES (1, 2)");
  }

  // Signs the member's device in and returns the token of the reply.
  std::string signIn(long long id) {
    // The sign-in value is a list split by @_#_@ whose first part is the device. "device-1" leads
    // to member 1, as the digest test confirms from the stored User_ID.
    const auto r = rows("getLoginData2", "Phone_UDIDs",
                        "device-" + std::to_string(id) + "@_#_@m@_#_@p@_#_@", "sealLogin");
    // ADD_FAILURE is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a string. The caller goes on with an empty token, and its own checks
    // then fail as well.
    if (r.empty() || !r[0].contains(kTokenReplyKey)) {
      ADD_FAILURE() << "no token in the sign-in reply";
      return {};
    }
    return r[0][kTokenReplyKey].get<std::string>();
  }

  // Posts a file to the host picked by its letter, with the name in the filename header and the
  // bytes as the body. An empty token leaves the Authorization header out altogether, which
  // differs from sending an empty Bearer value.
  HttpResult upload(char host, const std::string& token, const std::string& name,
                    const std::string& body) {
    std::map<std::string, std::string> h{{"Content-Type", "image/jpeg"}, {"filename", name}};
    if (!token.empty()) h["Authorization"] = "Bearer " + token;
    return httpRequest(port(host), "POST", "/upload.php/", body, h);
  }
};

// The same members and helpers, but with tokens optional. It is a fixture of its own because the
// mode is fixed before SetUp(), and the tests of TokensTest do not run again under it.
class OptionalTokensTest : public TokensTest {
 protected:
  // The base constructor has already stored "required" by now, so this assignment is the one that
  // stays.
  OptionalTokensTest() { tokensMode_ = "optional"; }
};

// Requests that act for member 1, one for every statement shape and named method that acts.
struct Acting {
  // One form request: the method ends the URL path, and the body is field=value with the seal text
  // put directly behind it. The name only labels failures.
  std::string name, method, field, value, seal;
  // Left false, the request must answer 403 to member 2's token. It is true for reportUserSpam,
  // whose only id is the reported member, so no valid token can contradict it.
  bool otherMemberMayAsk = false;  // the request names nobody: member 2 may send it as well
};

// The order counts when the list is replayed with valid tokens, because all entries then work on
// one database and their changes add up. After delete_account member 1 stays marked as deleted,
// and the entries behind it must still be answered.
std::vector<Acting> actingForMemberOne() {
  // Joins the preference columns with ", " from the service's own list, so the statement follows
  // that list when a column is added instead of falling out of step with it.
  std::string prefs;
  for (const auto& c : sql::preferenceColumns())
    prefs += (prefs.empty() ? "" : ", ") + std::string(c.name);
  // Member 1 stands in this statement twice, as the owner of the favourites and as Blocked_ID in
  // the last sub-select. Keep both ids equal when editing it.
  const std::string favourites =
      "select a.User_ID, a.User_Name, a.User_Notes, a.User_GPS, a.User_Gender, a.User_Religion, "
      "b.Loockup_Val as User_ReligionV, a.User_Birth_Year, a.User_Height, a.User_Weight, "
      "a.User_Marital_Status, f.Loockup_Val as User_Marital_StatusV, a.User_Country, "
      "d.Country_Symbol as User_CountryV, a.User_Citizenship, e.Country_Symbol as "
      "User_CitizenshipV, a.User_Hijab, c.Loockup_Val as User_HijabV, a.Not_ID, a.User_Viewed, "
      "a.User_Liked, a.Status, a.Last_Login, DATEDIFF(minute,Last_Login, GETDATE() ) as "
      "Last_Login3, a.User_Reported, a.User_Blocked, a.User_VIP, a.User_Allow_Messages from "
      "Users_Info a, User_Religions b, User_Hijabs c, Countries d, Countries e, "
      "User_Marital_Statuss f where a.User_ID in (select Favored_ID from Favored where "
      "User_ID=1) and b.Country_ID=229 and a.User_Religion=b.Val_ID and c.Country_ID=229 and "
      "a.User_Hijab=c.Val_ID and a.User_Country=d.Country_ID and a.User_Citizenship=e.Country_ID "
      "and a.User_Marital_Status=f.Val_ID and f.Country_ID=229 and a.User_ID not in (select "
      "User_ID from User_Blocking where Blocked_ID=1)";
  // Reads all go to GeneralSQL in the same field, so only the label, statement and seal differ.
  // The flag that is not listed keeps its default of false.
  const auto S = [](std::string name, std::string stmt, std::string seal) {
    return Acting{std::move(name), "GeneralSQL", "QueryValueS1", std::move(stmt), std::move(seal)};
  };
  // The updates share the field QueryValueU but are split over generalUpdate1 and generalUpdate2,
  // hence the extra method argument.
  const auto U = [](std::string name, const char* method, std::string stmt, std::string seal) {
    return Acting{std::move(name), method, "QueryValueU", std::move(stmt), std::move(seal)};
  };
  // In the entries without SQL the acting member sits at a place that depends on the method. It is
  // the first number for insertMsg, favUnFav and blockUserByUser, the last part of "229,@,2,@,1"
  // for getUserProfile, and the 1 behind 229 in the member_list value.
  return {
      S("unread_count",
        "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=1",
        "sealSelectUser"),
      S("blocked_flag",
        "select top 1 Is_Blocked from Users_Info where User_ID=1 or Phone_UDID='device-1'",
        "sealSelectUser"),
      S("preferences_row", "select top 1 " + prefs + " from Users_Info2 where User_ID=1",
        "sealSelectUser"),
      S("favourites", favourites, "sealService"),
      S("unread_list",
        "select Sender_ID, User_Name, Count(*) as TheCount from MsgsV where Status=1 and "
        "Sender_ID<>1 and User_ID=1 group by Sender_ID, User_Name",
        "sealSelectMsg"),
      S("thread_fetch",
        "select ID, the_Msg, Sender_ID, User_ID, Sent_Date, Msg_Type from User_Messages where "
        "Status=1 and Sender_ID=2 and User_ID=1 order by ID",
        "sealSelectMsg"),
      U("allow_messages", "generalUpdate1",
        "update Users_Info set User_Allow_Messages=0 where User_ID=1", "sealUpdate"),
      U("offline", "generalUpdate1", "update Users_Info set Status=0 where User_ID=1",
        "sealUpdate"),
      U("profile_save", "generalUpdate1",
        "update Users_Info set User_Pwd='', User_Name='Sami', User_Phone='0791', "
        "User_Email='s_at_x' where User_ID=1",
        "sealUpdate"),
      U("position", "generalUpdate1",
        "update Users_Info set User_GPS='31.9539', User_GPS2='35.9106' where User_ID=1",
        "sealUpdate"),
      U("free_text", "generalUpdate1", "update Users_Info set User_Notes='Hello' where User_ID=1",
        "sealUpdate"),
      U("attributes", "generalUpdate1", "update Users_Info set User_Religion=2 where User_ID=1",
        "sealUpdate"),
      U("preferences_save", "generalUpdate1",
        "update Users_Info2 set User_Height1=160 where User_ID=1", "sealUpdate"),
      U("nationality", "generalUpdate1", "update Users_Info set User_Country=2 where User_ID=1",
        "sealUpdate"),
      U("settings_flags", "generalUpdate1",
        "update Users_Info set Enable_Not=0, Opp_Gender_Search=1, Opp_Gender_Allow=1, "
        "Same_Country_Only=1, Same_Nat_Only=1 where User_ID=1",
        "sealUpdate"),
      U("mark_read", "generalUpdate1",
        "update User_Messages set Status=0 where ID<=2 and Sender_ID=2 and User_ID=1",
        "sealUpdateMsg"),
      U("unblock_all", "generalUpdate2", "delete from User_Blocking where User_ID=1", "sealUpdate"),
      U("approval", "generalUpdate2",
        "update User_Messages set Approval=1 where ID in (select top 1 ID from User_Messages "
        "where the_Msg='room-9')",
        "sealUpdateMsg"),
      U("reactivation", "generalUpdate2",
        "update Users_Info set Account_Deleted=0, Enable_Not=1 where User_ID=1", "sealUpdate2"),
      U("delete_account", "generalUpdate2",
        "update Users_Info set Account_Deleted=1, Enable_Not=0 where User_ID=1", "sealUpdate"),
      {"member_list", "GeneralSQLSearch", "QueryValueMain",
       "false,@,false,@,,@,,@,,@,,@,,@,40,@,229,@,1,@,,@,,@,false", "sealService"},
      {"insertMsg", "insertMsg", "I_U_C", "1#2#Hello", "sealService"},
      {"favUnFav", "favUnFav", "U1_U2_FV", "1#3#1", "sealService"},
      {"blockUserByUser", "blockUserByUser", "U1_U2", "1#3", "sealService"},
      {"reportUserSpam", "reportUserSpam", "U1", "3", "sealService", true},
      {"getUserProfile", "getUserProfile", "L_ID_ID2", "229,@,2,@,1", "sealService"},
      {"getUserProfile2", "getUserProfile2", "L_ID", "229,@,1", "sealService"},
      {"generalUpdate3", "generalUpdate3", "UID_NotID", "1@_#_@push-1", "sealUpdate2"},
      {"signOut", "signOut", "U1", "1", "sealLogin"},
  };
}

// Sends every request of the list with every bad credential, then proves that the same requests
// work with a good one. Without the second half a typo in a statement could be refused for another
// reason and the test would still look right.
TEST_P(TokensTest, NoRequestActsForAMemberWithoutThatMembersLiveToken) {
  const std::string revoked = signIn(1);
  const std::string own = signIn(1);  // the device's new token revokes the first one
  const std::string other = signIn(2);
  const std::string forged = newTokenText();
  // Taken after the sign-ins, since those write token rows themselves. From here to the comparison
  // nothing but refused requests may run.
  const std::string before = snapshot();
  // The two codes keep two cases apart: 401 means that no live token was presented, 403 that the
  // token is live but belongs to another member. The malformed value drops the first character and
  // appends "!", so its length is still right and only the character is wrong. The Basic line
  // carries a live token, so only its scheme can cause the refusal.
  struct Credential {
    const char* what;
    std::string authorization;  // the whole header value
    int status;
  } credentials[] = {
      {"no token", "", 401},
      {"another member's token", "Bearer " + other, 403},
      {"a revoked token", "Bearer " + revoked, 401},
      {"a forged token", "Bearer " + forged, 401},
      {"a malformed token", "Bearer " + own.substr(1) + "!", 401},
      {"another scheme", "Basic " + own, 401},
  };
  for (const auto& a : actingForMemberOne()) {
    for (const auto& c : credentials) {
      // Only the other member's token is left out for such a request; the 401 cases still apply to
      // it.
      if (a.otherMemberMayAsk && c.status == 403) continue;
      std::map<std::string, std::string> headers{
          {"Content-Type", "application/x-www-form-urlencoded"}};
      // An empty value means that no header is sent at all.
      if (!c.authorization.empty()) headers["Authorization"] = c.authorization;
      const auto r = httpRequest(port('W'), "POST", "/webservice1.asmx/" + a.method,
                                 a.field + "=" + a.value + seal(a.seal), headers);
      EXPECT_EQ(r.status, c.status) << a.name << " with " << c.what << ": " << r.body;
      // Rows come back as a JSON array, so a '[' anywhere in a refusal would mean that data
      // slipped into it.
      EXPECT_EQ(r.body.find('['), std::string::npos) << a.name << " with " << c.what;
    }
  }
  // One comparison covers the whole loop: a change made by any of the requests shows here, though
  // not which request made it.
  EXPECT_EQ(snapshot(), before);

  // The same requests with the member's own token are answered: the table holds requests
  // that the service accepts, so the refusals above came from the token check.
  for (const auto& a : actingForMemberOne()) {
    // Each request signs in afresh, because some entries end the token they are sent with:
    // reactivation replaces it, and delete_account and signOut revoke it. A single token for the
    // whole loop would turn the entries behind them into 401s.
    const auto r = callWithToken(signIn(1), a.method, a.field, a.value, a.seal);
    EXPECT_EQ(r.status, 200) << a.name << ": " << r.body;
  }
}

// Follows a token from the reply to its stored row, then checks that a newly registered device
// gets a token good for its own member only.
TEST_P(TokensTest, SignInHandsOutATokenAndTheStoreKeepsOnlyItsDigest) {
  const std::string token = signIn(1);
  EXPECT_TRUE(wellFormedToken(token)) << token;
  // The quoted aliases give the result the same keys on both stores, whatever each of them does
  // with the case of unquoted names.
  const auto stored = sql(
      "SELECT Token_Hash AS \"h\", User_ID AS \"id\", Phone_UDID AS \"d\", Issued AS \"t\" FROM "
      "Sign_In_Tokens");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["h"], tokenDigest(token));
  EXPECT_EQ(stored[0]["id"], 1);
  EXPECT_EQ(stored[0]["d"], "device-1");
  EXPECT_EQ(stored[0]["t"], kNow);
  // Searches all selected columns at once, so the plain token may not turn up beside its digest
  // either.
  EXPECT_EQ(stored.dump().find(token), std::string::npos);

  // A new device is registered and gets a token of its own; tokens are unrelated to ids.
  const auto fresh =
      rows("getLoginData2", "Phone_UDIDs", "new-device@_#_@m@_#_@p@_#_@1", "sealLogin");
  ASSERT_EQ(fresh.size(), 1u);
  const std::string freshToken = fresh[0][kTokenReplyKey];
  EXPECT_NE(freshToken, token);
  // The id is read from the reply because the store assigns it when the device is registered.
  const auto freshId = fresh[0]["C_User_ID"].get<long long>();
  EXPECT_EQ(callWithToken(freshToken, "getUserProfile2", "L_ID", "229,@," + std::to_string(freshId),
                          "sealService")
                .status,
            200);
  // The same request with member 1's id in place of its own must fail, which shows that the 200
  // above depended on the id.
  EXPECT_EQ(callWithToken(freshToken, "getUserProfile2", "L_ID", "229,@,1", "sealService").status,
            403);
}

TEST_P(TokensTest, VisitorsRequestsNeedNoToken) {
  // Reuses the request type for its fields only; otherMemberMayAsk plays no part here. The visitor
  // profile ends in an empty third part, so it names no viewer, while the same method with a 1
  // there is in the list of acting requests.
  const Acting visitor[] = {
      {"captions", "GeneralSQL", "QueryValueS1",
       "select Lua_ID, Phrase_Content, Phrase_ID from Captions where Country_ID=229 order by "
       "Lua_ID, Phrase_ID",
       "sealSelectCaptions"},
      {"global_settings", "GeneralSQL", "QueryValueS1",
       "select top 1 DATEPART(HOUR, DATEADD(hour, Hour_Difference, GETDATE())) as TheHour, "
       "Hour_Difference, contactUS_W, contactUS_Ph, contactUs_E, Andriod_V, Apple_V, "
       "admin_Google_ID, Is_System_Active, Admin_Message, user_Count from Global_Variables",
       "sealSelectGlobal"},
      {"language_list", "GeneralSQL", "QueryValueS1",
       "select Country_ID, Country_NameA, Country_NameE, Country_Symbol, RightToLeft from "
       "Countries where ShowMe=1 order by Order_By",
       "sealSelectGlobal"},
      {"nationality_list", "GeneralSQL", "QueryValueS1",
       "select Country_ID, Country_NameE, Country_Symbol from Countries where Country_ID<241 "
       "order by Order_By, Country_NameE",
       "sealSelectUser"},
      {"announcement", "GeneralSQL", "QueryValueS1",
       "select top 1 ID, Title, Post_Date, Status, URL, Ann_Content, Ann_Type from AnnV where "
       "ID>0 and Status=1 and Country_ID=229 order by ID",
       "sealSelectGlobal"},
      {"lookups", "getLookupVals", "theCountryID", "229", "sealService"},
      {"lookups2", "getLookupVals2", "theCountryID", "229", "sealService"},
      {"visitor list", "GeneralSQLSearch", "QueryValueMain", "all", "sealService"},
      {"visitor profile", "getUserProfile", "L_ID_ID2", "229,@,2,@,", "sealService"},
  };
  for (const auto& v : visitor) {
    // Each request goes out twice, first without a token and then with a well-formed one that was
    // never issued. That second token earns a 401 wherever a member is acted for, so a 200 shows
    // that it is not held against a visitor.
    EXPECT_EQ(call(v.method, v.field, v.value, v.seal).status, 200) << v.name;
    // A stale token does not stand in the way of what anybody may ask.
    EXPECT_EQ(callWithToken(newTokenText(), v.method, v.field, v.value, v.seal).status, 200)
        << v.name;
  }
}

// Walks member 1 through the three events that end a token. The steps build on each other: the
// token from the reactivation is the one signed out, and a new sign-in supplies the one that the
// deletion ends.
TEST_P(TokensTest, ReactivationSignOutAndDeletionRevoke) {
  // Probes a token with a harmless read for member 1: 200 means live and 401 means revoked. It
  // changes nothing, so it can be repeated between the steps.
  const auto unread = [&](const std::string& token) {
    return callWithToken(token, "GeneralSQL", "QueryValueS1",
                         "select Count(*) as MsgCount from User_Messages where Status=1 and "
                         "User_ID=1",
                         "sealSelectUser")
        .status;
  };
  // A deleted account signs in, is reactivated and receives a token in place of the first.
  sql("UPDATE Users_Info SET Account_Deleted = 1 WHERE User_ID = 1");
  const std::string first = signIn(1);
  const auto r = callWithToken(first, "generalUpdate2", "QueryValueU",
                               "update Users_Info set Account_Deleted=0, Enable_Not=1 where "
                               "User_ID=1",
                               "sealUpdate2");
  // Fatal, because parsing a body that is not JSON would throw and hide the status.
  ASSERT_EQ(r.status, 200) << r.body;
  const auto reply = nlohmann::json::parse(r.body);
  // Has to be fatal too: reply is const, and operator[] on a const JSON object must not be given a
  // missing key.
  ASSERT_TRUE(reply[0].contains(kTokenReplyKey)) << r.body;
  EXPECT_EQ(reply[0]["Changed"], 1);
  const std::string second = reply[0][kTokenReplyKey];
  EXPECT_NE(second, first);
  // The first token must be dead as soon as the reply with its successor is out; the two are never
  // valid side by side.
  EXPECT_EQ(unread(first), 401);
  EXPECT_EQ(unread(second), 200);

  // Signing out revokes the presented token only.
  const std::string other = signIn(2);
  EXPECT_EQ(callWithToken(second, "signOut", "U1", "1", "sealLogin").status, 200);
  EXPECT_EQ(unread(second), 401);
  // Member 2's token was issued before the sign-out and still works, so the revocation did not
  // reach beyond the presented token.
  EXPECT_EQ(callWithToken(other, "getUserProfile2", "L_ID", "229,@,2", "sealService").status, 200);

  // Deleting the account revokes every token of the member.
  const std::string third = signIn(1);
  ASSERT_EQ(callWithToken(third, "generalUpdate2", "QueryValueU",
                          "update Users_Info set Account_Deleted=1, Enable_Not=0 where User_ID=1",
                          "sealUpdate")
                .status,
            200);
  EXPECT_EQ(unread(third), 401);
  // Looks into the table as well as at the status: the rows themselves must be gone, not merely
  // refused.
  EXPECT_TRUE(sql("SELECT 1 AS \"x\" FROM Sign_In_Tokens WHERE User_ID = 1").empty());
}

// Covers both upload hosts and then the message that sends an uploaded file. On host A the name
// carries the member's id, so client_1.jpg is open to member 1 only.
TEST_P(TokensTest, UploadsBelongToTheirUploader) {
  const std::string one = signIn(1), two = signIn(2);
  const std::string mediaA = dataDir_ + "/media/A/upload/", mediaC = dataDir_ + "/media/C/upload/";
  EXPECT_EQ(upload('A', "", "client_1.jpg", kJpeg).status, 401);
  // The status alone would not show a file written before the refusal, so the disk is checked too.
  EXPECT_FALSE(std::filesystem::exists(mediaA + "client_1.jpg"));
  EXPECT_EQ(upload('A', one, "client_1.jpg", kJpeg).status, 200);
  EXPECT_EQ(upload('A', two, "client_1.jpg", kJpeg + "x").status, 403);
  EXPECT_EQ(upload('A', one, "client_2.jpg", kJpeg).status, 403);
  EXPECT_FALSE(std::filesystem::exists(mediaA + "client_2.jpg"));

  ASSERT_EQ(upload('C', one, "1_sent2_2026_1_1_1_1_1.jpg", kJpeg).status, 200);
  // The three bodies differ in length, 13, 19 and 18 bytes, so the size on disk tells which of
  // them was kept.
  EXPECT_EQ(upload('C', two, "1_sent2_2026_1_1_1_1_1.jpg", kJpeg + "forged").status, 403);
  EXPECT_EQ(upload('C', one, "1_sent2_2026_1_1_1_1_1.jpg", kJpeg + "again").status, 200);
  // 13 bytes plus the 5 of "again" make 18: the owner's second upload replaced the first.
  // Appending would have left 31.
  EXPECT_EQ(std::filesystem::file_size(mediaC + "1_sent2_2026_1_1_1_1_1.jpg"), kJpeg.size() + 5);

  // A photo message may only send the sender's own upload.
  const std::string before = snapshot();
  // The parts are sender, receiver, file name and type. Sender 2 matches the token of member 2, so
  // the 403 can only come from the file, which member 1 uploaded.
  EXPECT_EQ(
      callWithToken(two, "insertMsg", "I_U_C", "2#1#1_sent2_2026_1_1_1_1_1.jpg#2", "sealService")
          .status,
      403);
  // Here the sender and the token agree and the file does not exist; the answer is the same 403.
  EXPECT_EQ(
      callWithToken(one, "insertMsg", "I_U_C", "1#2#never_uploaded.jpg#2", "sealService").status,
      403);
  EXPECT_EQ(snapshot(), before);
  const auto sent =
      callWithToken(one, "insertMsg", "I_U_C", "1#2#1_sent2_2026_1_1_1_1_1.jpg#2", "sealService");
  EXPECT_EQ(sent.status, 200);
  EXPECT_EQ(sent.body, "[{\"F1\":1}]");
}

// Drives the gate directly rather than over HTTP, because the slot that stands for one connection
// has to be passed to several calls in a known order.
TEST_P(TokensTest, AConnectionsRememberedTokenDiesWithItsRevocation) {
  const std::string one = signIn(1), two = signIn(2);
  // Built on the store of the running service, so it knows the tokens that the HTTP sign-ins above
  // have issued.
  SignInTokens tokens(service().store());
  TokenGate gate(tokens, true);
  ConnectionSlot slot;
  const ActingMember asOne{ActingMember::Named, 1};
  const std::string header = "Bearer " + one;
  EXPECT_EQ(gate.admit(asOne, {header, &slot}).member, 1);
  // The same call again, now with a slot that has already been through one admission; the answer
  // must not change.
  EXPECT_EQ(gate.admit(asOne, {header, &slot}).member, 1);
  // Another token on the same connection is its own member's, not the remembered one's.
  const auto asTwo = gate.admit(asOne, {"Bearer " + two, &slot});
  ASSERT_TRUE(asTwo.refusal);
  EXPECT_EQ(asTwo.refusal->response.result_int(), 403);
  // The refusal of the other token must not spoil the slot for the token that was admitted before.
  EXPECT_EQ(gate.admit(asOne, {header, &slot}).member, 1);
  // Revokes without touching the slot. If the gate relied on the slot alone, the next call would
  // still admit the token.
  tokens.revoke(one);
  const auto after = gate.admit(asOne, {header, &slot});
  ASSERT_TRUE(after.refusal);
  EXPECT_EQ(after.refusal->response.result_int(), 401);
}

// Optional mode forgives a missing token and nothing else: the same statement gives 200 without
// one, 403 with member 2's and 401 with one that was never issued.
TEST_P(OptionalTokensTest, TokenlessRequestsAreAnsweredButPresentedTokensStillCount) {
  const std::string two = signIn(2);
  const std::string unread =
      "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=1";
  EXPECT_EQ(call("GeneralSQL", "QueryValueS1", unread, "sealSelectUser").status, 200);
  EXPECT_EQ(callWithToken(two, "GeneralSQL", "QueryValueS1", unread, "sealSelectUser").status, 403);
  EXPECT_EQ(
      callWithToken(newTokenText(), "GeneralSQL", "QueryValueS1", unread, "sealSelectUser").status,
      401);
  EXPECT_EQ(upload('C', "", "x.jpg", kJpeg).status, 200);
  // The newer app still receives its token.
  EXPECT_TRUE(wellFormedToken(signIn(1)));
}

// Runs each test of the suite once on SQLite and once on PostgreSQL, with storeName supplying the
// suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Stores, TokensTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);
// Instantiation is not inherited from TokensTest; without this line the optional-mode test would
// not run.
INSTANTIATE_TEST_SUITE_P(Stores, OptionalTokensTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
