// Who acts in a request: for every named method and every allowed statement shape, the member
// whose data the request reads or changes (whose messages are read, who sends, favours,
// blocks, reports, saves a profile, is deleted), so that the service can hold it against the
// member of the request's sign-in token.
//
// Pure functions over the request value; thread-safe.
#pragma once

#include <optional>
#include <string_view>

#include "service/sql/statement_matcher.h"

namespace velk::service {

struct ActingMember {
  enum Kind {
    Visitor,  // nobody acts: what anybody may ask (captions, countries, lookups, sign-in)
    Named,    // the request names the member who acts: `member` must be the token's member
    Implied,  // a member acts but the request names none: the token's member acts
  } kind = Visitor;
  long long member = 0;  // for Named
};

// The acting member of a named method's field value (without its seal). nullopt when the
// value does not have the method's layout, so that the caller refuses it before anything runs
// (the method's own parsing would refuse it too), and for an unknown method.
std::optional<ActingMember> actingMemberOfMethod(std::string_view method, std::string_view value);

// The acting member of a matched statement. nullopt for a shape that has no entry in the
// table: a shape added without deciding who acts is refused rather than let through.
std::optional<ActingMember> actingMemberOfStatement(const sql::Match& match);

}  // namespace velk::service
