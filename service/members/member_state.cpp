/*
 * Loads the facts about a member that other methods check before they act, tests whether two
 * members have blocked each other, and runs read-then-write work in transactions that are tried
 * again on store failures. The two readers take the same Store as the transaction, so a caller can
 * run them inside fn and base its writes on what they return. The retry count is shared by all
 * threads of the process.
 */
#include "service/members/member_state.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "service/metrics/metrics.h"

namespace velk::service {
namespace {
constexpr int kAttempts = 20;
std::atomic<long long> retries{0};
metrics::Counter& retriesCounted =
    metrics::counter("velk_store_retries_total",
                     "Read-then-write transactions run again after a conflict with another writer");
// A NULL or other non-integer value becomes 0, so a flag without a value reads as not set.
long long num(const Row& r, const char* key) {
  const auto& v = r[key];
  return v.is_number_integer() ? v.get<long long>() : 0;
}
// Unlike num, this keeps a missing number apart from 0, because 0 is a valid latitude and
// longitude.
std::optional<double> real(const Row& r, const char* key) {
  const auto& v = r[key];
  if (v.is_number()) return v.get<double>();
  return std::nullopt;
}
}  // namespace

std::optional<MemberState> loadMemberState(Store& store, long long id) {
  const auto rows = store.exec(
      "SELECT User_ID AS \"id\", User_Gender AS \"g\", Account_Deleted AS \"del\", Is_Blocked AS "
      "\"shut\", User_Allow_Messages AS \"allow\", Opp_Gender_Allow AS \"oga\", User_Country AS "
      "\"country\", User_Citizenship AS \"nat\", Same_Country_Only AS \"sco\", Same_Nat_Only AS "
      "\"sno\", User_Lat AS \"lat\", User_Lon AS \"lon\" FROM Users_Info WHERE User_ID = ?1",
      {id});
  if (rows.empty()) return std::nullopt;
  const auto& r = rows[0];
  MemberState s;
  s.id = id;
  s.gender = num(r, "g");
  s.deleted = num(r, "del") != 0;
  s.shutOut = num(r, "shut") > 0;
  // An empty column gives false here, replacing the struct's default of true.
  s.allowsMessages = num(r, "allow") != 0;
  s.oppGenderAllow = num(r, "oga") != 0;
  s.country = num(r, "country");
  s.citizenship = num(r, "nat");
  s.sameCountryOnly = num(r, "sco") == 1;
  s.sameNatOnly = num(r, "sno") == 1;
  s.lat = real(r, "lat");
  s.lon = real(r, "lon");
  return s;
}

bool blockedEitherWay(Store& store, long long a, long long b) {
  return !store
              .exec(
                  "SELECT 1 AS \"x\" FROM User_Blocking WHERE (User_ID = ?1 AND Blocked_ID = ?2) "
                  "OR (User_ID = ?2 AND Blocked_ID = ?1) LIMIT 1",
                  {a, b})
              .empty();
}

// Since fn can run several times, it must set again any captured result it changes. Only
// StoreError leads to another attempt; any other exception leaves at once.
void inTransaction(Store& store, const std::function<void()>& fn) {
  thread_local std::minstd_rand rng(std::random_device{}());
  for (int attempt = 1;; ++attempt) {
    try {
      store.transaction(fn);
      return;
    } catch (const StoreError&) {
      if (attempt >= kAttempts) throw;
      retries.fetch_add(1, std::memory_order_relaxed);
      retriesCounted.add();
      // Conflicting writers back off for a short, growing and random time so that they do not
      // meet again at once.
      std::uniform_int_distribution<int> pause(0, 500 * attempt);
      // The first failure waits 0 to 500 microseconds, the nineteenth up to 9500; the twentieth
      // throws above without waiting.
      std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    }
  }
}

long long transactionRetries() {
  return retries.load(std::memory_order_relaxed);
}

}  // namespace velk::service
