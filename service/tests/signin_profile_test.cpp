// Sign-in and profiles over HTTP, on both stores.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

// The keys the sign-in screen copies into the member's record, plus the three it reads itself.
const char* const kSignInKeys[] = {"C_User_ID",
                                   "C_User_Phone",
                                   "C_User_Name",
                                   "C_User_Notes",
                                   "C_User_GPS",
                                   "C_User_GPS2",
                                   "C_User_Gender",
                                   "C_User_Religion",
                                   "C_User_Birth_Year",
                                   "C_User_Height",
                                   "C_User_Weight",
                                   "C_User_Body_Type",
                                   "C_User_Hair_Color",
                                   "C_User_Hair_Length",
                                   "C_User_Skin_Color",
                                   "C_User_Eye_Color",
                                   "C_User_Music",
                                   "C_User_Movies",
                                   "C_User_Books",
                                   "C_User_Income",
                                   "C_User_Marital_Status",
                                   "C_User_Smoking",
                                   "C_User_Education",
                                   "C_User_Other_Nat_Accepted",
                                   "C_User_Polygammy_Accepted",
                                   "C_User_Misyar_Accepted",
                                   "C_User_Allow_Messages",
                                   "C_User_Like_Pets",
                                   "C_User_Which_Pets",
                                   "C_User_Country",
                                   "C_User_Citizenship",
                                   "C_User_Other_Citizenships",
                                   "C_User_Fav_Color",
                                   "C_User_Own_Business",
                                   "C_User_Job",
                                   "C_User_Car",
                                   "C_User_House",
                                   "C_User_Have_Kids",
                                   "C_User_Want_Kids",
                                   "C_User_Food_Type",
                                   "C_User_Walking",
                                   "C_User_Sports",
                                   "C_User_Video_Games",
                                   "C_User_Hijab",
                                   "C_User_Wants_Hijab",
                                   "C_User_Hairy",
                                   "C_User_Lower_Upper_Body",
                                   "C_User_Belly",
                                   "C_User_Travel",
                                   "C_User_Tidy",
                                   "C_User_Mota7arrer",
                                   "C_User_News",
                                   "C_User_Diseases",
                                   "C_User_Clothing",
                                   "C_User_Reported",
                                   "C_User_Blocked",
                                   "C_User_Hamooleh",
                                   "C_User_Mathhab",
                                   "C_User_Tattoo",
                                   "C_User_Viewed",
                                   "C_User_Liked",
                                   "C_User_VIP",
                                   "Opp_Gender_Search",
                                   "Opp_Gender_Allow",
                                   "Enable_Not",
                                   "Not_Lang",
                                   "Account_Deleted",
                                   "Same_Country_Only",
                                   "Same_Nat_Only",
                                   "C_DeleteCache",
                                   "C_User_Email"};

// The profile keys the member profile page and the own-profile screen read.
const char* const kProfileKeys[] = {"U_User_Name",
                                    "U_User_Notes",
                                    "U_User_Gender",
                                    "U_User_Religion",
                                    "U_User_ReligionV",
                                    "U_User_Birth_Year",
                                    "U_User_Height",
                                    "U_User_Weight",
                                    "U_User_Body_Type",
                                    "U_User_Body_TypeV",
                                    "U_User_Hair_Color",
                                    "U_User_Hair_ColorV",
                                    "U_User_Hair_Length",
                                    "U_User_Hair_LengthV",
                                    "U_User_Skin_Color",
                                    "U_User_Skin_ColorV",
                                    "U_User_Eye_Color",
                                    "U_User_Eye_ColorV",
                                    "U_User_Music",
                                    "U_User_Movies",
                                    "U_User_Books",
                                    "U_User_Income",
                                    "U_User_IncomeV",
                                    "U_User_Marital_Status",
                                    "U_User_Marital_StatusV",
                                    "U_User_Smoking",
                                    "U_User_SmokingV",
                                    "U_User_Education",
                                    "U_User_EducationV",
                                    "U_User_Other_Nat_Accepted",
                                    "U_User_Polygammy_Accepted",
                                    "U_User_Misyar_Accepted",
                                    "U_User_Allow_Messages",
                                    "U_User_Like_Pets",
                                    "U_User_Which_Pets",
                                    "U_User_Country",
                                    "U_User_CountryV",
                                    "U_User_Citizenship",
                                    "U_User_CitizenshipV",
                                    "U_User_Other_Citizenships",
                                    "U_User_Fav_Color",
                                    "U_User_Fav_ColorV",
                                    "U_User_Own_Business",
                                    "U_User_Job",
                                    "U_User_Car",
                                    "U_User_House",
                                    "U_User_Have_Kids",
                                    "U_User_Want_Kids",
                                    "U_User_Food_Type",
                                    "U_User_Walking",
                                    "U_User_Sports",
                                    "U_User_Video_Games",
                                    "U_User_Hijab",
                                    "U_User_HijabV",
                                    "U_User_Wants_Hijab",
                                    "U_User_Hairy",
                                    "U_User_Lower_Upper_Body",
                                    "U_User_Belly",
                                    "U_User_BellyV",
                                    "U_User_Travel",
                                    "U_User_Tidy",
                                    "U_User_TidyV",
                                    "U_User_Mota7arrer",
                                    "U_User_Mota7arrerV",
                                    "U_User_News",
                                    "U_User_Diseases",
                                    "U_User_Clothing",
                                    "U_User_Reported",
                                    "U_User_Blocked",
                                    "U_User_Hamooleh",
                                    "U_User_Mathhab",
                                    "U_User_Tattoo",
                                    "U_User_Viewed",
                                    "U_User_Liked",
                                    "U_User_VIP",
                                    "U_Did_I_Like",
                                    "U_Join_Date",
                                    "Join_Date"};

