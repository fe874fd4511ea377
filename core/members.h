#pragma once
// The two member records every screen shares: `CurrentUser` (the signed-in member) and
// `ViewedMember` (the member whose full profile is open). Each field is a plain text member
// named exactly like the service's value, and a table lists the fields so that filling from a
// reply and emptying on sign-out are one loop each instead of a hundred assignments.
#include <span>
#include <string>

namespace velk {

struct CurrentUser {
  std::string C_User_ID;
  std::string C_User_Phone;
  std::string C_User_Name;
  std::string C_User_Notes;
  std::string C_User_GPS1;
  std::string C_User_GPS2;
  std::string C_User_Gender = "1";
  std::string C_User_Religion;
  std::string C_User_Birth_Year;
  std::string C_User_Height;
  std::string C_User_Weight;
  std::string C_User_Body_Type;
  std::string C_User_Hair_Color;
  std::string C_User_Hair_Length;
  std::string C_User_Skin_Color;
  std::string C_User_Eye_Color;
  std::string C_User_Music;
  std::string C_User_Movies;
  std::string C_User_Books;
  std::string C_User_Income;
  std::string C_User_Marital_Status;
  std::string C_User_Smoking;
  std::string C_User_Education;
  std::string C_User_Other_Nat_Accepted;
  std::string C_User_Polygammy_Accepted;
  std::string C_User_Misyar_Accepted;
  std::string C_User_Allow_Messages;
  std::string C_User_Like_Pets;
  std::string C_User_Which_Pets;
  std::string C_User_Country;
  std::string C_User_Citizenship;
  std::string C_User_Other_Citizenships;
  std::string C_User_Fav_Color;
  std::string C_User_Own_Business;
  std::string C_User_Job;
  std::string C_User_Car;
  std::string C_User_House;
  std::string C_User_Have_Kids;
  std::string C_User_Want_Kids;
  std::string C_User_Food_Type;
  std::string C_User_Walking;
  std::string C_User_Sports;
  std::string C_User_Video_Games;
  std::string C_User_Hijab;
  std::string C_User_Wants_Hijab;
  std::string C_User_Hairy;
  std::string C_User_Lower_Upper_Body;
  std::string C_User_Belly;
  std::string C_User_Travel;
  std::string C_User_Tidy;
  std::string C_User_Mota7arrer;
  std::string C_User_News;
  std::string C_User_Diseases;
  std::string C_User_Clothing;
  std::string C_User_Reported;
  std::string C_User_Blocked;
  std::string C_User_Hamooleh;
  std::string C_User_Mathhab;
  std::string C_User_Tattoo;
  std::string C_User_Viewed;
  std::string C_User_Liked;
  std::string C_User_VIP;
  std::string C_Opp_Gender_Search;
  std::string C_Opp_Gender_Allow;
  std::string C_Enable_Not;
  std::string C_Not_Lang;
  std::string C_Account_Deleted;
  std::string C_Same_Country_Only;
  std::string C_Same_Nat_Only;
  std::string C_DeleteCache;
};

// One field of CurrentUser: its name, the key of the sign-in reply that fills it, whether the
// reply holds it in codec form, and its start value.
struct CurrentUserField {
  const char* name;
  const char* replyKey;
  bool decoded;
  const char* startValue;
  std::string CurrentUser::*member;
};

// Every field, in the order of the member record.
std::span<const CurrentUserField> currentUserFields();

struct ViewedMember {
  std::string U_User_Names;
  std::string U_User_Notess;
  std::string U_User_Genders;
  std::string U_User_Birth_Years;
  std::string U_User_Heights;
  std::string U_User_Weights;
  std::string U_Join_Date;
  std::string U_User_Religions;
  std::string U_User_ReligionVs;
  std::string U_User_Body_Types;
  std::string U_User_Body_TypeVs;
  std::string U_User_Hair_Colors;
  std::string U_User_Hair_ColorVs;
  std::string U_User_Hair_Lengths;
  std::string U_User_Hair_LengthVs;
  std::string U_User_Skin_Colors;
  std::string U_User_Skin_ColorVs;
  std::string U_User_Eye_Colors;
  std::string U_User_Eye_ColorVs;
  std::string U_User_Incomes;
  std::string U_User_IncomeVs;
  std::string U_User_Marital_Statuss;
  std::string U_User_Marital_StatusVs;
  std::string U_User_Smokings;
  std::string U_User_SmokingVs;
  std::string U_User_Educations;
  std::string U_User_EducationVs;
  std::string U_User_Countrys;
  std::string U_User_CountryVs;
  std::string U_User_Citizenships;
  std::string U_User_CitizenshipVs;
  std::string U_User_Fav_Colors;
  std::string U_User_Fav_ColorVs;
  std::string U_User_Hijabs;
  std::string U_User_HijabVs;
  std::string U_User_Bellys;
  std::string U_User_BellyVs;
  std::string U_User_Tidys;
  std::string U_User_TidyVs;
  std::string U_User_Mota7arrers;
  std::string U_User_Mota7arrerVs;
  std::string U_User_Musics;
  std::string U_User_Moviess;
  std::string U_User_Bookss;
  std::string U_User_Other_Nat_Accepteds;
  std::string U_User_Polygammy_Accepteds;
  std::string U_User_Misyar_Accepteds;
  std::string U_User_Allow_Messagess;
  std::string U_User_Like_Petss;
  std::string U_User_Which_Petss;
  std::string U_User_Other_Citizenshipss;
  std::string U_User_Own_Businesss;
  std::string U_User_Jobs;
  std::string U_User_Cars;
  std::string U_User_Houses;
  std::string U_User_Have_Kidss;
  std::string U_User_Want_Kidss;
  std::string U_User_Food_Types;
  std::string U_User_Walkings;
  std::string U_User_Sportss;
  std::string U_User_Video_Gamess;
  std::string U_User_Wants_Hijabs;
  std::string U_User_Hairys;
  std::string U_User_Lower_Upper_Bodys;
  std::string U_User_Travels;
  std::string U_User_Newss;
  std::string U_User_Diseasess;
  std::string U_User_Clothings;
  std::string U_User_Hamoolehs;
  std::string U_User_Mathhabs;
  std::string U_User_Tattoos;
  std::string U_User_Reporteds;
  std::string U_User_Blockeds;
  std::string U_User_Vieweds;
  std::string U_User_Likeds;
  std::string U_User_VIPs;
  std::string U_Did_I_Likes;

