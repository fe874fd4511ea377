// Facts about members that the methods check before they act.
#pragma once

#include <functional>
#include <optional>

#include "service/store/store.h"

namespace velk::service {

struct MemberState {
  long long id = 0;
  long long gender = 0;
  bool deleted = false;  // Account_Deleted
  bool shutOut = false;  // Is_Blocked: the operator has closed the account
  bool allowsMessages = true;
  bool oppGenderAllow = true;
  long long country = 0;
  long long citizenship = 0;
  bool sameCountryOnly = false;
  bool sameNatOnly = false;
  std::optional<double> lat, lon;
};

std::optional<MemberState> loadMemberState(Store& store, long long id);

// True when a has blocked b or b has blocked a.
bool blockedEitherWay(Store& store, long long a, long long b);

// Runs fn in a transaction, again (up to 20 times, after a short random pause) when the store
// reports a failure such as a conflict with a concurrent writer; the last failure goes on to
// the caller.
void inTransaction(Store& store, const std::function<void()>& fn);

// How many times inTransaction has run a transaction again in this process (diagnostics).
long long transactionRetries();

}  // namespace velk::service
