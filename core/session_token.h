#pragma once
// The member's sign-in token: handed out by the service with the sign-in and the reactivation,
// kept in its own file in the documents folder and sent with every web-service request and
// every upload as "Authorization: Bearer <token>". Downloads stay plain GETs.
//
// The token is a credential: it is never logged, shown or put into a statement. A service
// that hands out none (an older one) leaves the app sending no fifth header, as before.
// The file is written atomically (temporary file, then rename) and read once, at start; an
// unreadable or malformed file counts as no token and is left for the next sign-in to replace.
//
// Used on the event thread only.
#include <string>
#include <string_view>

#include "platform/api/files.h"

namespace velk {

inline constexpr const char* kTokenFile = "token.velk";

class SessionToken {
 public:
  // Borrows files for the life of the object and reads the stored token.
  explicit SessionToken(Files& files);

  // "" while the member holds none.
  const std::string& value() const { return token_; }

  // Keeps a token that arrived in a reply: 16 to 128 characters of A-Z a-z 0-9 - _ . ~ (what
  // may stand in a header unchanged); anything else is ignored and the current token stays.
  // Returns whether it was kept (in memory even when the file could not be written).
  bool store(std::string_view token);

  // Forgets the token and deletes its file (sign-out, account deletion).
  void drop();

  // True for a text that may be a token (see store()).
  static bool plausible(std::string_view token);

 private:
  Files& files_;
  std::string token_;
};

}  // namespace velk
