/*
 * Answers unread counts from sharded memory and makes the database report the changes that outdate
 * them. A poll takes the kept entry or loads one; a reported change drops the entry and loads it
 * again. Loads run without the shard's lock, so the generation read beforehand decides whether a
 * result may be kept. On PostgreSQL triggers send notifications; on SQLite they fill a log table
 * that a thread reads, and that table must exist before the thread is started.
 */
#include "service/unread_counts.h"

#include <cstdio>

namespace velk::service {

UnreadCounts::UnreadCounts(std::function<long long(long long member)> load)
    : load_(std::move(load)) {}

namespace {

std::shared_ptr<const PreparedReply> replyOf(long long count) {
  return prepareReply(textReply(200, "[{\"MsgCount\":" + std::to_string(count) + "}]", "",
                                "application/json; charset=utf-8")
                          .response);
}

}  // namespace

UnreadCounts::Entry UnreadCounts::get(long long member) {
  // While changes may go unreported, a kept entry could be stale, so this path neither reads nor
  // fills the shard.
  if (live_ && !live_()) {
    const long long count = load_(member);
    return {count, replyOf(count)};
  }
  Shard& shard = shardOf(member);
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(shard.mutex);
    if (const auto it = shard.entries.find(member); it != shard.entries.end()) return it->second;
    // Read under the same lock as the miss and before the database is, so that any later change
    // shows up as a different number in load().
    generation = shard.generation;
  }
  return load(shard, member, generation);
}

// Example: get() saw generation 4 and changed() makes it 5 during the read; the caller still gets
// the count, but it is not kept. A change of another member in the same shard has the same effect,
// at the cost of one more load.
UnreadCounts::Entry UnreadCounts::load(Shard& shard, long long member, std::uint64_t generation) {
  Entry e;
  e.count = load_(member);
  e.reply = replyOf(e.count);
  std::lock_guard lock(shard.mutex);
  // A change since the generation was read may have committed after the database was read.
  if (shard.generation == generation) shard.entries.insert_or_assign(member, e);
  return e;
}

void UnreadCounts::changed(long long member) {
  Shard& shard = shardOf(member);
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(shard.mutex);
    // Bumped even when the member has no entry: its first load may be under way with a count read
    // before this change.
    ++shard.generation;
    if (shard.entries.erase(member) == 0) return;
    generation = shard.generation;
  }
  try {
    load(shard, member, generation);
  } catch (const std::exception&) {
    // Left out of memory: its next poll loads it (and answers the store's failure).
  }
}

// The generations are bumped as well as the entries cleared, or a load already under way would put
// an old count back.
void UnreadCounts::forgetAll() {
  for (auto& shard : shards_) {
    std::lock_guard lock(shard.mutex);
    ++shard.generation;
    shard.entries.clear();
  }
}

void UnreadCounts::notified(std::string_view payload) {
  if (payload == "*") return forgetAll();
  // Eighteen digits stay below 10^18, so the sum fits a long long.
  if (payload.empty() || payload.size() > 18) return;
  long long member = 0;
  for (const char c : payload) {
    if (c < '0' || c > '9') return;
    member = member * 10 + (c - '0');
  }
  changed(member);
}

namespace {

// How long a change stays in the SQLite log: far longer than any process takes between looks.
constexpr long long kLogSeconds = 60;

long long nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

long long numberOf(const Rows& rows, const char* key) {
  if (rows.empty() || !rows[0][key].is_number_integer()) return 0;
  return rows[0][key].get<long long>();
}

void logUnreadChanges(Store& store) {
  store.exec(
      "CREATE TABLE IF NOT EXISTS Unread_Changes (Seq INTEGER PRIMARY KEY AUTOINCREMENT, "
      "User_ID INTEGER NOT NULL, At INTEGER NOT NULL)",
      {});
  // snprintf turns %%s into the %s that strftime needs and fills the other two with the row's
  // name, NEW or OLD. The closing "; " lets two notes follow each other in one trigger.
  const char* const note =
      "INSERT INTO Unread_Changes (User_ID, At) SELECT %s.User_ID, "
      "CAST(strftime('%%s', 'now') AS INTEGER) WHERE %s.Status = 1; ";
  const auto noteOf = [&](const char* row) {
    char out[256];
    std::snprintf(out, sizeof out, note, row, row);
    return std::string(out);
  };
  store.exec(
      "CREATE TRIGGER IF NOT EXISTS User_Messages_Log_Insert AFTER INSERT ON "
      "User_Messages BEGIN " +
          noteOf("NEW") + "END",
      {});
  store.exec(
      "CREATE TRIGGER IF NOT EXISTS User_Messages_Log_Delete AFTER DELETE ON "
      "User_Messages BEGIN " +
          noteOf("OLD") + "END",
      {});
  // Both rows are noted because either member's count may change: moving an unread message from
  // member 7 to 8 logs both, while marking it read logs the old row only. IS NOT also compares
  // nulls.
  store.exec(
      "CREATE TRIGGER IF NOT EXISTS User_Messages_Log_Update AFTER UPDATE OF Status, User_ID ON "
      "User_Messages WHEN OLD.Status IS NOT NEW.Status OR OLD.User_ID IS NOT NEW.User_ID BEGIN " +
          noteOf("OLD") + noteOf("NEW") + "END",
      {});
}

}  // namespace

