/*
 * Builds two lists of requests as plain data and sends nothing itself. The parts of a row fit the
 * arguments of ServiceTest::call and callWithToken, which join field, value and seal into the form
 * body. The seal is held by name and turned into its text only when the request is sent. The first
 * list is bound to member 1 through ids written into the values, the second holds what a visitor
 * may ask. Many statements use SQL Server forms such as top 1 and GETDATE, although the fixture
 * runs on SQLite and PostgreSQL.
 */
#include "service/tests/request_table.h"

#include "service/sql/columns.h"

namespace velk::service::test {

// Ids are fixed in the text, so the data must be laid out to suit them. The mark_read row, for
// example, covers messages with an ID up to 2 from member 2, and so reaches the text and the
// invitation only if they were the first two stored. Each call builds a new list, which the caller
// may change freely.
std::vector<Acting> actingForMemberOne() {
  // The select list of preferences_row comes from the shared column list, in its order. A column
  // added there therefore changes this request too, with no edit here.
  std::string prefs;
  for (const auto& c : sql::preferenceColumns())
    prefs += (prefs.empty() ? "" : ", ") + std::string(c.name);
  // The lookups are inner joins, so a favourite with a value that has no row for language 229
  // drops out of the result; the fixture seeds only values 1 and 2 of each lookup. The last
  // condition leaves out members who have blocked member 1, not those whom member 1 has blocked.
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
  // Plain selects share one method and one field, so their rows give only name, statement and
  // seal. otherMemberMayAsk keeps its default of false.
  const auto S = [](std::string name, std::string stmt, std::string seal) {
    return Acting{std::move(name), "GeneralSQL", "QueryValueS1", std::move(stmt), std::move(seal)};
  };
  // Updates share a field but go to either generalUpdate1 or generalUpdate2, so the method stays a
  // parameter.
  const auto U = [](std::string name, const char* method, std::string stmt, std::string seal) {
    return Acting{std::move(name), method, "QueryValueU", std::move(stmt), std::move(seal)};
  };
  // Rows that use other fields are written out in full after the S and U rows. Their values carry
  // member 1 in different places: first in 1#2#Hello, last in 229,@,2,@,1. reportUserSpam sends
  // only the reported member's id, 3, and is the one row that sets otherMemberMayAsk. Order
  // matters to a suite that sends the rows to one database: mark_read sets to 0 the Status that
  // the unread queries above it filter on, and delete_account sets a flag that reactivation, the
  // row before it, clears.
  return {
      S("unread_count",
        "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=1",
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

// Some methods appear in both lists and differ only in the value. The visitor's profile request
// ends in an empty part where member 1's request has the asker's id, and the visitor's list sends
// the word all in place of the filter fields.
std::vector<Acting> visitorsRequests() {
  // With the fixture's countries, Country_ID<241 keeps 1, 2, 3 and 229 and drops 241, so the
  // nationality list still holds the English language row. The blocked check uses device-1, the
  // device addMember gives member 1 unless a test overrides it.
  return {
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
      // Answered for a member id together with that member's own device only.
      {"blocked_flag", "GeneralSQL", "QueryValueS1",
       "select top 1 Is_Blocked from Users_Info where User_ID=1 or Phone_UDID='device-1'",
       "sealSelectUser"},
  };
}

}  // namespace velk::service::test
