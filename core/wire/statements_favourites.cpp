#include "core/wire/statements_favourites.h"

#include "core/wire/sql.h"

namespace velk::statements {

std::optional<std::string> favourites(const std::string& userId, const std::string& langId) {
  auto me = sqlId(userId);
  auto lang = sqlId(langId);
  if (!me || !lang) return std::nullopt;
  // The lookups are inner joins: a favourite without a lookup row in the language drops out.
  return "Select a.User_ID, a.User_Name, a.User_Notes, a.User_GPS, a.User_Gender, "
         "a.User_Religion, b.Loockup_Val as User_ReligionV, a.User_Birth_Year, a.User_Height, "
         "a.User_Weight, a.User_Marital_Status, f.Loockup_Val as User_Marital_StatusV, "
         "a.User_Country, d.Country_Symbol as User_CountryV, a.User_Citizenship, "
         "e.Country_Symbol as User_CitizenshipV, a.User_Hijab, c.Loockup_Val as User_HijabV, "
         "a.Not_ID, a.User_Viewed, a.User_Liked, a.Status, a.Last_Login, "
         "DATEDIFF(minute,Last_Login, GETDATE() ) as Last_Login3, a.User_Reported, "
         "a.User_Blocked, a.User_VIP, a.User_Allow_Messages "
         "from Users_Info a, User_Religions b, User_Hijabs c, Countries d, Countries e, "
         "User_Marital_Statuss f "
         "where a.User_ID in (Select Favored_ID from Favored where User_ID=" +
         *me + ") And b.Country_ID=" + *lang +
         " And a.User_Religion=b.Val_ID And c.Country_ID=" + *lang +
         " And a.User_Hijab=c.Val_ID And a.User_Country=d.Country_ID And "
         "a.User_Citizenship=e.Country_ID And a.User_Marital_Status=f.Val_ID And f.Country_ID=" +
         *lang +
         " And a.User_ID not in (Select User_ID from User_Blocking where Blocked_ID=" + *me + ")";
}

}  // namespace velk::statements
