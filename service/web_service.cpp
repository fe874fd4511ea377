#include "service/web_service.h"

#include "service/auth/upload_owners.h"
#include "service/methods/methods.h"
#include "service/sql/match_cache.h"

namespace velk::service {
namespace {

constexpr std::size_t kSealLength = 11;

using Method = Handled (*)(WebService&, std::string_view);

struct MethodEntry {
  std::string_view name;
  std::string_view field;
  std::string_view seal;  // empty: the statement's shape names the seal
  Method fn;
  StatementChannel channel;
};

const MethodEntry kMethods[] = {
    {"GeneralSQL", "QueryValueS1", "", nullptr, StatementChannel::Select},
    {"generalUpdate1", "QueryValueU", "", nullptr, StatementChannel::Update1},
    {"generalUpdate2", "QueryValueU", "", nullptr, StatementChannel::Update2},
    {"GeneralSQLSearch", "QueryValueMain", "sealService", generalSqlSearch, {}},
    {"generalUpdate3", "UID_NotID", "sealUpdate2", generalUpdate3, {}},
    {"getLoginData2", "Phone_UDIDs", "sealLogin", getLoginData2, {}},
    {"insertMsg", "I_U_C", "sealService", insertMsg, {}},
    {"favUnFav", "U1_U2_FV", "sealService", favUnFav, {}},
    {"getUserProfile", "L_ID_ID2", "sealService", getUserProfile, {}},
    {"getUserProfile2", "L_ID", "sealService", getUserProfile2, {}},
    {"blockUserByUser", "U1_U2", "sealService", blockUserByUser, {}},
    {"reportUserSpam", "U1", "sealService", reportUserSpam, {}},
    {"getLookupVals", "theCountryID", "sealService", getLookupVals, {}},
    {"getLookupVals2", "theCountryID", "sealService", getLookupVals2, {}},
    {"signOut", "U1", "sealLogin", signOut, {}},
};

// The label of the method for the log and the metrics (the table's own text: static).
Handled named(Handled h, std::string_view name) {
  h.name = name;
  return h;
}

Handled forbidden(std::string_view method) {
  return textReply(403, "wrong seal\n", std::string(method) + " refused: wrong seal");
}

}  // namespace

WebService::WebService(Store& store, WebServiceOptions options)
    : store_(store),
      options_(std::move(options)),
      tokens_(store),
      gate_(tokens_, options_.tokensRequired),
      unread_([&store](long long member) {
        const auto rows = store.exec(
            "SELECT COUNT(*) AS \"MsgCount\" FROM User_Messages WHERE Status = 1 AND User_ID = ?1",
            {member});
        return rows.at(0).at("MsgCount").get<long long>();
      }) {
  if (!options_.notifications) return;
  Notifications& n = *options_.notifications;
  tokens_.listen(n);
  // Every change of a member's unread messages, by any process or the operator, is announced
  // by the database; while the announcements may be missed, counts are not kept.
  n.subscribe(
      UnreadCounts::kChannel, [this](std::string_view payload) { unread_.notified(payload); },
      [this] { unread_.forgetAll(); });
  unread_.keepWhile([&n] { return n.live(); });
}

bool WebService::sealMatches(const std::string& sealName, std::string_view seal) const {
  const auto it = options_.seals.find(sealName);
  // An unset seal refuses everything rather than accepting an empty trailer.
  if (it == options_.seals.end() || it->second.size() != kSealLength) return false;
  // Compare every byte so that the time taken says nothing about how much matched.
  unsigned char diff = 0;
  for (std::size_t i = 0; i < kSealLength; ++i)
    diff |= static_cast<unsigned char>(it->second[i] ^ seal[i]);
  return diff == 0;
}

long long WebService::hourDifference() {
  const auto rows =
      store_.exec("SELECT Hour_Difference AS \"h\" FROM Global_Variables ORDER BY ID LIMIT 1", {});
  if (rows.empty() || !rows[0]["h"].is_number_integer()) return 0;
  return rows[0]["h"].get<long long>();
}

Handled WebService::handle(std::string_view method, std::string_view body,
                           const RequestAuth& auth) {
  const MethodEntry* entry = nullptr;
  for (const auto& m : kMethods)
    if (m.name == method) entry = &m;
  if (!entry) return textReply(404, "no such method\n", "refused: unknown method");
  const std::string name(entry->name);

  // field "=" value seal, nothing else.
  if (body.size() < entry->field.size() + 1 + kSealLength ||
      body.substr(0, entry->field.size()) != entry->field || body[entry->field.size()] != '=')
    return named(badRequest(name + ": expected " + std::string(entry->field) + "=..."),
                 entry->name);
  const std::string_view seal = body.substr(body.size() - kSealLength);
  const std::string_view value =
      body.substr(entry->field.size() + 1, body.size() - kSealLength - entry->field.size() - 1);

  if (entry->fn) {
    if (!sealMatches(std::string(entry->seal), seal)) return named(forbidden(name), entry->name);
    Handled h = handleMethod(name, entry->fn, value, auth);
    h.logNote = name + " " + h.logNote;
    return named(std::move(h), entry->name);
  }
  if (entry->channel == StatementChannel::Select)
    if (auto h = answerPoll(value, seal, auth)) return std::move(*h);
  bool sealChecked = false, sealGood = false;
  Admission admission;
  StatementHooks hooks;
  hooks.sealOk = [&](const std::string& sealName) {
    sealChecked = true;
    sealGood = sealMatches(sealName, seal);
    return sealGood;
  };
  hooks.admit = [&](const sql::Match& m) -> std::optional<Handled> {
    const auto acting = actingMemberOfStatement(m);
    if (!acting) return notYours("no acting member known");
    admission = gate_.admit(*acting, auth);
    if (admission.refusal) return std::move(admission.refusal);
    // An invitation is accepted by the member it was sent to.
    if (m.shape == "approval" && admission.member && !m.params.empty()) {
      const auto rows = store_.exec(
          "SELECT User_ID AS \"id\" FROM User_Messages WHERE the_Msg = ?1 AND Msg_Type = 6 "
          "ORDER BY ID LIMIT 1",
          {m.params[0].text});
      if (!rows.empty() && rows[0]["id"] != *admission.member)
        return notYours("invitation of another member");
    }
    return std::nullopt;
  };
  hooks.after = [&](const sql::Match& m, Row& status) {
    // A deleted account keeps no live token; a reactivated one gets a new token in place of
    // the one that asked for it.
    if (m.shape == "delete_account") tokens_.revokeMember(m.member);
    if (m.shape == "mark_read") unread_.changed(m.member);
    if (m.shape == "reactivation" && admission.member)
      status[kTokenReplyKey] = tokens_.reissue(admission.token, now());
  };
  Handled h = runStatement(*this, entry->channel, value, hooks);
  if (sealChecked && !sealGood) return named(forbidden(name), entry->name);
  h.logNote = name + " " + h.logNote + (admission.tokenless ? " tokenless" : "");
  h.member = admission.member.value_or(0);
  return named(std::move(h), entry->name);
}

std::optional<Handled> WebService::answerPoll(std::string_view statement, std::string_view seal,
                                              const RequestAuth& auth) {
  const sql::Match* m = sql::matchCachedRef(sql::Channel::Select, statement, nullptr);
  if (!m || m->shape != "unread_count" || !sealMatches(m->seal, seal)) return std::nullopt;
  const auto admission = gate_.admit({ActingMember::Named, m->member}, auth);
  if (admission.refusal || !admission.member) return std::nullopt;
  Handled h;
  h.response.result(200);
  h.prepared = unread_.get(m->member).reply;
  h.logNote = "GeneralSQL unread_count";
  h.name = "GeneralSQL";
  h.shape = m->shape;
  h.member = *admission.member;
  return h;
}

Handled WebService::handleMethod(const std::string& name,
                                 Handled (*fn)(WebService&, std::string_view),
                                 std::string_view value, const RequestAuth& auth) {
  const auto acting = actingMemberOfMethod(name, value);
  if (!acting) return badRequest("value not of the method's layout");
  auto admission = gate_.admit(*acting, auth);
  if (admission.refusal) return std::move(*admission.refusal);
  const auto acted = [member = admission.member.value_or(0)](Handled h) {
    if (member) h.member = member;
    return h;
  };
  if (auto refusal = overLimit(name, value, admission, auth)) return acted(std::move(*refusal));
  // A message may only send a file that its sender uploaded.
  if (name == "insertMsg" && admission.member) {
    if (const auto file = mediaOfMessage(value);
        file && !uploadedBy(store_, *file, *admission.member))
      return acted(notYours("media file of another member"));
  }
  Handled h =
      name == "reportUserSpam" ? reportUserSpam(*this, value, admission.member) : fn(*this, value);
  if (name == "signOut" && h.response.result_int() == 200 && admission.member)
    tokens_.revoke(admission.token);
  if (admission.tokenless) h.logNote += " tokenless";
  return acted(std::move(h));
}

std::optional<Handled> WebService::overLimit(const std::string& name, std::string_view value,
                                             const Admission& admission, const RequestAuth& auth) {
  if (!options_.limits) return std::nullopt;
  if (name == "insertMsg")
    return options_.limits->take(Limited::Message, admission.member, auth.client, now());
  if (name != "getLoginData2") return std::nullopt;
  // Only a device the service has never seen makes a new member; known members sign in freely.
  const std::string device(value.substr(0, value.find("@_#_@")));
  if (!store_.exec("SELECT 1 AS \"x\" FROM Users_Info WHERE Phone_UDID = ?1 LIMIT 1", {device})
           .empty())
    return std::nullopt;
  return options_.limits->take(Limited::NewDevice, std::nullopt, auth.client, now());
}

namespace {

// The app unwraps every reply with three plain replacements ("[ -> [, \" -> ", ]" -> ])
// before it decodes it, so a stored text holding a quote, a backslash or a bracket would
// break the reply of everybody who receives it, and a bracket would also break the chat log
// the app appends replies to. Inside strings those four characters go out as \u escapes,
// which decode to the same text and leave nothing for the replacements to find.
std::string unwrapSafe(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (!inString) {
      inString = c == '"';
      out += c;
    } else if (c == '\\' && i + 1 < json.size()) {
      const char e = json[++i];
      if (e == '"') {
        out += "\\u0022";
      } else if (e == '\\') {
        out += "\\u005c";
      } else {
        out += c;
        out += e;
      }
    } else if (c == '[') {
      out += "\\u005b";
    } else if (c == ']') {
      out += "\\u005d";
    } else {
      inString = c != '"';
      out += c;
    }
  }
  return out;
}

}  // namespace

Handled jsonReply(const nlohmann::ordered_json& rows, std::string note) {
  return textReply(200,
                   unwrapSafe(rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)),
                   std::move(note), "application/json; charset=utf-8");
}

Handled badRequest(const std::string& why) {
  return textReply(400, why + "\n", "refused: " + why);
}

}  // namespace velk::service
