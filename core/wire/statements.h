#pragma once
// Every statement and composed body value that the app core and the start-up screens send,
// in one place so that the service side can read them. A statement that needs an id returns
// nullopt when the id is not a run of decimal digits: the caller then sends nothing.
#include <optional>
#include <string>

namespace velk::statements {

// Unread counter: the member's unread messages.
std::optional<std::string> unreadCount(const std::string& userId);

// Intro: the global settings row.
std::string globalSettings();

// Caption loader: every caption of one language, grouped by screen.
std::optional<std::string> captions(const std::string& langId);

// Language screen: the languages on offer.
std::string languages();

// Sign-in: the blocked flag of the member or of the device.
std::optional<std::string> blockedCheck(const std::string& userId, const std::string& deviceId);

// Sign-in: reactivation of a deleted account.
std::optional<std::string> reactivateAccount(const std::string& userId);

// Sign-in: the `Phone_UDIDs` value (not a statement).
std::string loginValue(const std::string& deviceId, const std::string& modelName,
                       const std::string& platformName, const std::string& gender);

}  // namespace velk::statements
