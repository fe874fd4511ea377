// The protocol's requests as the app sends them, one for every statement shape and named
// method: those that act for member 1 (members 1 to 3 exist, member 2 has sent member 1 a
// text and an invitation to room-9, member 1 keeps member 2 as a favourite) and those that
// anybody may send. Shared by the suites that walk every request.
#pragma once

#include <string>
#include <vector>

namespace velk::service::test {

struct Acting {
  std::string name, method, field, value, seal;
  bool otherMemberMayAsk = false;  // the request names nobody: member 2 may send it as well
};

// Every request that acts for member 1.
std::vector<Acting> actingForMemberOne();
// Every request that needs no member: captions, lists of languages and nationalities, global
// settings, announcements, lookups, the visitor's list and profile, the blocked check.
std::vector<Acting> visitorsRequests();

}  // namespace velk::service::test
