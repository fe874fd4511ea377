// The named methods of the web service. Each receives the field value without its seal (the
// seal has been checked) and answers with the rows the app reads; a value that does not have
// the documented layout is refused with 400 and changes nothing.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "service/sql/statement_matcher.h"
#include "service/web_service.h"

namespace velk::service {

Handled getLoginData2(WebService&, std::string_view value);
Handled generalSqlSearch(WebService&, std::string_view value);
Handled insertMsg(WebService&, std::string_view value);
Handled favUnFav(WebService&, std::string_view value);
Handled getUserProfile(WebService&, std::string_view value);
Handled getUserProfile2(WebService&, std::string_view value);
Handled blockUserByUser(WebService&, std::string_view value);
// The report by a known reporter (the token's member), counted once per reporter; without
// one (no token, optional tokens) every report is recorded and counted, as before tokens.
Handled reportUserSpam(WebService&, std::string_view value, std::optional<long long> reporter);
Handled reportUserSpam(WebService&, std::string_view value);
Handled getLookupVals(WebService&, std::string_view value);
Handled getLookupVals2(WebService&, std::string_view value);
Handled generalUpdate3(WebService&, std::string_view value);
// The member's sign-out (field U1, the member's id, seal sealLogin): the caller revokes the
// presented token; answers [{"F1":1}].
Handled signOut(WebService&, std::string_view value);

// GeneralSQL (Select), generalUpdate1 (Update1), generalUpdate2 (Update2): the statement is
// matched against the allowed shapes; the seal is checked against the shape's own seal by
// the caller through sealOk, then admit may refuse the matched statement (the token check)
// before it runs, and after runs once an update has run, with its status row to add keys to.
enum class StatementChannel { Select, Update1, Update2 };
struct StatementHooks {
  std::function<bool(const std::string& sealName)> sealOk;
  std::function<std::optional<Handled>(const sql::Match&)> admit;
  std::function<void(const sql::Match&, Row& status)> after;
};
Handled runStatement(WebService&, StatementChannel, std::string_view statement,
                     const StatementHooks& hooks);

}  // namespace velk::service
