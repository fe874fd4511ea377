#pragma once
// The statements and composed body values of the member discovery screens (`home`, and the
// member pieces that `fav` and `messages` share). Pure functions: every id goes in only as a
// run of decimal digits, and a value that needs an id returns nullopt when it is not one, so
// that the caller sends nothing.
#include <cstdint>
#include <optional>
#include <string>

namespace velk {
struct AppState;
}

namespace velk::statements {

// The three list options of the home header, sent as the words "true" and "false".
struct ListOptions {
  bool option1 = false;
  bool option2 = false;
  bool option3 = false;
};

// The gender condition of the member list: " And a.User_Gender=2" for a man who searches the
// other gender only, " And a.User_Gender=1" for a woman, "" otherwise (a leading space each).
std::string genderFragment(bool oppositeGenderOnly, const std::string& gender);

// How many members the list asks for.
inline constexpr int kListedMembers = 40;

// The `QueryValueMain` value of the member list (without the seal): "all" when nobody is
// signed in, otherwise the thirteen fields joined by ",@,", read from the state as it stands
// (options, gender fragment, position, e-mail, searchFilter, size 40, language, id,
// nationality, country). nullopt when the signed-in id is not decimal digits.
std::optional<std::string> memberListValue(const AppState& state, const ListOptions& options);

// The `L_ID_ID2` value of getUserProfile: language, ",@,", member, ",@,", viewer.
std::optional<std::string> profileValue(const std::string& langId, const std::string& memberId,
                                        const std::string& viewerId);

// The `U1_U2_FV` value of favUnFav: user "#" member "#" 1 (add) or 0 (remove).
std::optional<std::string> favouriteValue(const std::string& userId, const std::string& memberId,
                                          bool add);

// The `I_U_C` value of insertMsg for a quick message: sender "#" recipient "#" the text
// through unClean.
std::optional<std::string> quickMessageValue(const std::string& senderId,
                                             const std::string& recipientId,
                                             const std::string& text);

// The `U1_U2` value of blockUserByUser: user "#" blocked member.
std::optional<std::string> blockValue(const std::string& userId, const std::string& memberId);

// The allow-messages box: User_Allow_Messages to 1 or 0 for the member.
std::optional<std::string> allowMessagesUpdate(const std::string& userId, bool allow);

// The suspend handler's offline mark.
std::optional<std::string> offlineUpdate(const std::string& userId);

// The oldest active announcement of the language newer than `lastShown`.
std::optional<std::string> nextAnnouncement(std::int64_t lastShown, const std::string& langId);

// The `UID_NotID` value of generalUpdate3: member "@_#_@" the push id through unClean.
std::optional<std::string> pushIdValue(const std::string& userId,
                                       const std::string& registrationId);

}  // namespace velk::statements
