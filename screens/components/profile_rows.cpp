#include "screens/components/profile_rows.h"

#include "core/state.h"
#include "screens/components/member_list.h"

namespace velk {

std::span<const ProfileRow> profileRows() {
  static const ProfileRow rows[] = {
      {1, &ViewedMember::U_User_Names, &ViewedMember::U_User_NamesT, RowKind::Wrapped,
       RowImage::None},
      {2, &ViewedMember::U_User_Notess, &ViewedMember::U_User_NotessT, RowKind::Wrapped,
       RowImage::None},
      {3, &ViewedMember::U_User_Birth_Years, &ViewedMember::U_User_Birth_YearsT, RowKind::Text,
       RowImage::None},
      {4, &ViewedMember::U_User_Genders, nullptr, RowKind::Text, RowImage::Gender},
      {5, &ViewedMember::U_User_Marital_StatusVs, &ViewedMember::U_User_Marital_StatussT,
       RowKind::Text, RowImage::None},
      {6, &ViewedMember::U_User_Have_Kidss, &ViewedMember::U_User_Have_KidssT, RowKind::YesNo,
       RowImage::None},
      {7, &ViewedMember::U_User_Want_Kidss, &ViewedMember::U_User_Want_KidssT, RowKind::YesNo,
       RowImage::None},
      {8, &ViewedMember::U_User_IncomeVs, &ViewedMember::U_User_IncomesT, RowKind::Text,
       RowImage::None},
      {9, &ViewedMember::U_User_Own_Businesss, &ViewedMember::U_User_Own_BusinesssT, RowKind::YesNo,
       RowImage::None},
      {10, &ViewedMember::U_User_Jobs, &ViewedMember::U_User_JobsT, RowKind::Wrapped,
       RowImage::None},
      {11, &ViewedMember::U_User_Cars, &ViewedMember::U_User_CarsT, RowKind::YesNo, RowImage::None},
      {12, &ViewedMember::U_User_Houses, &ViewedMember::U_User_HousesT, RowKind::YesNo,
       RowImage::None},
      {13, &ViewedMember::U_User_EducationVs, &ViewedMember::U_User_EducationsT, RowKind::Text,
       RowImage::None},
      {14, &ViewedMember::U_User_SmokingVs, &ViewedMember::U_User_SmokingsT, RowKind::Text,
       RowImage::None},
      {15, &ViewedMember::U_User_ReligionVs, &ViewedMember::U_User_ReligionsT, RowKind::Text,
       RowImage::None},
      {16, &ViewedMember::U_User_Heights, &ViewedMember::U_User_HeightsT, RowKind::Text,
       RowImage::None},
      {17, &ViewedMember::U_User_Weights, &ViewedMember::U_User_WeightsT, RowKind::Text,
       RowImage::None},
      {18, &ViewedMember::U_User_Body_TypeVs, &ViewedMember::U_User_Body_TypesT, RowKind::Text,
       RowImage::None},
      {19, &ViewedMember::U_User_HijabVs, &ViewedMember::U_User_HijabsT, RowKind::Text,
       RowImage::None},
      {20, &ViewedMember::U_User_Wants_Hijabs, &ViewedMember::U_User_Wants_HijabsT, RowKind::YesNo,
       RowImage::None},
      {21, &ViewedMember::U_User_Hairys, &ViewedMember::U_User_HairysT, RowKind::YesNo,
       RowImage::None},
      {22, &ViewedMember::U_User_Lower_Upper_Bodys, &ViewedMember::U_User_Lower_Upper_BodysT,
       RowKind::Wrapped, RowImage::None},
      {23, &ViewedMember::U_User_BellyVs, &ViewedMember::U_User_BellysT, RowKind::Text,
       RowImage::None},
      {24, &ViewedMember::U_User_Tattoos, &ViewedMember::U_User_TattoosT, RowKind::YesNo,
       RowImage::None},
      {25, &ViewedMember::U_User_Hair_ColorVs, &ViewedMember::U_User_Hair_ColorsT, RowKind::Text,
       RowImage::None},
      {26, &ViewedMember::U_User_Hair_LengthVs, &ViewedMember::U_User_Hair_LengthsT, RowKind::Text,
       RowImage::None},
      {27, &ViewedMember::U_User_Skin_ColorVs, &ViewedMember::U_User_Skin_ColorsT, RowKind::Text,
       RowImage::None},
      {28, &ViewedMember::U_User_Eye_ColorVs, &ViewedMember::U_User_Eye_ColorsT, RowKind::Text,
       RowImage::None},
      {29, &ViewedMember::U_User_Diseasess, &ViewedMember::U_User_DiseasessT, RowKind::Wrapped,
       RowImage::None},
      {30, &ViewedMember::U_User_CountryVs, &ViewedMember::U_User_CountrysT, RowKind::Text,
       RowImage::Flag},
      {31, &ViewedMember::U_User_CitizenshipVs, &ViewedMember::U_User_CitizenshipsT, RowKind::Text,
       RowImage::Flag},
      {32, &ViewedMember::U_User_Other_Citizenshipss, &ViewedMember::U_User_Other_CitizenshipssT,
       RowKind::Text, RowImage::Flag},
      {33, &ViewedMember::U_User_Hamoolehs, &ViewedMember::U_User_HamoolehsT, RowKind::Wrapped,
       RowImage::None},
      {34, &ViewedMember::U_User_Mathhabs, &ViewedMember::U_User_MathhabsT, RowKind::Wrapped,
       RowImage::None},
      {35, &ViewedMember::U_User_Other_Nat_Accepteds, &ViewedMember::U_User_Other_Nat_AcceptedsT,
       RowKind::YesNo, RowImage::None},
      {36, &ViewedMember::U_User_Polygammy_Accepteds, &ViewedMember::U_User_Polygammy_AcceptedsT,
       RowKind::YesNo, RowImage::None},
      {37, &ViewedMember::U_User_Misyar_Accepteds, &ViewedMember::U_User_Misyar_AcceptedsT,
       RowKind::YesNo, RowImage::None},
      {38, &ViewedMember::U_User_Mota7arrerVs, &ViewedMember::U_User_Mota7arrersT, RowKind::Text,
       RowImage::None},
      {39, &ViewedMember::U_User_Clothings, &ViewedMember::U_User_ClothingsT, RowKind::Wrapped,
       RowImage::None},
      {40, &ViewedMember::U_User_TidyVs, &ViewedMember::U_User_TidysT, RowKind::Text,
       RowImage::None},
      {41, &ViewedMember::U_User_Musics, &ViewedMember::U_User_MusicsT, RowKind::YesNo,
       RowImage::None},
      {42, &ViewedMember::U_User_Moviess, &ViewedMember::U_User_MoviessT, RowKind::YesNo,
       RowImage::None},
      {43, &ViewedMember::U_User_Bookss, &ViewedMember::U_User_BookssT, RowKind::YesNo,
       RowImage::None},
      {44, &ViewedMember::U_User_Newss, &ViewedMember::U_User_NewssT, RowKind::YesNo,
       RowImage::None},
      {45, &ViewedMember::U_User_Travels, &ViewedMember::U_User_TravelsT, RowKind::YesNo,
       RowImage::None},
      {46, &ViewedMember::U_User_Like_Petss, &ViewedMember::U_User_Like_PetssT, RowKind::YesNo,
       RowImage::None},
      {47, &ViewedMember::U_User_Which_Petss, &ViewedMember::U_User_Which_PetssT, RowKind::Wrapped,
       RowImage::None},
      {48, &ViewedMember::U_User_Walkings, &ViewedMember::U_User_WalkingsT, RowKind::YesNo,
       RowImage::None},
      {49, &ViewedMember::U_User_Sportss, &ViewedMember::U_User_SportssT, RowKind::Wrapped,
       RowImage::None},
      {50, &ViewedMember::U_User_Video_Gamess, &ViewedMember::U_User_Video_GamessT,
       RowKind::Wrapped, RowImage::None},
      {51, &ViewedMember::U_User_Fav_ColorVs, &ViewedMember::U_User_Fav_ColorsT, RowKind::Text,
       RowImage::None},
      {52, &ViewedMember::U_User_Food_Types, &ViewedMember::U_User_Food_TypesT, RowKind::Wrapped,
       RowImage::None},
      {53, &ViewedMember::U_User_Reporteds, &ViewedMember::U_User_ReportedsT, RowKind::Text,
       RowImage::Icon},
      {54, &ViewedMember::U_User_Blockeds, &ViewedMember::U_User_BlockedsT, RowKind::Text,
       RowImage::Icon},
      {55, &ViewedMember::U_User_Vieweds, &ViewedMember::U_User_ViewedsT, RowKind::Text,
       RowImage::Icon},
      {56, &ViewedMember::U_User_Likeds, &ViewedMember::U_User_LikedsT, RowKind::Text,
       RowImage::Icon},
  };
  return rows;
}

bool profileRowShown(const ProfileRow& row, const ViewedMember& viewed) {
  if (!row.copy) return true;
  const std::string& copy = viewed.*row.copy;
  return !copy.empty() && copy != "0";
}

std::string profileRowValue(const ProfileRow& row, const ViewedMember& viewed,
                            const std::string& yes, const std::string& no) {
  const std::string& value = viewed.*row.shown;
  if (value == "uu" || value == "jj") return "";
  if (row.kind == RowKind::YesNo) {
    if (value == "1") return yes;
    if (value == "0") return no;
  }
  return value;
}

std::string profileRowImage(const ProfileRow& row, const ViewedMember& viewed) {
  switch (row.image) {
    case RowImage::None:
      return "";
    case RowImage::Gender:
      return "images/home/g" + viewed.U_User_GendersT + ".png";
    case RowImage::Flag:
      return "images/flagss/" + lowerAscii(viewed.*row.shown) + ".png";
    case RowImage::Icon:
      return "images/home/icons/" + std::to_string(row.number) + ".png";
  }
  return "";
}

std::optional<Color> favouriteColour(const std::string& code) {
  auto n = parseNumber(code);
  if (!n || *n < 1 || *n > 9 || *n != static_cast<int>(*n)) return std::nullopt;
  switch (static_cast<int>(*n)) {
    case 1:
      return colors::black;
    case 3:
      return Color::rgb255(255, 0, 0);
    case 4:
      return kColour2;
    case 5:
      return Color::rgb255(255, 255, 0);
    case 6:
      return Color::rgb255(0, 255, 0);
    case 7:
      return Color::rgb255(0, 0, 255);
    case 8:
      return Color::rgb255(255, 174, 201);
    case 9:
      return Color::rgb255(163, 73, 164);
    default:
      return std::nullopt;
  }
}

}  // namespace velk