using SignInTest = ServiceTest;
using ProfileTest = ServiceTest;

// The sign-in value is four fields joined by "@_#_@": device id, phone model, platform and gender.
// For the first call these are "dev-A", "Pixel 7", "android" and "2". The three sign-ins build on
// each other: the second must find the row made by the first, and the third is measured against
// its id.
TEST_P(SignInTest, RegistersADeviceOnceAndReturnsTheWholeRecord) {
  const auto first =
      rows("getLoginData2", "Phone_UDIDs", "dev-A@_#_@Pixel 7@_#_@android@_#_@2", "sealLogin");
  // An ASSERT and not an EXPECT, because the lines below index first[0] and a const json array
  // does no bounds check there.
  ASSERT_EQ(first.size(), 1u);
  // Only the presence of each key counts here, whatever its value; the key is printed so that a
  // failure names the missing one.
  for (const auto* key : kSignInKeys) EXPECT_TRUE(first[0].contains(key)) << key;
  EXPECT_EQ(first[0]["C_User_Gender"], 2);
  EXPECT_EQ(first[0]["C_User_Email"], "");
  EXPECT_EQ(first[0]["Account_Deleted"], 0);
  // A new member sees the other gender only, and members of the same gender do not see them.
  EXPECT_EQ(first[0]["Opp_Gender_Search"], 1);
  EXPECT_EQ(first[0]["Opp_Gender_Allow"], 0);
  // The id is taken from the reply and not assumed, since the rest of the test compares against
  // it.
  const auto id = first[0]["C_User_ID"].get<long long>();
  EXPECT_GT(id, 0);

  // The same device signs in as the same member; the gender sent later does not overwrite.
  const auto again =
      rows("getLoginData2", "Phone_UDIDs", "dev-A@_#_@Pixel 8@_#_@android@_#_@1", "sealLogin");
  ASSERT_EQ(again.size(), 1u);
  // The model differs from the first call ("Pixel 8" against "Pixel 7"), so an equal id shows that
  // the device id alone decides which member signs in.
  EXPECT_EQ(again[0]["C_User_ID"], id);
  // This sign-in sent gender 1, yet the 2 given at registration stands.
  EXPECT_EQ(again[0]["C_User_Gender"], 2);
  // The sign-in time, model and platform are not among the reply keys checked above, so they are
  // read straight from the store.
  const auto stored =
      sql("SELECT Last_Login AS \"t\", Status AS \"s\", Phone_Model AS \"m\", "
          "Phone_Platform AS \"p\" FROM Users_Info WHERE User_ID = ?1",
          {id});
  // The exact comparison works because the service clock is pinned to kNow and this test does not
  // move it.
  EXPECT_EQ(stored[0]["t"], kNow);
  EXPECT_EQ(stored[0]["s"], 1);
  // Unlike the gender, the model follows the latest sign-in.
  EXPECT_EQ(stored[0]["m"], "Pixel 8");
  EXPECT_EQ(stored[0]["p"], "android");
  // A member has a row in Users_Info and one in Users_Info2. After two sign-ins the count must
  // still be 1: the first creates the second row and the repeat must not add another.
  EXPECT_EQ(sql("SELECT COUNT(*) AS \"n\" FROM Users_Info2 WHERE User_ID = ?1", {id})[0]["n"], 1);

  // Another device is another member, with the next id.
  const auto other =
      rows("getLoginData2", "Phone_UDIDs", "dev-B@_#_@iPhone@_#_@ios@_#_@", "sealLogin");
  ASSERT_EQ(other.size(), 1u);
  // The repeated sign-in of dev-A must not use up a number either, otherwise dev-B would get a
  // higher id than id + 1.
  EXPECT_EQ(other[0]["C_User_ID"], id + 1);
  // The value ends in "@_#_@", so the gender field is there but empty. That is accepted and stored
  // as 0, whereas a missing field or a letter is refused (see RefusesValuesOfTheWrongLayout).
  EXPECT_EQ(other[0]["C_User_Gender"], 0);
}

