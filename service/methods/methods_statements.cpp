// GeneralSQL, generalUpdate1 and generalUpdate2: statements from the app run only as the
// service's own parameterised query of the allowed shape they match.
#include "service/methods/methods.h"

#include "service/sql/match_cache.h"

namespace velk::service {

Handled runStatement(WebService& ws, StatementChannel channel, std::string_view statement,
                     const StatementHooks& hooks) {
  const auto ch = channel == StatementChannel::Select    ? sql::Channel::Select
                  : channel == StatementChannel::Update1 ? sql::Channel::Update1
                                                         : sql::Channel::Update2;
  std::string why;
  auto m = sql::matchCached(ch, statement, &why);
  if (!m) return badRequest("statement not allowed: " + why);
  if (!hooks.sealOk(m->seal)) return textReply(403, "wrong seal\n", "refused: wrong seal");
  if (hooks.admit) {
    if (auto refusal = hooks.admit(*m)) {
      refusal->logNote = m->shape + " " + refusal->logNote;
      refusal->shape = m->shape;
      return std::move(*refusal);
    }
  }
  // The poll every app sends every few seconds: answered from memory.
  if (m->shape == "unread_count") {
    Handled h;
    h.response.result(200);
    h.prepared = ws.unread().get(m->member).reply;
    h.logNote = m->shape;
    h.shape = m->shape;
    return h;
  }
  sql::fillNow(*m, ws.now());
  std::vector<SqlValue> params;
  params.reserve(m->params.size());
  for (const auto& p : m->params) {
    if (p.isText)
      params.emplace_back(p.text);
    else
      params.emplace_back(p.number);
  }
  auto rows = ws.store().exec(m->query, params);
  if (m->returnsRows) {
    Handled h = jsonReply(rows, m->shape);
    h.shape = m->shape;
    return h;
  }
  Row status = {{"Changed", ws.store().changes()}};
  if (hooks.after) hooks.after(*m, status);
  Handled h = jsonReply(Rows::array({status}), m->shape);
  h.shape = m->shape;
  return h;
}

}  // namespace velk::service
