// The web service: POST /webservice1.asmx/<method> with one form field "name=value<seal>".
// Nothing is percent-decoded (the app sends the value as built). The last 11 characters are the
// seal; a wrong seal is answered 403 before anything is read or changed. Statements sent to
// GeneralSQL / generalUpdate1 / generalUpdate2 run only when they match an allowed shape, as
// the service's own parameterised query; anything else is 400 with a short text. Requests that
// act for a member are then held against the request's sign-in token (service/auth/token_gate.h).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "service/auth/sign_in_tokens.h"
#include "service/auth/token_gate.h"
#include "service/http/http_server.h"
#include "service/http/request_limits.h"
#include "service/store/notifications.h"
#include "service/store/store.h"
#include "service/unread_counts.h"

namespace velk::service {

struct WebServiceOptions {
  // Seal setting name ("sealService" ...) -> its 11-character value ([seals] of the INI file).
  std::map<std::string, std::string> seals;
  // Seconds since 1970 UTC; tests pin it.
  std::function<long long()> clock;
  // [server] tokens: required (a request acting for a member needs its token) or optional
  // (tokenless requests are answered as by services without tokens, and logged).
  bool tokensRequired = true;
  // New-device sign-ins and messages per address and member; null: unlimited. Not owned.
  RequestLimits* limits = nullptr;
  // What the other service processes on the database change (revoked tokens); null: nothing
  // (one process). Subscribed to before it starts. Not owned.
  Notifications* notifications = nullptr;
};

class WebService {
 public:
  WebService(Store& store, WebServiceOptions options);

  // Answers one request to the named method with the raw request body and the request's
  // Authorization header and connection. Thread-safe.
  Handled handle(std::string_view method, std::string_view body, const RequestAuth& auth = {});

  Store& store() { return store_; }
  long long now() const { return options_.clock(); }
  // The service's local time shift in hours (Global_Variables.Hour_Difference, 0 when unset).
  long long hourDifference();

  SignInTokens& tokens() { return tokens_; }
  TokenGate& gate() { return gate_; }
  // The members' unread counts that the poll answers from; writes that change a count tell it.
  UnreadCounts& unread() { return unread_; }

 private:
  // The 429 reply when a sign-in from a new device or a message is over its limit.
  std::optional<Handled> overLimit(const std::string& name, std::string_view value,
                                   const Admission& admission, const RequestAuth& auth);
  bool sealMatches(const std::string& sealName, std::string_view seal) const;
  // The unread poll of a member with a live token, answered from memory; nullopt for any
  // other statement and for a refusal or a tokenless poll (answered by the general path).
  std::optional<Handled> answerPoll(std::string_view statement, std::string_view seal,
                                    const RequestAuth& auth);
  Handled handleMethod(const std::string& name, Handled (*fn)(WebService&, std::string_view),
                       std::string_view value, const RequestAuth& auth);
  Store& store_;
  WebServiceOptions options_;
  SignInTokens tokens_;
  TokenGate gate_;
  UnreadCounts unread_;
};

// Reply helpers shared by the methods. jsonReply writes quotes, backslashes and brackets
// inside texts as \u escapes, so that the app's reply unwrapping never alters a reply.
Handled jsonReply(const nlohmann::ordered_json& rows, std::string note);
Handled badRequest(const std::string& why);

}  // namespace velk::service
