#pragma once
// Typed records the screens read: what the service tells about languages and support contacts,
// in our own names and types. Each is filled from a reply in one place (core/wire/records.h);
// no screen reads a reply key for these.
#include <cstdint>
#include <optional>
#include <string>

namespace velk {

// A member's gender as the service codes it: 1 male, 2 female, 0 not stated.
enum class Gender { Missing, Unstated, Male, Female, Other };

// One language the member can choose.
struct Language {
  std::string id;  // decimal digits only: it goes into statements unquoted
  std::string nameArabic;
  std::string nameEnglish;
  std::string symbol;  // the flag's country symbol, as received
  bool rightToLeft = false;
};

// How members reach support, from the server settings.
struct SupportContacts {
  std::string webLink;
  std::string phone;  // with a leading "+" instead of the "00" the service stores
  std::string email;
};

// One member of a member list (the home list, the favourites list), as its card shows it.
struct MemberListEntry {
  std::string id;     // decimal digits: rows without such an id are not listed
  std::string name;   // decoded for the list it belongs to
  std::string notes;  // decoded
  Gender gender = Gender::Missing;
  std::optional<double> birthYear;
  std::optional<double> heightCm;
  std::optional<double> weightKg;
  std::string maritalStatusText;  // the lookup text, as received
  std::string countryFlag;        // lower-cased flag symbol
  std::string citizenshipFlag;    // lower-cased flag symbol
  int hijabCode = 0;              // the lookup code; 0 when missing or not a whole number
  std::string hijabText;          // the lookup text, as received
  bool vip = false;
  bool allowsMessages = true;    // only an explicit 0 refuses them
  bool allowsSameGender = true;  // only an explicit 0 refuses members of the own gender
  std::optional<double> minutesSinceLogin;
  std::optional<double> distanceMetres;
};

// What a message holds.
enum class MessageKind { Text, Photo, VoiceRaised, VoiceNote, Emote, Invitation, Other };

// One message of a thread: fetched from the service or read back from a chat log.
struct MessageRow {
  std::string id;       // the service's message id; "0" for the member's own echo rows
  std::string content;  // text in codec form, a media file name, an emote or a room link
  std::string senderId;
  std::string recipientId;
  std::string sentDate;                  // as the service (or the echo) writes it
  std::optional<MessageKind> givenKind;  // absent in rows the quick message writes

  // A row without a kind is text.
  MessageKind kind() const { return givenKind.value_or(MessageKind::Text); }
};

// The service's announcement: a text with an optional link, an image, or a sound.
struct Announcement {
  enum class Kind { Text, Image, Sound, RaisedSound, Other };
  std::int64_t id = 0;  // greater than 0
  Kind kind = Kind::Other;
  std::string title;    // decoded
  std::string content;  // decoded
  std::string url;      // decoded: a link (text) or a file name on the media host
  double pitch() const { return kind == Kind::RaisedSound ? 1.6 : 1.0; }
};

// A member with messages the signed-in member has not read yet.
struct UnreadConversation {
  std::string memberId;  // as the reply gives it
  std::string name;      // decoded
  long long unreadCount = 0;
};

// Who this device is to the service, and the account details that stay in memory only.
struct Session {
  std::string deviceId;
  std::string deviceModel;
  std::string platform;  // lower case ("android", "ios", "win", "simulator")
  std::string email;     // as the sign-in reply holds it (codec form)
  std::string password;  // as typed on the profile hub; never stored on the device
};

// What a sign-in reply says besides the member's record (core/members.h, whose flags say
// whether to clear the caches and whether the account was deleted).
struct SignInOutcome {
  std::string memberId;  // decimal digits: the reply names a member
  std::string token;     // "" when the service hands out none
  std::string email;     // codec form
};

}  // namespace velk