UnreadChangeLog::UnreadChangeLog(Store& store, UnreadCounts& counts,
                                 std::chrono::milliseconds period)
    : store_(store), counts_(counts), period_(period) {}

UnreadChangeLog::~UnreadChangeLog() {
  stop();
}

void UnreadChangeLog::start() {
  if (store_.name() != "sqlite" || thread_.joinable()) return;
  // MAX over an empty table is null, which numberOf turns into 0.
  seen_ = numberOf(store_.exec("SELECT MAX(Seq) AS \"n\" FROM Unread_Changes", {}), "n");
  stopping_ = false;
  thread_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period_, [this] { return stopping_; })) {
      // Released during the database work so that stop() can set its flag without waiting for a
      // query.
      lock.unlock();
      try {
        check();
      } catch (const std::exception&) {
        // The database is busy or away: the next look finds what this one missed.
      }
      lock.lock();
    }
  });
}

void UnreadChangeLog::stop() {
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the thread's test of
    // it and its sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void UnreadChangeLog::check() {
  // SQLite commits one writer at a time, so the numbers grow in commit order: nothing below
  // the highest seen can still appear.
  const auto rows = store_.exec(
      R"(SELECT Seq AS "s", User_ID AS "m" FROM Unread_Changes WHERE Seq > ?1 ORDER BY Seq)",
      {seen_});
  // Example: seen_ is 10 and the first new row is 14. If the lowest row left is also 14, rows 11
  // to 13 may have been removed unread, so every count is dropped; if row 10 is still there,
  // nothing was missed. The second query runs only when there is a gap.
  if (!rows.empty() && rows[0]["s"].get<long long>() > seen_ + 1 &&
      numberOf(store_.exec("SELECT MIN(Seq) AS \"n\" FROM Unread_Changes", {}), "n") > seen_ + 1)
    counts_.forgetAll();  // changes removed before this process saw them
  for (const auto& r : rows) {
    counts_.changed(r["m"].get<long long>());
    seen_ = r["s"].get<long long>();
  }
  const auto now = std::chrono::steady_clock::now();
  // The steady clock spaces the clean-ups; the age limit uses wall time because the triggers store
  // that in At.
  if (now - pruned_ > std::chrono::seconds(10)) {
    pruned_ = now;
    store_.exec("DELETE FROM Unread_Changes WHERE At < ?1", {nowSeconds() - kLogSeconds});
  }
}

void announceUnreadChanges(Store& store) {
  if (store.name() == "sqlite") return logUnreadChanges(store);
  if (store.name() != "postgresql") return;
  // A row counts while Status is 1: its member's count changes when such a row comes, goes,
  // or changes its status or member.
  store.exec(
      "CREATE OR REPLACE FUNCTION velk_announce_unread() RETURNS trigger AS $body$ BEGIN "
      "IF TG_OP = 'TRUNCATE' THEN PERFORM pg_notify('velk_unread', '*'); RETURN NULL; END IF; "
      "IF TG_OP = 'UPDATE' THEN "
      "IF OLD.Status IS NOT DISTINCT FROM NEW.Status AND OLD.User_ID IS NOT DISTINCT FROM "
      "NEW.User_ID THEN RETURN NULL; END IF; END IF; "
      "IF TG_OP IN ('UPDATE', 'DELETE') THEN IF OLD.Status = 1 THEN "
      "PERFORM pg_notify('velk_unread', OLD.User_ID::text); END IF; END IF; "
      "IF TG_OP IN ('UPDATE', 'INSERT') THEN IF NEW.Status = 1 THEN "
      "PERFORM pg_notify('velk_unread', NEW.User_ID::text); END IF; END IF; "
      "RETURN NULL; END $body$ LANGUAGE plpgsql",
      {});
  // The function above is replaced on each run, but a plain CREATE TRIGGER fails on an existing
  // name, hence this look first. The names are in lower case, as PostgreSQL stores unquoted ones.
  const auto present = [&](const char* name) {
    return !store.exec("SELECT 1 AS \"x\" FROM pg_trigger WHERE tgname = ?1", {std::string(name)})
                .empty();
  };
  if (!present("user_messages_announce_unread"))
    store.exec(
        "CREATE TRIGGER user_messages_announce_unread AFTER INSERT OR UPDATE OR DELETE ON "
        "User_Messages FOR EACH ROW EXECUTE FUNCTION velk_announce_unread()",
        {});
  // TRUNCATE fires no row triggers and names no members, so it needs a statement trigger, and the
  // function answers it with "*".
  if (!present("user_messages_announce_truncate"))
    store.exec(
        "CREATE TRIGGER user_messages_announce_truncate AFTER TRUNCATE ON User_Messages FOR EACH "
        "STATEMENT EXECUTE FUNCTION velk_announce_unread()",
        {});
}

}  // namespace velk::service
