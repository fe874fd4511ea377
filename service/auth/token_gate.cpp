/*
 * Turns a request's Authorization header into an admission or a refusal. admit parses the header
 * with bearerToken, resolves the token through liveMember, then compares the token's member with
 * the one the request acts for. liveMember tries the memo in the connection's state slot first and
 * asks the token store only when the memo does not hold. The refusal builders set a default
 * tokenRefusal, which admit overwrites where it knows a more exact reason.
 */
#include "service/auth/token_gate.h"

#include <chrono>

namespace velk::service {
namespace {

// What a connection remembers of the last token it presented.
struct TokenMemo : ConnectionState {
  std::string token;
  long long member = 0;
  SignInTokens::Epoch epoch;
  std::chrono::steady_clock::time_point checked;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only, so the result does not depend on the process locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string_view> bearerToken(std::string_view authorization) {
  if (authorization.empty()) return std::string_view{};
  constexpr std::string_view kScheme = "Bearer ";
  // The <= also rejects a bare "Bearer " with nothing after it.
  if (authorization.size() <= kScheme.size() ||
      !equalsIgnoringCase(authorization.substr(0, kScheme.size()), kScheme))
    return std::nullopt;
  auto token = authorization.substr(kScheme.size());
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  if (token.empty()) return std::nullopt;
  return token;
}

Handled unauthorized(const std::string& why) {
  Handled h = textReply(401, "sign in first\n", "refused: " + why);
  h.response.set("WWW-Authenticate", "Bearer");
  h.tokenRefusal = "invalid_token";
  return h;
}

Handled shutOutReply() {
  Handled h = textReply(403, "account shut out\n", "refused: account shut out");
  h.tokenRefusal = "shut_out";
  return h;
}

Handled notYours(const std::string& why) {
  Handled h = textReply(403, "not the signed-in member\n", "refused: " + why);
  h.tokenRefusal = "not_owner";
  return h;
}

std::optional<long long> TokenGate::liveMember(std::string_view token, ConnectionSlot* connection) {
  const auto now = std::chrono::steady_clock::now();
  // Null for an empty slot and also for a state of another type; in both cases a successful lookup
  // below installs a new TokenMemo in the slot.
  auto* memo = connection ? dynamic_cast<TokenMemo*>(connection->state.get()) : nullptr;
  if (memo && memo->token == token && tokens_.memosTrusted() &&
      memo->epoch == tokens_.epochOf(memo->member) &&
      now - memo->checked < std::chrono::seconds(kRecheckSeconds))
    return memo->member;
  // Must be read before the lookup. If the count goes from 7 to 8 meanwhile, memberOf may have
  // seen the token just before its deletion while epochOf already includes the revocation, and a
  // memo built from the two would look current.
  const auto before = tokens_.revocations();
  const auto member = tokens_.memberOf(token);
  if (!connection) return member;
  if (!member) {
    if (memo) connection->state.reset();
    return member;
  }
  const auto epoch = tokens_.epochOf(*member);
  // A revocation while the store was asked may be this token's: ask again next time.
  if (tokens_.revocations() != before) {
    if (memo) connection->state.reset();
    return member;
  }
  if (!memo) {
    auto fresh = std::make_unique<TokenMemo>();
    memo = fresh.get();
    connection->state = std::move(fresh);
  }
  memo->token.assign(token);
  memo->member = *member;
  memo->epoch = epoch;
  // The time taken before the lookup, so the recheck interval also covers the time the lookup
  // took.
  memo->checked = now;
  return member;
}

Admission TokenGate::admit(const ActingMember& acting, const RequestAuth& auth) {
  Admission a;
  const auto bearer = bearerToken(auth.authorization);
  const bool visitor = acting.kind == ActingMember::Visitor;
  // An engaged but empty view means no header. A malformed header is nullopt and falls through to
  // the invalid-token refusal, even when tokens are optional.
  if (bearer && bearer->empty()) {
    if (visitor) return a;
    if (required_) {
      a.refusal = unauthorized("no sign-in token");
      a.refusal->tokenRefusal = "no_token";
    } else if (acting.kind == ActingMember::Named && tokens_.shutOut(acting.member)) {
      // Without a token the member's tokens' revocation cannot stop the request.
      a.refusal = shutOutReply();
    }
    a.tokenless = true;
    return a;
  }
  const auto member = bearer ? liveMember(*bearer, auth.connection) : std::nullopt;
  if (!member) {
    if (!visitor) a.refusal = unauthorized("sign-in token not valid");
    return a;
  }
  // Only a Named request is compared with the token; other kinds simply take on the token's
  // member.
  if (acting.kind == ActingMember::Named && acting.member != *member) {
    a.refusal = notYours("acts for another member");
    a.refusal->tokenRefusal = "other_member";
    return a;
  }
  a.member = member;
  a.token.assign(*bearer);
  return a;
}

}  // namespace velk::service