// Signs the same member in twice to tell a one-time flag from a lasting one: Delete_Cache is
// reported as 1 and then as 0, while Account_Deleted stays 1 in both replies.
TEST_P(SignInTest, ReportsTheCacheClearingOnceAndTheDeletedFlag) {
  addMember(
      7, {{"Delete_Cache", 1LL}, {"Account_Deleted", 1LL}, {"User_Email", std::string("a@b.c")}});
  const auto first =
      rows("getLoginData2", "Phone_UDIDs", "device-7@_#_@m@_#_@android@_#_@1", "sealLogin");
  ASSERT_EQ(first.size(), 1u);
  // Getting 7 back shows that "device-7" matched the member added above; a newly registered device
  // would not carry this id with these column values.
  EXPECT_EQ(first[0]["C_User_ID"], 7);
  EXPECT_EQ(first[0]["C_DeleteCache"], 1);
  // A deleted account still receives its full record together with the flag, unlike a blocked
  // member, who gets no row at all.
  EXPECT_EQ(first[0]["Account_Deleted"], 1);
  EXPECT_EQ(first[0]["C_User_Email"], "a@b.c");
  const auto second =
      rows("getLoginData2", "Phone_UDIDs", "device-7@_#_@m@_#_@android@_#_@1", "sealLogin");
  // Handing out the 1 has cleared it in the store, so the app is told to clear its cache a single
  // time.
  EXPECT_EQ(second[0]["C_DeleteCache"], 0);
  EXPECT_EQ(second[0]["Account_Deleted"], 1);
}

// Twelve threads sign in together. Threads 0 to 5 use one device and threads 6 to 11 one device
// each, so 1 + 6 = 7 members must exist afterwards, however the requests interleave.
TEST_P(SignInTest, ConcurrentSignInsRegisterEachDeviceOnce) {
  // Several first starts at once: the same device twice, and distinct devices.
  std::vector<std::thread> threads;
  // Starts at -1, which no successful sign-in can leave behind, so a failed request shows up in
  // the checks below. The vector gets its full size before the threads start and each thread
  // writes only its own element, so no lock is needed.
  std::vector<long long> ids(12, -1);
  for (int i = 0; i < 12; ++i) {
    // i is captured by value because the loop goes on changing it while the threads run; ids is
    // shared by reference and must outlive them, which the join ensures.
    threads.emplace_back([&, i] {
      const std::string device = i < 6 ? "same-device" : "device-n" + std::to_string(i);
      // Uses post() with a hand-built body instead of rows(), so a bad reply merely leaves -1 in
      // the slot and is judged on the test's own thread after the join.
      const auto r = post("getLoginData2",
                          "Phone_UDIDs=" + device + "@_#_@m@_#_@android@_#_@1" + seal("sealLogin"));
      // Exceptions are turned off: a body that is not JSON gives a discarded value, for which
      // is_array() is false. An exception leaving the thread function would end the whole test
      // process.
      const auto j = nlohmann::json::parse(r.body, nullptr, false);
      if (r.status == 200 && j.is_array() && j.size() == 1)
        ids[i] = j[0]["C_User_ID"].get<long long>();
    });
  }
  // All threads must be joined before ids is read, and also before the std::thread objects are
  // destroyed.
  for (auto& t : threads) t.join();
  for (int i = 0; i < 12; ++i) EXPECT_GT(ids[i], 0) << i;
  for (int i = 1; i < 6; ++i) EXPECT_EQ(ids[i], ids[0]);
  // Collects the six ids of the distinct devices and then the shared one. Fewer than seven entries
  // means that two different devices ended up as the same member.
  std::set<long long> distinct(ids.begin() + 6, ids.end());
  distinct.insert(ids[0]);
  EXPECT_EQ(distinct.size(), 7u);
  // The counts need no filter, since each test starts on a fresh database and this one adds no
  // members itself. Counting both tables also catches a race that leaves an extra row in just one
  // of them.
  EXPECT_EQ(sql("SELECT COUNT(*) AS \"n\" FROM Users_Info")[0]["n"], 7);
  EXPECT_EQ(sql("SELECT COUNT(*) AS \"n\" FROM Users_Info2")[0]["n"], 7);
}

