/*
 * Builds two step lists at compile time from one attribute table and hands out three setups that
 * draw on them. Each setup is created on the first call of its function and lives until the
 * program ends. It holds spans over the arrays here, and the screen and the walker keep references
 * to the setup itself, so neither may become a local or temporary object. The row order of the
 * table is the order of the steps and also decides which lookup group a step takes.
 */
#include "screens/profile/step_tables.h"

#include <array>

namespace velk {
namespace {

constexpr StepKind Y = StepKind::YesNo;
constexpr StepKind L = StepKind::Lookup;

// The attribute editor walks every attribute; the partner preferences and the search filter
// walk those marked, in the same order.
struct Attribute {
  StepSetup step;
  // True puts the step into kPartnerSteps as well; kEditorSteps takes the row either way.
  bool partner;
};

// The order of the L rows must match the order of the groups in the lookup replies, because the
// walker finds a group by counting L steps. User_Belly, for example, takes group 9 in the editor
// but group 8 in the partner list, where User_Body_Type is left out. A new L row shifts the group
// of each L row after it.
constexpr std::array<Attribute, 34> kAttributes = {{
    {{"User_Gender", L}, true},
    {{"User_Marital_Status", L}, true},
    {{"User_Have_Kids", Y}, true},
    {{"User_Want_Kids", Y}, true},
    {{"User_Income", L}, true},
    {{"User_Own_Business", Y}, true},
    {{"User_Car", Y}, true},
    {{"User_House", Y}, true},
    {{"User_Education", L}, true},
    {{"User_Smoking", L}, true},
    {{"User_Religion", L}, true},
    {{"User_Body_Type", L}, false},
    {{"User_Hijab", L}, true},
    {{"User_Wants_Hijab", Y}, false},
    {{"User_Hairy", Y}, false},
    {{"User_Belly", L}, true},
    {{"User_Tattoo", Y}, true},
    {{"User_Hair_Color", L}, false},
    {{"User_Hair_Length", L}, false},
    {{"User_Skin_Color", L}, true},
    {{"User_Eye_Color", L}, false},
    {{"User_Other_Nat_Accepted", Y}, true},
    {{"User_Polygammy_Accepted", Y}, true},
    {{"User_Misyar_Accepted", Y}, true},
    {{"User_Mota7arrer", L}, true},
    {{"User_Tidy", L}, true},
    {{"User_Music", Y}, false},
    {{"User_Movies", Y}, false},
    {{"User_Books", Y}, false},
    {{"User_News", Y}, false},
    {{"User_Travel", Y}, false},
    {{"User_Like_Pets", Y}, true},
    {{"User_Walking", Y}, false},
    {{"User_Fav_Color", L}, false},
}};

// Two passes are needed: the array size must be a constant, so the matching rows are counted first
// and copied afterwards in table order.
template <bool partnerOnly>
constexpr auto stepsOf() {
  constexpr std::size_t count = [] {
    std::size_t n = 0;
    for (const Attribute& a : kAttributes) n += (!partnerOnly || a.partner) ? 1 : 0;
    return n;
  }();
  std::array<StepSetup, count> steps{};
  std::size_t i = 0;
  for (const Attribute& a : kAttributes) {
    if (!partnerOnly || a.partner) steps[i++] = a.step;
  }
  return steps;
}

constexpr auto kEditorSteps = stepsOf<false>();
constexpr auto kPartnerSteps = stepsOf<true>();
// A row added, removed or marked differently stops the build here until the expected counts are
// changed too.
static_assert(kEditorSteps.size() == 34 && kPartnerSteps.size() == 21);

// Each field saves into a column of its own, so op stays empty; the two heights share unit phrase
// 31 and the two weights 32.
constexpr std::array<RangeField, 4> kPreferenceRanges = {{
    {"User_Height1", "", 27, 31},
    {"User_Height2", "", 28, 31},
    {"User_Weight1", "", 29, 32},
    {"User_Weight2", "", 30, 32},
}};

// Two fields bound the same column from both sides, so 160 and 180 in the height fields give
// User_Height>=160 and User_Height<=180.
constexpr std::array<RangeField, 4> kSearchBounds = {{
    {"User_Height", ">=", 29, 27},
    {"User_Height", "<=", 30, 27},
    {"User_Weight", ">=", 31, 28},
    {"User_Weight", "<=", 32, 28},
}};

}  // namespace

// With no range fields, Next on step 34 finishes the walk at once.
const WalkerSetup& attributeEditorSetup() {
  static const WalkerSetup setup{
      .screenName = "updateprofile",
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
  return setup;
}

// Next on step 21 leads to the range page first, and only the Next after that finishes.
const WalkerSetup& preferencesSetup() {
  static const WalkerSetup setup{
      .screenName = "interestedin",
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
  return setup;
}

// The empty skippedColumn turns the skip off, so all 21 steps show whatever the gender is.
const WalkerSetup& searchFilterSetup() {
  static const WalkerSetup setup{
      .screenName = "search",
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
  return setup;
}

}  // namespace velk
