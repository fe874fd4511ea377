// Each member's unread count (messages addressed to the member with Status 1), kept in memory
// so that the unread poll, which every app sends every few seconds, reads no database.
//
// A count is loaded from the store at its first use after the start (so a count the database
// changed while the service was down is read as it is), then kept current by the writes that
// change it: the service's own writes call changed() once they have committed, and writes by
// anybody else reach it through changed() from a notification of the database (another
// instance, the operator). changed() loads the count again at once, on the caller's thread,
// so the next poll still reads no database.
//
// Ordering: a load that raced with a change (it may have read the database before that change
// committed) never stays in memory. Every change bumps its shard's generation before it loads
// again, and a load keeps its result only when the generation it saw before reading the
// database is still current. So a kept count reflects every change committed before the last
// changed() call that reached it.
//
// Thread-safe. Loads run on the calling thread, outside any lock, and may throw StoreError
// (get() passes it on; changed() leaves the member to be loaded at its next poll).
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "service/http/http_server.h"
#include "service/store/store.h"

namespace velk::service {

class UnreadCounts {
 public:
  // What a poll answers for a count, rendered once per change: the reply [{"MsgCount":n}]
  // as the store's row would be written.
  struct Entry {
    long long count = 0;
    std::shared_ptr<const PreparedReply> reply;
  };

  // load(member): the member's count in the database now.
  explicit UnreadCounts(std::function<long long(long long member)> load);

  // The member's count and reply body; loaded when not in memory.
  Entry get(long long member);

  // The member's count may have changed (a committed write): the kept count is dropped, and
  // loaded again when it was kept (a member nobody polls costs nothing).
  void changed(long long member);

  // Notifications may have been missed (the database connection that receives them was lost):
  // every count is dropped and loaded again at its next poll.
  void forgetAll();

  // A notification of the database on kChannel: a member id (changed()) or "*" (forgetAll()).
  // Anything else is ignored.
  void notified(std::string_view payload);

  // While this answers false (the notifications do not arrive), counts are loaded for every
  // poll and not kept. Before the first get(); none: always kept.
  void keepWhile(std::function<bool()> live) { live_ = std::move(live); }

  // The channel of the database's notifications of changed counts.
  static constexpr const char* kChannel = "velk_unread";

 private:
  static constexpr std::size_t kShards = 64;
  struct Shard {
    std::mutex mutex;
    std::unordered_map<long long, Entry> entries;
    std::uint64_t generation = 0;
  };
  Shard& shardOf(long long member) { return shards_[static_cast<std::uint64_t>(member) % kShards]; }
  // Loads and keeps the count unless a change came meanwhile.
  Entry load(Shard& shard, long long member, std::uint64_t generation);

  std::function<long long(long long)> load_;
  std::function<bool()> live_;
  std::array<Shard, kShards> shards_;
};

// Makes the database note every change of a member's unread messages, whoever makes it (the
// service, another service process, the operator): on PostgreSQL a trigger on User_Messages
// announces it on UnreadCounts::kChannel (the member's id, or "*" for a TRUNCATE); on SQLite
// triggers add the member's id to the table Unread_Changes, which UnreadChangeLog follows. Runs
// inside the schema transaction.
void announceUnreadChanges(Store& store);

// On SQLite: looks at Unread_Changes every period, on a thread of its own with its own
// connection, and tells the counts of the changes it finds (its own process's too: a count is
// then loaded once more). Rows older than a minute are removed; a process that finds rows it
// has not seen removed meanwhile drops every count. Does nothing on PostgreSQL.
class UnreadChangeLog {
 public:
  UnreadChangeLog(Store& store, UnreadCounts& counts, std::chrono::milliseconds period);
  ~UnreadChangeLog();
  UnreadChangeLog(const UnreadChangeLog&) = delete;
  UnreadChangeLog& operator=(const UnreadChangeLog&) = delete;

  // start() notes where the log stands, so that nothing committed after it is missed.
  void start();
  void stop();

 private:
  void check();
  Store& store_;
  UnreadCounts& counts_;
  std::chrono::milliseconds period_;
  long long seen_ = 0;
  std::chrono::steady_clock::time_point pruned_{};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace velk::service
