// The token check of every request that acts for a member.
//
// A request may carry `Authorization: Bearer <token>`. Against the request's acting member:
// - no token: a visitor's request is answered; one acting for a member is refused with 401
//   when tokens are required, and let through (its log note marked "tokenless") when they are
//   optional, for an operator whose members still run an app that sends none;
// - a token that is not live (unknown, revoked, forged, malformed): 401 for anything acting
//   for a member, whatever the setting; visitors' requests are still answered;
// - a live token: the request acts as the token's member; a request naming another member
//   is refused with 403;
// - a member shut out by the operator (Is_Blocked) has no live token: blocking deletes the
//   member's tokens, and a token is live only for a member who is not shut out; a tokenless
//   request naming a shut-out member (optional tokens) is refused with 403.
// Refusals happen before anything is read or changed.
//
// The token's member is remembered in the connection's state (one keep-alive connection polls
// the unread count every few seconds): a repeated token costs a comparison, a new one a
// single lookup of its digest. The memo is dropped when a token of its member is revoked
// (SignInTokens::epochOf: at once in this process; on PostgreSQL within milliseconds of the
// commit in another process or by the operator, through the notifications), is not used while
// the notifications are not live, and is re-checked after kRecheckSeconds in any case (the
// bound for several processes on one SQLite file).
//
// Thread-safe; the ConnectionSlot is only touched by its own connection's request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service/auth/acting_member.h"
#include "service/auth/sign_in_tokens.h"
#include "service/http/http_server.h"

namespace velk::service {

// What a request brings besides its body: its Authorization header (empty when absent) and
// its connection's state slot (null outside a server, e.g. in unit tests).
struct RequestAuth {
  std::string_view authorization;
  ConnectionSlot* connection = nullptr;
  std::string client;  // the client's address (behind a trusted proxy, the one it names)
};

// The outcome of the check: either a refusal to answer as it is, or the member the request
// acts as (none for a visitor or a tokenless request under optional tokens).
// NOLINTNEXTLINE(bugprone-exception-escape): as Handled (service/http/http_server.h)
struct Admission {
  std::optional<Handled> refusal;
  std::optional<long long> member;  // the live token's member
  std::string token;                // the presented live token
  bool tokenless = false;           // acting for a member without a token (optional tokens)
};

class TokenGate {
 public:
  TokenGate(SignInTokens& tokens, bool required) : tokens_(tokens), required_(required) {}

  Admission admit(const ActingMember& acting, const RequestAuth& auth);

  bool required() const { return required_; }

 private:
  std::optional<long long> liveMember(std::string_view token, ConnectionSlot* connection);
  SignInTokens& tokens_;
  bool required_;
};

// The token of an "Authorization: Bearer <token>" value; empty when the header is absent,
// nullopt when it is present but not of that form.
std::optional<std::string_view> bearerToken(std::string_view authorization);

// The refusals, each marked with its reason for the metrics (Handled::tokenRefusal):
// invalid_token (401), not_owner (403: a file or message of another member), shut_out (403).
Handled unauthorized(const std::string& why);
Handled notYours(const std::string& why);
Handled shutOutReply();

}  // namespace velk::service