// rows() fails on a status other than 200, so being shut out is an ordinary reply with an empty
// array and not an HTTP error.
TEST_P(SignInTest, ShutOutMemberGetsNoRecord) {
  addMember(8, {{"Is_Blocked", 1LL}});
  EXPECT_TRUE(rows("getLoginData2", "Phone_UDIDs", "device-8@_#_@m@_#_@android@_#_@1", "sealLogin")
                  .empty());
}

TEST_P(SignInTest, RefusesValuesOfTheWrongLayout) {
  // Taken before the loop and compared after it: a refused sign-in must leave every table as it
  // was, with no half-registered device.
  const std::string before = snapshot();
  // In order: one field only, three fields, five fields, an empty device id, a gender that is not
  // a digit, and a gender of two digits.
  for (const std::string value :
       {"dev", "dev@_#_@m@_#_@p", "dev@_#_@m@_#_@p@_#_@1@_#_@x", "@_#_@m@_#_@p@_#_@1",
        "dev@_#_@m@_#_@p@_#_@x", "dev@_#_@m@_#_@p@_#_@12"}) {
    // The seal is the right one for this method, so the 400 comes from the value's layout and not
    // from the seal, which would give 403.
    EXPECT_EQ(call("getLoginData2", "Phone_UDIDs", value, "sealLogin").status, 400) << value;
  }
  EXPECT_EQ(snapshot(), before);
}

// The value of getUserProfile is language, shown member and viewer joined by ",@,": here Arabic
// (241), member 2, seen by member 1. getUserProfile2 takes only the language and the member. The
// second half relies on the view counted by the first.
TEST_P(ProfileTest, CarriesEveryKeyWithTextsOfTheLanguageAndCountsTheView) {
  addMember(1, {{"User_Gender", 1LL}});
  // Sets some lookup codes and leaves others at their defaults, so the reply has to show both
  // resolved texts and an empty one. The view count starts at 4 to make the increment visible.
  addMember(2, {{"User_Gender", 2LL},
                {"User_Religion", 2LL},
                {"User_Hijab", 1LL},
                {"User_Country", 1LL},
                {"User_Citizenship", 2LL},
                {"User_Other_Citizenships", 3LL},
                {"User_Name", std::string("Mona")},
                {"User_Viewed", 4LL}});
  // User_ID is the member who likes and Favored_ID the one who is liked, so this is viewer 1
  // liking member 2.
  sql("INSERT INTO Favored (User_ID, Favored_ID) VALUES (1, 2)");
  const auto p = rows("getUserProfile", "L_ID_ID2", "241,@,2,@,1", "sealService");
  ASSERT_EQ(p.size(), 1u);
  for (const auto* key : kProfileKeys) EXPECT_TRUE(p[0].contains(key)) << key;
  EXPECT_EQ(p[0]["U_User_Name"], "Mona");
  // The reference texts are built from table, code and language, so "User_Religions_2_ar" proves
  // at once that the right table, the stored code 2 and language 241 were used.
  EXPECT_EQ(p[0]["U_User_ReligionV"], "User_Religions_2_ar");
  EXPECT_EQ(p[0]["U_User_HijabV"], "User_Hijabs_1_ar");
  EXPECT_EQ(p[0]["U_User_Body_TypeV"], "");  // code 0: no text
  EXPECT_EQ(p[0]["U_User_CountryV"], "JO");
  EXPECT_EQ(p[0]["U_User_CitizenshipV"], "SA");
  // There is no separate "V" key for this column: the stored code 3 itself is replaced by the
  // country symbol.
  EXPECT_EQ(p[0]["U_User_Other_Citizenships"], "EG");
  EXPECT_EQ(p[0]["U_Did_I_Like"], 1);
  // The stored 4 plus this very view: the reply already includes the view it causes.
  EXPECT_EQ(p[0]["U_User_Viewed"], 5);
  EXPECT_EQ(p[0]["U_Join_Date"], "2026-01-01 10:00:00");

  // The own profile: every key, no view counted.
  const auto own = rows("getUserProfile2", "L_ID", "229,@,2", "sealService");
  ASSERT_EQ(own.size(), 1u);
  for (const auto* key : kProfileKeys) EXPECT_TRUE(own[0].contains(key)) << key;
  // The same stored code 2 as above, now with the English text because the request names language
  // 229.
  EXPECT_EQ(own[0]["U_User_ReligionV"], "User_Religions_2_en");
  // Still 5 and not 6. It also shows that the count from the first request was really saved and
  // not just added to its reply.
  EXPECT_EQ(own[0]["U_User_Viewed"], 5);
}

