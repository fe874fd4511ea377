/*
 * Pairs statements in the app's T-SQL with a seal name and with the portable query that takes
 * their place. The matcher parses the templates once, compares an incoming statement with the
 * shapes of its channel in table order, and takes the first that fits. Literals found at #name and
 * $name slots become bindings for the :name parameters, so the app's own text does not enter the
 * query. Shapes with pick columns get their SET list from an allowlist instead. Result aliases are
 * quoted because PostgreSQL folds unquoted names to lower case, which would change the column
 * names of the result.
 */
#include "service/sql/shapes.h"

namespace velk::service::sql {

namespace {

// Entries are filled by position, in the field order of ShapeDef. The templates of one entry share
// one query, so each of them must bind every slot that the query names, apart from :now and the
// "_num" slots that the checks add. The matcher aborts the process on a template that does not
// parse, and also on a matched query with an unbound slot.
std::vector<ShapeDef> buildTable() {
  std::vector<ShapeDef> t;
  // The channel narrows the search before any template is compared. A DELETE sent on Update1 is
  // refused, for example, although unblock_all accepts one on Update2.
  const auto S = Channel::Select;
  const auto U1 = Channel::Update1;
  const auto U2 = Channel::Update2;

  // --- Selects (GeneralSQL) ---------------------------------------------------------------
  t.push_back(
      {"unread_count",
       S,
       "sealSelectUser",
       {"select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=#me"},
       R"(SELECT COUNT(*) AS "MsgCount" FROM User_Messages WHERE Status = 1 AND User_ID = :me)"});

  // GETDATE() is the service's clock: the current UTC time, passed in as :now, so that
  // Hour_Difference is the offset of the operator's local time from UTC.
  t.push_back(
      {"global_settings",
       S,
       "sealSelectGlobal",
       {"select top 1 DATEPART(HOUR, DATEADD(hour, Hour_Difference, GETDATE())) as TheHour, "
        "Hour_Difference, contactUS_W, contactUS_Ph, contactUs_E, Andriod_V, Apple_V, "
        "admin_Google_ID, Is_System_Active, Admin_Message, user_Count from Global_Variables"},
       R"(SELECT ((CAST(:now AS BIGINT) + Hour_Difference * 3600) % 86400) / 3600 AS "TheHour", )"
       R"(Hour_Difference AS "Hour_Difference", contactUS_W AS "contactUS_W", )"
       R"(contactUS_Ph AS "contactUS_Ph", contactUs_E AS "contactUs_E", Andriod_V AS "Andriod_V", )"
       R"(Apple_V AS "Apple_V", admin_Google_ID AS "admin_Google_ID", )"
       R"(Is_System_Active AS "Is_System_Active", Admin_Message AS "Admin_Message", )"
       R"(user_Count AS "user_Count" FROM Global_Variables ORDER BY ID LIMIT 1)"});

  // Country_ID is added to the app's ordering as a tie-breaker. Rows with equal Order_By values
  // could otherwise change places between two calls.
  t.push_back({"language_list",
               S,
               "sealSelectGlobal",
               {"select Country_ID, Country_NameA, Country_NameE, Country_Symbol, RightToLeft "
                "from Countries where ShowMe=1 order by Order_By"},
               R"(SELECT Country_ID AS "Country_ID", Country_NameA AS "Country_NameA", )"
               R"(Country_NameE AS "Country_NameE", Country_Symbol AS "Country_Symbol", )"
               R"(RightToLeft AS "RightToLeft" FROM Countries WHERE ShowMe = 1 )"
               R"(ORDER BY Order_By, Country_ID)"});

  // The number at #lang is bound under the name lang, and compileQuery then writes :lang as ?1. A
  // language without captions gives an empty result, not an error.
  t.push_back({"captions",
               S,
               "sealSelectCaptions",
               {"select Lua_ID, Phrase_Content, Phrase_ID from Captions where Country_ID=#lang "
                "order by Lua_ID, Phrase_ID"},
               R"(SELECT Lua_ID AS "Lua_ID", Phrase_Content AS "Phrase_Content", )"
               R"(Phrase_ID AS "Phrase_ID" FROM Captions WHERE Country_ID = :lang )"
               R"(ORDER BY Lua_ID, Phrase_ID)"});

  // Asked before the sign-in, also by a member whose tokens the block has revoked: the device
  // id is the sign-in credential, so the flag is answered only for a member id together with
  // that member's own device, never for another member's id or device alone.
  t.push_back({"blocked_flag",
               S,
               "sealSelectUser",
               {"select top 1 Is_Blocked from Users_Info where User_ID=#me or Phone_UDID=$udid"},
               R"(SELECT Is_Blocked AS "Is_Blocked" FROM Users_Info )"
               R"(WHERE User_ID = :me AND Phone_UDID = :udid LIMIT 1)"});

  // Ascending order with a limit of one hands out announcements one at a time, oldest first. With
  // active rows 5 and 7, a :last of 4 gives row 5, a :last of 5 gives row 7, and a :last of 7
  // gives no row.
  t.push_back({"announcement",
               S,
               "sealSelectGlobal",
               {"select top 1 ID, Title, Post_Date, Status, URL, Ann_Content, Ann_Type from AnnV "
                "where ID>#last and Status=1 and Country_ID=#lang order by ID"},
               R"(SELECT ID AS "ID", Title AS "Title", Post_Date AS "Post_Date", )"
               R"(Status AS "Status", URL AS "URL", Ann_Content AS "Ann_Content", )"
               R"(Ann_Type AS "Ann_Type" FROM AnnV WHERE ID > :last AND Status = 1 )"
               R"(AND Country_ID = :lang ORDER BY ID LIMIT 1)"});

  {
    // The template and the query are built side by side from one column list, so they name the
    // same columns in the same order. For two columns A and B, cols becomes "A, B" and out becomes
    // "A AS "A", B AS "B"". Changing the list therefore also changes which SELECT is accepted from
    // the app.
    std::string cols, out;
    for (const auto& c : preferenceColumns()) {
      if (!cols.empty()) {
        cols += ", ";
        out += ", ";
      }
      cols += c.name;
      out += std::string(c.name) + " AS \"" + std::string(c.name) + "\"";
    }
    // This reads the columns that preferences_save writes, as both use preferenceColumns(). A
    // member without a row in Users_Info2 gets an empty result until a first save creates it.
    t.push_back({"preferences_row",
                 S,
                 "sealSelectUser",
                 {"select top 1 " + cols + " from Users_Info2 where User_ID=#me"},
                 "SELECT " + out + " FROM Users_Info2 WHERE User_ID = :me LIMIT 1"});
  }

  // The bound on Country_ID is a fixed part of both texts, not a slot, so it has to be changed in
  // both together. Country_ID again settles ties, here between equal Order_By and name.
  t.push_back({"nationality_list",
               S,
               "sealSelectUser",
               {"select Country_ID, Country_NameE, Country_Symbol from Countries "
                "where Country_ID<241 order by Order_By, Country_NameE"},
               R"(SELECT Country_ID AS "Country_ID", Country_NameE AS "Country_NameE", )"
               R"(Country_Symbol AS "Country_Symbol" FROM Countries WHERE Country_ID < 241 )"
               R"(ORDER BY Order_By, Country_NameE, Country_ID)"});

  {
    // The app joins the lookup tables; the service keeps members whose codes have no text
    // in the language (an unset hijab code of 0 would otherwise hide every man), never
    // hands out another member's push id or position, and lists the newest favourites first.
    // Deleted and shut-out accounts leave the list as they leave the member list: their profiles
    // are withheld and they take no messages.
    auto favTemplate = [](const char* lastLogin) {
      // The parser keeps a column's qualifier, so "Last_Login" and "a.Last_Login" are different
      // expressions. The parameter produces one template for each spelling, and both lead to the
      // same query.
      return std::string(
                 "select a.User_ID, a.User_Name, a.User_Notes, a.User_GPS, a.User_Gender, "
                 "a.User_Religion, b.Loockup_Val as User_ReligionV, a.User_Birth_Year, "
                 "a.User_Height, a.User_Weight, a.User_Marital_Status, "
                 "f.Loockup_Val as User_Marital_StatusV, a.User_Country, "
                 "d.Country_Symbol as User_CountryV, a.User_Citizenship, "
                 "e.Country_Symbol as User_CitizenshipV, a.User_Hijab, "
                 "c.Loockup_Val as User_HijabV, a.Not_ID, a.User_Viewed, a.User_Liked, "
                 "a.Status, a.Last_Login, DATEDIFF(minute, ") +
             lastLogin +
             ", GETDATE()) as Last_Login3, a.User_Reported, a.User_Blocked, a.User_VIP, "
             "a.User_Allow_Messages "
             "from Users_Info a, User_Religions b, User_Hijabs c, Countries d, Countries e, "
             "User_Marital_Statuss f "
             "where a.User_ID in (select Favored_ID from Favored where User_ID=#me) "
             "and b.Country_ID=#lang and a.User_Religion=b.Val_ID "
             "and c.Country_ID=#lang and a.User_Hijab=c.Val_ID "
             "and a.User_Country=d.Country_ID and a.User_Citizenship=e.Country_ID "
             "and a.User_Marital_Status=f.Val_ID and f.Country_ID=#lang "
             "and a.User_ID not in (select User_ID from User_Blocking where Blocked_ID=#me)";
    };
    // User_GPS and Not_ID are sent as empty texts so that the result keeps the columns the app
    // selects. Last_Login3 divides each time by 60 before subtracting, because DATEDIFF counts
    // minute boundaries crossed: with now at 120 and a login at 119 it gives 2 - 1 = 1, where
    // dividing the difference would give 0. In order of first use :now becomes ?1, :lang ?2 and
    // :me ?3, and repeated names reuse their number.
    t.push_back(
        {"favourites",
         S,
         "sealService",
         {favTemplate("Last_Login"), favTemplate("a.Last_Login")},
         R"(SELECT a.User_ID AS "User_ID", a.User_Name AS "User_Name", )"
         R"(a.User_Notes AS "User_Notes", '' AS "User_GPS", )"
         R"(a.User_Gender AS "User_Gender", a.User_Religion AS "User_Religion", )"
         R"(COALESCE(b.Loockup_Val, '') AS "User_ReligionV", )"
         R"(a.User_Birth_Year AS "User_Birth_Year", a.User_Height AS "User_Height", )"
         R"(a.User_Weight AS "User_Weight", a.User_Marital_Status AS "User_Marital_Status", )"
         R"(COALESCE(f.Loockup_Val, '') AS "User_Marital_StatusV", )"
         R"(a.User_Country AS "User_Country", COALESCE(d.Country_Symbol, '') AS "User_CountryV", )"
         R"(a.User_Citizenship AS "User_Citizenship", )"
         R"(COALESCE(e.Country_Symbol, '') AS "User_CitizenshipV", a.User_Hijab AS "User_Hijab", )"
         R"(COALESCE(c.Loockup_Val, '') AS "User_HijabV", '' AS "Not_ID", )"
         R"(a.User_Viewed AS "User_Viewed", a.User_Liked AS "User_Liked", a.Status AS "Status", )"
         R"(a.Last_Login AS "Last_Login", )"
         R"(CAST(:now AS BIGINT) / 60 - a.Last_Login / 60 AS "Last_Login3", )"
         R"(a.User_Reported AS "User_Reported", a.User_Blocked AS "User_Blocked", )"
         R"(a.User_VIP AS "User_VIP", a.User_Allow_Messages AS "User_Allow_Messages" )"
         R"(FROM Favored v JOIN Users_Info a ON a.User_ID = v.Favored_ID )"
         R"(LEFT JOIN User_Religions b ON b.Country_ID = :lang AND b.Val_ID = a.User_Religion )"
         R"(LEFT JOIN User_Hijabs c ON c.Country_ID = :lang AND c.Val_ID = a.User_Hijab )"
         R"(LEFT JOIN Countries d ON d.Country_ID = a.User_Country )"
         R"(LEFT JOIN Countries e ON e.Country_ID = a.User_Citizenship )"
         R"(LEFT JOIN User_Marital_Statuss f ON f.Country_ID = :lang )"
         R"(AND f.Val_ID = a.User_Marital_Status )"
         R"(WHERE v.User_ID = :me AND a.Account_Deleted = 0 AND a.Is_Blocked = 0 )"
         R"(AND a.User_ID NOT IN )"
         R"((SELECT User_ID FROM User_Blocking WHERE Blocked_ID = :me) )"
         R"(ORDER BY v.Fav_Time DESC, a.User_ID)"});
  }

  // The app asks for no order, so the query adds one: senders come in the order of their oldest
  // unread message. If one sender has unread IDs 12 and 20 and another has 15, the first is listed
  // first, since 12 is below 15. MIN is needed because ID is not a grouped column, and PostgreSQL
  // rejects a bare one here.
  t.push_back({"unread_list",
               S,
               "sealSelectMsg",
               {"select Sender_ID, User_Name, Count(*) as TheCount from MsgsV where Status=1 "
                "and Sender_ID<>#me and User_ID=#me group by Sender_ID, User_Name"},
               R"(SELECT Sender_ID AS "Sender_ID", User_Name AS "User_Name", )"
               R"(COUNT(*) AS "TheCount" FROM MsgsV WHERE Status = 1 AND Sender_ID <> :me )"
               R"(AND User_ID = :me GROUP BY Sender_ID, User_Name ORDER BY MIN(ID))"});

  // This returns only messages still at Status 1 and leaves them so. They come back on each fetch
  // until mark_read sets them to 0.
  t.push_back({"thread_fetch",
               S,
               "sealSelectMsg",
               {"select ID, the_Msg, Sender_ID, User_ID, Sent_Date, Msg_Type from User_Messages "
                "where Status=1 and Sender_ID=#other and User_ID=#me order by ID"},
               R"(SELECT ID AS "ID", the_Msg AS "the_Msg", Sender_ID AS "Sender_ID", )"
               R"(User_ID AS "User_ID", Sent_Date AS "Sent_Date", Msg_Type AS "Msg_Type" )"
               R"(FROM User_Messages WHERE Status = 1 AND Sender_ID = :other )"
               R"(AND User_ID = :me ORDER BY ID)"});

  // --- Updates (generalUpdate1) -----------------------------------------------------------
  t.push_back({"allow_messages",
               U1,
               "sealUpdate",
               {"update Users_Info set User_Allow_Messages=#allow where User_ID=#me"},
               "UPDATE Users_Info SET User_Allow_Messages = :allow WHERE User_ID = :me",
               {{"allow", SlotCheck::Flag}}});

  // The 0 is written in both texts and is not a slot, so :me is the only parameter.
  t.push_back({"offline",
               U1,
               "sealUpdate",
               {"update Users_Info set Status=0 where User_ID=#me"},
               "UPDATE Users_Info SET Status = 0 WHERE User_ID = :me"});

  // Members sign in by their device; a password column would only hold a secret in the
  // clear, so the (always empty) password the app sends is accepted and not stored.
  t.push_back({"profile_save",
               U1,
               "sealUpdate",
               {"update Users_Info set User_Pwd=$pwd, User_Name=$name, User_Phone=$phone, "
                "User_Email=$email where User_ID=#me"},
               "UPDATE Users_Info SET User_Name = :name, User_Phone = :phone, "
               "User_Email = :email WHERE User_ID = :me"});

  // The checks do more than validate here: applyChecks also binds lat_num and lon_num, which the
  // query needs, so removing a check would make the matcher abort. Those copies are still texts,
  // hence the casts. A value of "91.5" is refused as a latitude but accepted as a longitude, and
  // "12." is refused for both because digits must follow the point.
  t.push_back({"position",
               U1,
               "sealUpdate",
               {"update Users_Info set User_GPS=$lat, User_GPS2=$lon where User_ID=#me"},
               "UPDATE Users_Info SET User_GPS = :lat, User_GPS2 = :lon, "
               "User_Lat = CAST(:lat_num AS DOUBLE PRECISION), "
               "User_Lon = CAST(:lon_num AS DOUBLE PRECISION) WHERE User_ID = :me",
               {{"lat", SlotCheck::Latitude}, {"lon", SlotCheck::Longitude}}});

  // The column in the template is only a placeholder, as a pick shape compares just the table and
  // the WHERE. For an allowed column C the result is "UPDATE Users_Info SET C = :p1 WHERE User_ID
  // = :me". The limit of 1 refuses a statement that sets two columns, even when both are on the
  // list. The empty braces stand for the checks, which pick shapes leave to the value kind of each
  // column.
  t.push_back({"free_text",
               U1,
               "sealUpdate",
               {"update Users_Info set User_Name=$v where User_ID=#me"},
               "User_ID = :me",
               {},
               freeTextColumns(),
               1});

  // A column may be set only once, so a limit equal to the list's size allows any non-empty
  // subset, in any order. Parameters follow the order of the statement: its second assignment is
  // bound as :p2, wherever that column stands in the list.
  t.push_back({"attributes",
               U1,
               "sealUpdate",
               {"update Users_Info set User_Gender=#v where User_ID=#me"},
               "User_ID = :me",
               {},
               attributeColumns(),
               attributeColumns().size()});

  // With upsert, pickQuery writes an INSERT keyed on :me that turns into an UPDATE when the row
  // exists. ON CONFLICT needs a unique key on User_ID in Users_Info2. Every value is cast to
  // INTEGER, so a text column in this list would not work. The UPDATE part names only the columns
  // that were sent, so the others keep their values.
  t.push_back({"preferences_save",
               U1,
               "sealUpdate",
               {"update Users_Info2 set User_Gender=#v where User_ID=#me"},
               "User_ID = :me",
               {},
               preferenceColumns(),
               preferenceColumns().size(),
               /*upsert=*/true});

  // The template fits the same table and WHERE as free_text and attributes; the column list tells
  // them apart. A refusal by one of these shapes does not end the search, because match() goes on
  // to the next one.
  t.push_back({"nationality",
               U1,
               "sealUpdate",
               {"update Users_Info set User_Country=#v where User_ID=#me"},
               "User_ID = :me",
               {},
               nationalityColumns(),
               1});

  // No pick columns are given, so the SET list must hold exactly these five columns. They are
  // paired by name, and their order in the statement does not matter. Each value is checked by
  // itself: a 2 in any of them refuses the whole statement.
  t.push_back({"settings_flags",
               U1,
               "sealUpdate",
               {"update Users_Info set Enable_Not=#f1, Opp_Gender_Search=#f2, "
                "Opp_Gender_Allow=#f3, Same_Country_Only=#f4, Same_Nat_Only=#f5 "
                "where User_ID=#me"},
               "UPDATE Users_Info SET Enable_Not = :f1, Opp_Gender_Search = :f2, "
               "Opp_Gender_Allow = :f3, Same_Country_Only = :f4, Same_Nat_Only = :f5 "
               "WHERE User_ID = :me",
               {{"f1", SlotCheck::Flag},
                {"f2", SlotCheck::Flag},
                {"f3", SlotCheck::Flag},
                {"f4", SlotCheck::Flag},
                {"f5", SlotCheck::Flag}}});

  // The upper limit on ID protects messages that arrive between the fetch and this update. With
  // :upto at 40, message 41 from the same sender stays unread and is returned by the next
  // thread_fetch.
  t.push_back({"mark_read",
               U1,
               "sealUpdateMsg",
               {"update User_Messages set Status=0 where ID<=#upto and Sender_ID=#other "
                "and User_ID=#me"},
               "UPDATE User_Messages SET Status = 0 WHERE ID <= :upto AND Sender_ID = :other "
               "AND User_ID = :me"});

  // --- Updates (generalUpdate2) -----------------------------------------------------------
  t.push_back({"unblock_all",
               U2,
               "sealUpdate",
               {"delete from User_Blocking where User_ID=#me"},
               "DELETE FROM User_Blocking WHERE User_ID = :me"});

  // The member's row is kept and only flagged. Other queries must test the flag themselves, as
  // favourites does with Account_Deleted = 0.
  t.push_back({"delete_account",
               U2,
               "sealUpdate",
               {"update Users_Info set Account_Deleted=1, Enable_Not=0 where User_ID=#me"},
               "UPDATE Users_Info SET Account_Deleted = 1, Enable_Not = 0 WHERE User_ID = :me"});

  // This differs from delete_account in its two literals and in its seal, so the values alone
  // decide which shape fits. Enable_Not is set to 1 whatever it was before the deletion.
  t.push_back({"reactivation",
               U2,
               "sealUpdate2",
               {"update Users_Info set Account_Deleted=0, Enable_Not=1 where User_ID=#me"},
               "UPDATE Users_Info SET Account_Deleted = 0, Enable_Not = 1 WHERE User_ID = :me"});

  // Only an invitation row can be approved; of several with the room name the oldest.
  t.push_back({"approval",
               U2,
               "sealUpdateMsg",
               {"update User_Messages set Approval=1 where ID in "
                "(select top 1 ID from User_Messages where the_Msg=$room)"},
               "UPDATE User_Messages SET Approval = 1 WHERE ID IN (SELECT ID FROM User_Messages "
               "WHERE the_Msg = :room AND Msg_Type = 6 ORDER BY ID LIMIT 1)"});
  return t;
}

}  // namespace

// The table is built on the first call and then stays in place, unchanged, until the program ends.
// The matcher relies on this, because its compiled shapes keep pointers to these entries.
// Initialisation of a local static is thread-safe, so simultaneous first calls build it once.
const std::vector<ShapeDef>& shapeTable() {
  static const std::vector<ShapeDef> table = buildTable();
  return table;
}

}  // namespace velk::service::sql
