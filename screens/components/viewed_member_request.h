#pragma once
// The profile request of the member screens (`home`, `fav`, `messages`): getUserProfile for one
// member as the signed-in member sees them, whose first row fills `state.viewed`. Each screen
// passes its caption screen and phrases, and what it does once the fields are filled or when
// there is nothing to show.
#include <functional>
#include <string>

#include "core/requests.h"
#include "screens/components/viewed_member_fill.h"

namespace velk {

struct AppContext;

struct ViewedMemberRequest {
  int captionScreen;
  ProfilePhrases phrases;
  bool readJoinDate = true;  // `fav` and `messages` leave the join date empty
  // Runs once `state.viewed` holds the member's fields.
  std::function<void()> onFilled;
  // Runs when no request could be built (a member id that is not a number), when the reply does
  // not decode as rows, or when it has no first row; `state.viewed`
  // is left as it was.
  std::function<void()> onNothing;
};

// Sends the request through `requests` (it ends with the screen that owns them; through an
// AwaitedRequests it also ends once another member is awaited); the callbacks run only while
// the request lives. The age is counted from the device's year at the reply.
void requestViewedMember(RequestSender& requests, AppContext& ctx, const std::string& memberId,
                         ViewedMemberRequest request);

}  // namespace velk
