#pragma once
// The three step screens as data: the attribute editor (`updateprofile`), the partner
// preferences (`interestedin`) and the search filter (`search`). One walker and one screen
// serve all three; everything that differs between them is a field of WalkerSetup.
#include <span>
#include <string>

namespace velk {

enum class StepKind { YesNo, Lookup };

struct StepSetup {
  const char* column;
  StepKind kind;
};

// A numeric field of the page after the last step. `op` is "" when the field saves its column
// (preferences) and ">=" or "<=" when it bounds it (search filter).
struct RangeField {
  const char* column;
  const char* op;
  int labelPhrase;
  int unitPhrase;
};

// Where the lookup groups of a screen come from and where they are kept.
enum class LookupMethod { Editor, Preferences };  // getLookupVals, getLookupVals2
struct LookupSource {
  LookupMethod method;
  const char* cacheFile;
};

// Whether a step's radio buttons start from the stored values or all off.
enum class StartState { StoredValues, AllOff };
// Where a pick goes besides the walker's pending list.
enum class PickWrites { CurrentUser, Nothing };
// What the walker's result becomes.
enum class Outcome { UpdateTable, SearchFilter };

struct WalkerSetup {
  const char* screenName;
  int captionScreen;
  std::span<const StepSetup> steps;
  // The step passed over (its lookup group included) when the member's gender is `skipGender`;
  // "" for none.
  const char* skippedColumn;
  const char* skipGender;
  int yesPhrase, noPhrase, nextPhrase, savePhrase;
  StartState start;
  PickWrites pickWrites;
  bool readsPreferencesFirst;  // the stored row is fetched before the lookup groups
  std::span<const RangeField> rangeFields;
  bool prefillRanges;
  Outcome outcome;
  const char* table;         // the table an UpdateTable outcome writes
  const char* columnPrefix;  // "a." in the search filter
  LookupSource lookup;
  const char* doneScene;  // where Save, Back and Next past the end lead
};

const WalkerSetup& attributeEditorSetup();
const WalkerSetup& preferencesSetup();
const WalkerSetup& searchFilterSetup();

inline constexpr const char* kLookupCacheSearch = "lookup.vals1";
inline constexpr const char* kLookupCachePreferences = "lookup.vals2";
inline constexpr const char* kLookupCacheEditor = "lookup.vals3";

}  // namespace velk
