#include "screens/profile/step_tables.h"

#include <array>

namespace velk {
namespace {

constexpr StepKind Y = StepKind::YesNo;
constexpr StepKind L = StepKind::Lookup;

constexpr std::array<StepSpec, 34> kEditorSteps = {{
    {"User_Gender", L},
    {"User_Marital_Status", L},
    {"User_Have_Kids", Y},
    {"User_Want_Kids", Y},
    {"User_Income", L},
    {"User_Own_Business", Y},
    {"User_Car", Y},
    {"User_House", Y},
    {"User_Education", L},
    {"User_Smoking", L},
    {"User_Religion", L},
    {"User_Body_Type", L},
    {"User_Hijab", L},
    {"User_Wants_Hijab", Y},
    {"User_Hairy", Y},
    {"User_Belly", L},
    {"User_Tattoo", Y},
    {"User_Hair_Color", L},
    {"User_Hair_Length", L},
    {"User_Skin_Color", L},
    {"User_Eye_Color", L},
    {"User_Other_Nat_Accepted", Y},
    {"User_Polygammy_Accepted", Y},
    {"User_Misyar_Accepted", Y},
    {"User_Mota7arrer", L},
    {"User_Tidy", L},
    {"User_Music", Y},
    {"User_Movies", Y},
    {"User_Books", Y},
    {"User_News", Y},
    {"User_Travel", Y},
    {"User_Like_Pets", Y},
    {"User_Walking", Y},
    {"User_Fav_Color", L},
}};

// The partner preferences and the search filter walk the same 21 attributes.
constexpr std::array<StepSpec, 21> kPartnerSteps = {{
    {"User_Gender", L},
    {"User_Marital_Status", L},
    {"User_Have_Kids", Y},
    {"User_Want_Kids", Y},
    {"User_Income", L},
    {"User_Own_Business", Y},
    {"User_Car", Y},
    {"User_House", Y},
    {"User_Education", L},
    {"User_Smoking", L},
    {"User_Religion", L},
    {"User_Hijab", L},
    {"User_Belly", L},
    {"User_Tattoo", Y},
    {"User_Skin_Color", L},
    {"User_Other_Nat_Accepted", Y},
    {"User_Polygammy_Accepted", Y},
    {"User_Misyar_Accepted", Y},
    {"User_Mota7arrer", L},
    {"User_Tidy", L},
    {"User_Like_Pets", Y},
}};

constexpr std::array<RangeField, 4> kPreferenceRanges = {{
    {"User_Height1", "", 27, 31},
    {"User_Height2", "", 28, 31},
    {"User_Weight1", "", 29, 32},
    {"User_Weight2", "", 30, 32},
}};

constexpr std::array<RangeField, 4> kSearchBounds = {{
    {"User_Height", ">=", 29, 27},
    {"User_Height", "<=", 30, 27},
    {"User_Weight", ">=", 31, 28},
    {"User_Weight", "<=", 32, 28},
}};

}  // namespace

const WalkerSpec& attributeEditorSpec() {
  static const WalkerSpec spec{
      .sceneName = "updateprofile",
      .captionScreen = 18,
      .steps = kEditorSteps,
      .skippedColumn = "User_Hijab",
      .skipGender = "1",
      .yesPhrase = 36,
      .noPhrase = 37,
      .nextPhrase = 38,
      .savePhrase = 39,
      .start = StartState::StoredValues,
      .pickWrites = PickWrites::CurrentUser,
      .readsPreferencesFirst = false,
      .rangeFields = {},
      .prefillRanges = false,
      .outcome = Outcome::UpdateTable,
      .table = "Users_Info",
      .columnPrefix = "",
      .lookup = {LookupMethod::Editor, kLookupCacheEditor},
      .doneScene = "profile",
  };
  return spec;
}

const WalkerSpec& preferencesSpec() {
  static const WalkerSpec spec{
      .sceneName = "interestedin",
      .captionScreen = 19,
      .steps = kPartnerSteps,
      .skippedColumn = "User_Hijab",
      .skipGender = "2",
      .yesPhrase = 23,
      .noPhrase = 24,
      .nextPhrase = 25,
      .savePhrase = 26,
      .start = StartState::StoredValues,
      .pickWrites = PickWrites::Nothing,
      .readsPreferencesFirst = true,
      .rangeFields = kPreferenceRanges,
      .prefillRanges = true,
      .outcome = Outcome::UpdateTable,
      .table = "Users_Info2",
      .columnPrefix = "",
      .lookup = {LookupMethod::Preferences, kLookupCachePreferences},
      .doneScene = "profile",
  };
  return spec;
}

const WalkerSpec& searchFilterSpec() {
  static const WalkerSpec spec{
      .sceneName = "search",
      .captionScreen = 22,
      .steps = kPartnerSteps,
      .skippedColumn = "",
      .skipGender = "",
      .yesPhrase = 23,
      .noPhrase = 24,
      .nextPhrase = 25,
      .savePhrase = 26,
      .start = StartState::AllOff,
      .pickWrites = PickWrites::Nothing,
      .readsPreferencesFirst = false,
      .rangeFields = kSearchBounds,
      .prefillRanges = false,
      .outcome = Outcome::SearchFilter,
      .table = "",
      .columnPrefix = "a.",
      .lookup = {LookupMethod::Preferences, kLookupCacheSearch},
      .doneScene = "home",
  };
  return spec;
}

}  // namespace velk
