#pragma once
// The unread-message counter (`checkMsgs`): about every five seconds for the whole run it
// counts the signed-in member's unread messages into `unreadMessageCount`. It has its own reply
// slot, and it stops calling back once it is destroyed.
#include "core/lifetime.h"

namespace velk {

struct AppState;
class Clock;
class WebService;

class UnreadCounter {
 public:
  UnreadCounter(WebService& service, Clock& clock, AppState& state);

  // Runs the first pass 5000 ms from now.
  void start();
  // One pass: without a member id (or with one that is not decimal digits) it only schedules
  // the next pass; otherwise it asks for the count, replaces unreadMessageCount with it (0 for a
  // reply that does not decode or holds no row) and schedules the next pass 5000 ms later, also
  // after a failed transfer (keeping the last count).
  void checkMsgs();

 private:
  void again();

  WebService& service_;
  Clock& clock_;
  AppState& state_;
  Lifetime life_;
};

}  // namespace velk