  // The visibility copies: each field's value as received, before the conversions for
  // display; they decide which rows of the profile page show.
  std::string U_User_NamesT;
  std::string U_User_NotessT;
  std::string U_User_GendersT;
  std::string U_User_Birth_YearsT;
  std::string U_User_HeightsT;
  std::string U_User_WeightsT;
  std::string U_Join_DateT;
  std::string U_User_ReligionsT;
  std::string U_User_ReligionVsT;
  std::string U_User_Body_TypesT;
  std::string U_User_Body_TypeVsT;
  std::string U_User_Hair_ColorsT;
  std::string U_User_Hair_ColorVsT;
  std::string U_User_Hair_LengthsT;
  std::string U_User_Hair_LengthVsT;
  std::string U_User_Skin_ColorsT;
  std::string U_User_Skin_ColorVsT;
  std::string U_User_Eye_ColorsT;
  std::string U_User_Eye_ColorVsT;
  std::string U_User_IncomesT;
  std::string U_User_IncomeVsT;
  std::string U_User_Marital_StatussT;
  std::string U_User_Marital_StatusVsT;
  std::string U_User_SmokingsT;
  std::string U_User_SmokingVsT;
  std::string U_User_EducationsT;
  std::string U_User_EducationVsT;
  std::string U_User_CountrysT;
  std::string U_User_CountryVsT;
  std::string U_User_CitizenshipsT;
  std::string U_User_CitizenshipVsT;
  std::string U_User_Fav_ColorsT;
  std::string U_User_Fav_ColorVsT;
  std::string U_User_HijabsT;
  std::string U_User_HijabVsT;
  std::string U_User_BellysT;
  std::string U_User_BellyVsT;
  std::string U_User_TidysT;
  std::string U_User_TidyVsT;
  std::string U_User_Mota7arrersT;
  std::string U_User_Mota7arrerVsT;
  std::string U_User_MusicsT;
  std::string U_User_MoviessT;
  std::string U_User_BookssT;
  std::string U_User_Other_Nat_AcceptedsT;
  std::string U_User_Polygammy_AcceptedsT;
  std::string U_User_Misyar_AcceptedsT;
  std::string U_User_Allow_MessagessT;
  std::string U_User_Like_PetssT;
  std::string U_User_Which_PetssT;
  std::string U_User_Other_CitizenshipssT;
  std::string U_User_Own_BusinesssT;
  std::string U_User_JobsT;
  std::string U_User_CarsT;
  std::string U_User_HousesT;
  std::string U_User_Have_KidssT;
  std::string U_User_Want_KidssT;
  std::string U_User_Food_TypesT;
  std::string U_User_WalkingsT;
  std::string U_User_SportssT;
  std::string U_User_Video_GamessT;
  std::string U_User_Wants_HijabsT;
  std::string U_User_HairysT;
  std::string U_User_Lower_Upper_BodysT;
  std::string U_User_TravelsT;
  std::string U_User_NewssT;
  std::string U_User_DiseasessT;
  std::string U_User_ClothingsT;
  std::string U_User_HamoolehsT;
  std::string U_User_MathhabsT;
  std::string U_User_TattoosT;
  std::string U_User_ReportedsT;
  std::string U_User_BlockedsT;
  std::string U_User_ViewedsT;
  std::string U_User_LikedsT;
  std::string U_User_VIPsT;
  std::string U_Did_I_LikesT;
};

// One field of ViewedMember: its name, the key of the profile reply that fills it (mostly the
// name without its final "s"), and its visibility copy (the name with "T" appended).
struct ViewedMemberField {
  const char* name;
  const char* replyKey;
  const char* copyName;
  std::string ViewedMember::*member;
  std::string ViewedMember::*copy;
};

// Every field, in the order of the member record.
std::span<const ViewedMemberField> viewedMemberFields();

}  // namespace velk