// Each case asks for one profile and expects either one row or an empty array with status 200.
// Blocking counts in both directions, and the refusal of one's own gender depends on who is
// looking.
TEST_P(ProfileTest, IsWithheldWhereTheMembersMustNotMeet) {
  addMember(1, {{"User_Gender", 1LL}});
  addMember(2, {{"User_Gender", 2LL}});
  addMember(3, {{"User_Gender", 2LL}, {"Account_Deleted", 1LL}});
  addMember(4, {{"User_Gender", 1LL}, {"Opp_Gender_Allow", 0LL}});
  addMember(5, {{"User_Gender", 2LL}});
  // User_ID is the member who blocks and Blocked_ID the one who is blocked, so this gives one
  // block against viewer 1 and one made by them.
  sql("INSERT INTO User_Blocking (User_ID, Blocked_ID) VALUES (2, 1), (1, 5)");
  struct Case {
    const char* value;
    bool shown;
  } cases[] = {
      {"229,@,2,@,1", false},  // 2 blocked the viewer
      {"229,@,5,@,1", false},  // the viewer blocked 5
      {"229,@,3,@,1", false},  // deleted account
      {"229,@,4,@,1", false},  // same gender, and 4 refuses members of its own gender
      {"229,@,4,@,2", true},  {"229,@,99,@,1", false},  // no such member
  };
  // Member 4 is the telling pair: viewer 1 has the same gender 1 and gets nothing, while viewer 2
  // has gender 2 and gets the row, so it is the gender and not the member that hides the profile.
  for (const auto& c : cases)
    EXPECT_EQ(rows("getUserProfile", "L_ID_ID2", c.value, "sealService").size(), c.shown ? 1u : 0u)
        << c.value;
  // Member 2 was requested once above and withheld, so that request must not count as a view.
  EXPECT_EQ(sql("SELECT User_Viewed AS \"v\" FROM Users_Info WHERE User_ID = 2")[0]["v"], 0);
}

// The value is the member id and the push id joined by "@_#_@". One good call stores the id, then
// two bad ones try to replace it with "other".
TEST_P(ProfileTest, PushIdIsStored) {
  addMember(3);
  EXPECT_EQ(call("generalUpdate3", "UID_NotID", "3@_#_@fcm_token_xyz", "sealUpdate2").status, 200);
  EXPECT_EQ(sql("SELECT Not_ID AS \"n\" FROM Users_Info WHERE User_ID = 3")[0]["n"],
            "fcm_token_xyz");
  // A well-formed value under the seal of another method group gives 403.
  EXPECT_EQ(call("generalUpdate3", "UID_NotID", "3@_#_@other", "sealService").status, 403);
  // The right seal, but "3x" is not a whole number; it must be refused with 400 and not read as
  // member 3.
  EXPECT_EQ(call("generalUpdate3", "UID_NotID", "3x@_#_@other", "sealUpdate2").status, 400);
  EXPECT_EQ(sql("SELECT Not_ID AS \"n\" FROM Users_Info WHERE User_ID = 3")[0]["n"],
            "fcm_token_xyz");
}

// A TEST_P suite runs nothing until it is instantiated. storeName supplies the part of the test
// name that tells the two stores apart.
INSTANTIATE_TEST_SUITE_P(Stores, SignInTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);
// ProfileTest and SignInTest are aliases of one class, but GoogleTest registers parameterized
// tests by suite name, so each name needs its own instantiation.
INSTANTIATE_TEST_SUITE_P(Stores, ProfileTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
