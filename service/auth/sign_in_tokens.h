// Sign-in tokens: what proves that a request comes from the member it acts for.
//
// The device sign-in and the reactivation hand out a token: 32 bytes from the system's secure
// random source, as 43 characters of base64url, unrelated to the member id. The service keeps
// only its SHA-256 digest, with the member, the device and the time of issue, so that a copy
// of the database hands out no usable token. A device holds one live token: a new sign-in from
// the same device revokes the earlier ones, so a copied token dies when its member signs in
// again. Signing out revokes the presented token, deleting the account or a block by the
// operator (a trigger of the database, service/store/schema_upgrades.h) revokes all of them.
//
// Thread-safe: every call uses the calling thread's store connection.
//
// Checked tokens may be remembered (service/auth/token_gate.h) while nothing revoked them: each
// revocation bumps the revoked member's epoch (one of kEpochSlots counters, by member id), at
// once for one made in this process and, through listen(), when another process's revocation
// or the operator's commits (PostgreSQL's notification `velk_tokens`, sent by a trigger on
// every deleted token, within a few milliseconds). A memo is trusted only while the
// notifications are live; on SQLite, which has none, and as a backstop, a memo is checked
// against the store again after kRecheckSeconds.
#pragma once

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/store/notifications.h"

#include "service/store/store.h"

namespace velk::service {

// The reply key that carries the token in the sign-in row and the reactivation's status row.
inline constexpr const char* kTokenReplyKey = "C_Token";
// How long a connection may rely on a token it has checked without asking the store again.
inline constexpr long long kRecheckSeconds = 10;

class SignInTokens {
 public:
  explicit SignInTokens(Store& store) : store_(store) {}

  // Creates the token and upload tables when missing; runs inside the schema transaction, so
  // it is safe when several services start together.
  static void createTables(Store& store);

  // A new token for the member on the device; the device's earlier tokens for that member are
  // revoked. Throws StoreError (the caller's transaction then rolls back) or
  // std::runtime_error when the system has no random bytes to give.
  std::string issue(long long member, const std::string& device, long long now);

  // A new token in place of a live one, for the same member and device (the reactivation);
  // the old token is revoked. Throws as issue().
  std::string reissue(std::string_view token, long long now);

  // The member whose live token this is; nullopt for an unknown, revoked or malformed token
  // and for a member shut out by the operator. One lookup of the digest's primary key and one
  // of the member's.
  std::optional<long long> memberOf(std::string_view token);

  // True when the operator has shut the member out (Users_Info.Is_Blocked above 0).
  bool shutOut(long long member);

  // Revokes one token (sign-out) or every token of a member (account deletion).
  void revoke(std::string_view token);
  void revokeMember(long long member);

  // Hears the revocations of the other processes (before notifications.start()).
  void listen(Notifications& notifications);
  // Whether a memo may be trusted at all now (the notifications are live).
  bool memosTrusted() const { return !notifications_ || notifications_->live(); }

  // What a memo of a member's token compares: it stays valid while neither changes.
  struct Epoch {
    std::uint64_t all = 0, member = 0;
    bool operator==(const Epoch&) const = default;
  };
  Epoch epochOf(long long member) const;
  // Counts every revocation: a memo taken while it moved may be stale and is not kept.
  std::uint64_t revocations() const { return revocations_.load(); }

  // A revocation of the member's tokens seen elsewhere; all of them (a gap in the
  // notifications).
  void forget(long long member);
  void forgetAll();

 private:
  static constexpr std::size_t kEpochSlots = 4096;
  Store& store_;
  Notifications* notifications_ = nullptr;
  std::atomic<std::uint64_t> revocations_{0}, all_{0};
  std::array<std::atomic<std::uint64_t>, kEpochSlots> members_{};
};

// A fresh token text: 32 bytes of getrandom(2), base64url without padding.
std::string newTokenText();
// The SHA-256 of a token, as 64 lower-case hex digits (what the store keeps).
std::string tokenDigest(std::string_view token);
// True for the 43 base64url characters a token is made of; anything else is never looked up.
bool wellFormedToken(std::string_view token);

}  // namespace velk::service
