// insertMsg, favUnFav, blockUserByUser and reportUserSpam: one member acting on another.
#include "service/media/media_store.h"
#include "service/members/member_state.h"
#include "service/methods/methods.h"
#include "service/text_util.h"

namespace velk::service {
namespace {

// insertMsg answers: 1 stored; the refusals, each shown to the sender with its own caption.
enum MsgCode : int {
  kStored = 1,
  kBlocked = 2,        // one of the two has blocked the other
  kNoMessages = 3,     // the recipient accepts no messages
  kSameGender = 4,     // the recipient accepts no messages from members of the same gender
  kAccountClosed = 5,  // the sender's or the recipient's account is deleted or closed
};

constexpr std::size_t kMaxMessage = 8000;  // codec form of a 500-byte text, with room to spare
constexpr int kEmotes = 31;

Handled code(int c, std::string note) {
  return jsonReply(Rows::array({{{"F1", c}}}), std::move(note));
}

bool endsWith(std::string_view s, std::string_view t) {
  return s.size() >= t.size() && s.substr(s.size() - t.size()) == t;
}

// The content of a message must be something the recipient's app can use safely: media
// messages carry a file name that the recipient downloads and stores under that name.
std::optional<std::string> contentProblem(long long kind, std::string_view content) {
  if (content.empty()) return "empty message";
  if (content.size() > kMaxMessage) return "message too long";
  switch (kind) {
    case 2:
      if (!isSafeMediaName(content) || !endsWith(content, ".jpg")) return "photo name not allowed";
      break;
    case 3:
    case 5:
      if (!isSafeMediaName(content) || !endsWith(content, ".wav"))
        return "voice note name not allowed";
      break;
    case 4: {
      const auto n = parseId(content);
      if (!n || *n < 1 || *n > kEmotes) return "no such emote";
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

Handled insertMsg(WebService& ws, std::string_view value) {
  const auto f = splitAll(value, "#");
  if (f.size() != 3 && f.size() != 4) return badRequest("message needs three or four fields");
  const auto from = parseId(f[0]), to = parseId(f[1]);
  if (!from || !to) return badRequest("ids are decimal digits");
  if (*from == *to) return badRequest("a message to oneself");
  long long kind = 1;
  if (f.size() == 4) {
    const auto k = parseId(f[3]);
    if (!k || *k < 1 || *k > 6) return badRequest("unknown message kind");
    kind = *k;
  }
  if (const auto why = contentProblem(kind, f[2])) return badRequest(*why);

  Store& store = ws.store();
  int result = kStored;
  inTransaction(store, [&] {
    const auto sender = loadMemberState(store, *from);
    const auto recipient = loadMemberState(store, *to);
    if (!sender || !recipient || sender->deleted || sender->shutOut || recipient->deleted ||
        recipient->shutOut) {
      result = kAccountClosed;
    } else if (blockedEitherWay(store, *from, *to)) {
      result = kBlocked;
    } else if (!recipient->allowsMessages) {
      result = kNoMessages;
    } else if (!recipient->oppGenderAllow && recipient->gender == sender->gender) {
      result = kSameGender;
    } else {
      result = kStored;
      const long long now = ws.now();
      store.exec(
          "INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Sent_Date, Msg_Type, "
          "Status, Approval) SELECT COALESCE(MAX(ID), 0) + 1, ?1, ?2, ?3, ?4, ?5, 1, 0 FROM "
          "User_Messages",
          {std::string(f[2]), *from, *to, localTimeText(now, ws.hourDifference()), kind});
    }
  });
  // Committed: the recipient's poll answers the new count.
  if (result == kStored) ws.unread().changed(*to);
  return code(result, "code " + std::to_string(result));
}

Handled favUnFav(WebService& ws, std::string_view value) {
  const auto f = splitAll(value, "#");
  if (f.size() != 3) return badRequest("favourite needs member, other member and flag");
  const auto me = parseId(f[0]), other = parseId(f[1]);
  if (!me || !other) return badRequest("ids are decimal digits");
  if (f[2] != "0" && f[2] != "1") return badRequest("flag is 0 or 1");
  if (*me == *other) return badRequest("a favourite of oneself");
  Store& store = ws.store();
  inTransaction(store, [&] {
    if (!loadMemberState(store, *me) || !loadMemberState(store, *other)) return;
    if (f[2] == "1") {
      store.exec(
          "INSERT INTO Favored (User_ID, Favored_ID, Fav_Time) SELECT ?1, ?2, ?3 WHERE NOT "
          "EXISTS (SELECT 1 FROM Favored WHERE User_ID = ?1 AND Favored_ID = ?2)",
          {*me, *other, ws.now()});
      // The like counter follows the favourites: it moves only when the row did.
      if (store.changes() > 0)
        store.exec("UPDATE Users_Info SET User_Liked = User_Liked + 1 WHERE User_ID = ?1",
                   {*other});
    } else {
      store.exec("DELETE FROM Favored WHERE User_ID = ?1 AND Favored_ID = ?2", {*me, *other});
      if (store.changes() > 0)
        store.exec(
            "UPDATE Users_Info SET User_Liked = User_Liked - 1 WHERE User_ID = ?1 AND "
            "User_Liked > 0",
            {*other});
    }
  });
  return code(1, f[2] == "1" ? "added" : "removed");
}

Handled blockUserByUser(WebService& ws, std::string_view value) {
  const auto f = splitAll(value, "#");
  if (f.size() != 2) return badRequest("block needs member and other member");
  const auto me = parseId(f[0]), other = parseId(f[1]);
  if (!me || !other) return badRequest("ids are decimal digits");
  if (*me == *other) return badRequest("a block of oneself");
  Store& store = ws.store();
  inTransaction(store, [&] {
    if (!loadMemberState(store, *me) || !loadMemberState(store, *other)) return;
    store.exec(
        "INSERT INTO User_Blocking (User_ID, Blocked_ID, Block_Time) SELECT ?1, ?2, ?3 "
        "WHERE NOT EXISTS (SELECT 1 FROM User_Blocking WHERE User_ID = ?1 AND Blocked_ID "
        "= ?2)",
        {*me, *other, ws.now()});
    if (store.changes() > 0)
      store.exec("UPDATE Users_Info SET User_Blocked = User_Blocked + 1 WHERE User_ID = ?1",
                 {*other});
  });
  return code(1, "blocked");
}

Handled reportUserSpam(WebService& ws, std::string_view value, std::optional<long long> reporter) {
  const auto id = parseId(value);
  if (!id) return badRequest("ids are decimal digits");
  Store& store = ws.store();
  inTransaction(store, [&] {
    if (!loadMemberState(store, *id)) return;
    // One report per reporter and reported member; the count is the number of reporters. A
    // report without a known reporter (an app that sends no token, optional tokens) is
    // counted as by a service without tokens: nothing tells its senders apart.
    store.exec(
        "INSERT INTO User_Reports (ID, Reported_ID, Report_Time, Reporter_ID) SELECT (SELECT "
        "COALESCE(MAX(ID), 0) + 1 FROM User_Reports), ?1, ?2, CAST(?3 AS BIGINT) WHERE "
        "CAST(?3 AS BIGINT) IS NULL OR NOT EXISTS (SELECT 1 FROM User_Reports WHERE "
        "Reporter_ID = CAST(?3 AS BIGINT) AND Reported_ID = ?1)",
        {*id, ws.now(), reporter ? SqlValue(*reporter) : SqlValue(nullptr)});
    if (store.changes() > 0)
      store.exec("UPDATE Users_Info SET User_Reported = User_Reported + 1 WHERE User_ID = ?1",
                 {*id});
  });
  return code(1, "reported");
}

Handled reportUserSpam(WebService& ws, std::string_view value) {
  return reportUserSpam(ws, value, std::nullopt);
}

}  // namespace velk::service
