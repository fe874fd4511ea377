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

}  // namespace velk::service
