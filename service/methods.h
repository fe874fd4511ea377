// The named methods of the web service. Each receives the field value without its seal (the
// seal has been checked) and answers with the rows the app reads; a value that does not have
// the documented layout is refused with 400 and changes nothing.
#pragma once

#include <string_view>

#include "service/web_service.h"

namespace velk::service {

Handled getLoginData2(WebService&, std::string_view value);
Handled generalSqlSearch(WebService&, std::string_view value);
Handled insertMsg(WebService&, std::string_view value);
Handled favUnFav(WebService&, std::string_view value);
Handled getUserProfile(WebService&, std::string_view value);
Handled getUserProfile2(WebService&, std::string_view value);
Handled blockUserByUser(WebService&, std::string_view value);
Handled reportUserSpam(WebService&, std::string_view value);
Handled getLookupVals(WebService&, std::string_view value);
Handled getLookupVals2(WebService&, std::string_view value);
Handled generalUpdate3(WebService&, std::string_view value);

// GeneralSQL (Select), generalUpdate1 (Update1), generalUpdate2 (Update2): the statement is
// matched against the allowed shapes; the seal is checked against the shape's own seal by
// the caller through sealOk.
enum class StatementChannel { Select, Update1, Update2 };
Handled runStatement(WebService&, StatementChannel, std::string_view statement,
                     const std::function<bool(const std::string& sealName)>& sealOk);

}  // namespace velk::service
