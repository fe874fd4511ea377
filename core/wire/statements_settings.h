#pragma once
// The statements of the settings screen: the five account flags, the removal of every block the
// member has made and the deletion of the account. Each returns nullopt when the member id is
// not a run of decimal digits; the caller then sends nothing.
#include <array>
#include <optional>
#include <string>

namespace velk::statements {

// The five flags in the order of their columns: Enable_Not, Opp_Gender_Search,
// Opp_Gender_Allow, Same_Country_Only, Same_Nat_Only.
using AccountFlagValues = std::array<bool, 5>;

// Sets the five flags of the member's record, as 1 or 0.
std::optional<std::string> accountFlags(const std::string& userId, const AccountFlagValues& flags);

// Removes every block that the member has made.
std::optional<std::string> unblockAll(const std::string& userId);

// Marks the account deleted and stops its notifications; sign-in later offers reactivation.
std::optional<std::string> deleteAccount(const std::string& userId);

}  // namespace velk::statements
