#pragma once
// The statements and body values of the member's own profile, preferences and nationality
// screens. Ids go in only as runs of decimal digits and member texts only as quoted literals
// after the codec; a builder that is handed anything else returns nullopt and the caller sends
// nothing.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velk::statements {

// One `<column>=<value>` pair of a choice save, in the order the member first picked it.
using Assignment = std::pair<std::string, std::string>;

// Profile hub: name, phone and e-mail saved in one update, behind the (always empty) password.
std::optional<std::string> profileSave(const std::string& userId, const std::string& password,
                                       const std::string& name, const std::string& phone,
                                       const std::string& email);

// Profile hub: the device position, each coordinate as text with four decimals.
std::optional<std::string> positionSave(const std::string& userId, double latitude,
                                        double longitude);
// A coordinate with exactly four digits after the point, whatever the locale.
std::string coordinateText(double degrees);

// Profile details: one free-text column. Only the fifteen columns the details screen edits are
// accepted; any other name gives nullopt.
std::optional<std::string> freeTextSave(const std::string& userId, std::string_view column,
                                        const std::string& text);
bool isFreeTextColumn(std::string_view column);

// Profile details: the `L_ID` value of getUserProfile2.
std::optional<std::string> ownProfileValue(const std::string& langId, const std::string& userId);

// Attribute editor (`Users_Info`) and partner preferences (`Users_Info2`): the pending picks,
// each value as digits. nullopt when nothing is pending, a column is not a plain name, or a
// value is not a run of digits.
std::optional<std::string> choicesSave(std::string_view table, const std::string& userId,
                                       const std::vector<Assignment>& pending);

// Partner preferences: the stored row, 21 choices and the four ranges.
std::optional<std::string> preferencesSelect(const std::string& userId);
// The 25 columns of that select, in order.
const std::vector<std::string>& preferenceColumns();

// Nationality picker: the countries on offer (the language entries from 241 up left out). The
// same statement in every language: the app finds Arabic names in its own table by symbol.
std::string nationalityList();
// Nationality picker: `editedNationality` 1, 2 or 3 picks the column; anything else gives nullopt.
std::optional<std::string> nationalitySave(const std::string& editedNationality,
                                           const std::string& userId, const std::string& countryId);
// The Users_Info column `editedNationality` selects, or "" for a value that selects none.
std::string nationalityColumn(const std::string& editedNationality);

}  // namespace velk::statements
