#include "service/unread_counts.h"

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
  if (live_ && !live_()) {
    const long long count = load_(member);
    return {count, replyOf(count)};
  }
  Shard& shard = shardOf(member);
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(shard.mutex);
    if (const auto it = shard.entries.find(member); it != shard.entries.end()) return it->second;
    generation = shard.generation;
  }
  return load(shard, member, generation);
}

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

void UnreadCounts::forgetAll() {
  for (auto& shard : shards_) {
    std::lock_guard lock(shard.mutex);
    ++shard.generation;
    shard.entries.clear();
  }
}

void UnreadCounts::notified(std::string_view payload) {
  if (payload == "*") return forgetAll();
  if (payload.empty() || payload.size() > 18) return;
  long long member = 0;
  for (const char c : payload) {
    if (c < '0' || c > '9') return;
    member = member * 10 + (c - '0');
  }
  changed(member);
}

void announceUnreadChanges(Store& store) {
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
  const auto present = [&](const char* name) {
    return !store.exec("SELECT 1 AS \"x\" FROM pg_trigger WHERE tgname = ?1", {std::string(name)})
                .empty();
  };
  if (!present("user_messages_announce_unread"))
    store.exec(
        "CREATE TRIGGER user_messages_announce_unread AFTER INSERT OR UPDATE OR DELETE ON "
        "User_Messages FOR EACH ROW EXECUTE FUNCTION velk_announce_unread()",
        {});
  if (!present("user_messages_announce_truncate"))
    store.exec(
        "CREATE TRIGGER user_messages_announce_truncate AFTER TRUNCATE ON User_Messages FOR EACH "
        "STATEMENT EXECUTE FUNCTION velk_announce_unread()",
        {});
}

}  // namespace velk::service
