/*
 * Decides who may fetch a media file and slows down addresses that keep asking in vain.
 * mayFetchMedia consults the store, while MissThrottle keeps a token bucket per address: miss
 * takes a token, time gives it back, and refusal reports the wait once less than one is left.
 */
#include "service/media/media_access.h"

#include <algorithm>
#include <cmath>

namespace velk::service {

// The uploader passes first; anyone else needs a message that carries the file and names them as
// Sender_ID or User_ID.
bool mayFetchMedia(Store& store, char host, std::string_view name, long long member) {
  const std::string file(name);
  if (!store
           .exec("SELECT 1 AS \"x\" FROM Media_Uploads WHERE Host = ?1 AND File_Name = ?2 AND "
                 "User_ID = ?3",
                 {std::string(1, host), file, member})
           .empty())
    return true;
  // Kinds: 2 a photo (host C), 3 and 5 a voice note (host B). The kinds are written out so
  // that the partial index of media messages serves the lookup.
  const char* const sql =
      host == 'C'
          ? "SELECT 1 AS \"x\" FROM User_Messages WHERE the_Msg = ?1 AND Msg_Type IN (2, 3, 5) "
            "AND Msg_Type = 2 AND (Sender_ID = ?2 OR User_ID = ?2) LIMIT 1"
          : "SELECT 1 AS \"x\" FROM User_Messages WHERE the_Msg = ?1 AND Msg_Type IN (2, 3, 5) "
            "AND Msg_Type <> 2 AND (Sender_ID = ?2 OR User_ID = ?2) LIMIT 1";
  return !store.exec(sql, {file, member}).empty();
}

// The caller must hold mutex_; the returned reference is into the shared map.
MissThrottle::Bucket& MissThrottle::bucket(const std::string& address, long long now) {
  auto it = buckets_.find(address);
  if (it == buckets_.end()) {
    if (buckets_.size() >= kMaxAddresses) {
      std::erase_if(buckets_, [&](const auto& entry) {
        // A bucket that would be full by now equals an absent one, so dropping it forgets nothing.
        return entry.second.tokens + (now - entry.second.at) * perSecond_ >= burst_;
      });
      // Still full: every address is busy missing; start over rather than grow.
      if (buckets_.size() >= kMaxAddresses) buckets_.clear();
    }
    it = buckets_.emplace(address, Bucket{burst_, now}).first;
  }
  auto& b = it->second;
  if (now > b.at) {
    b.tokens = std::min(burst_, b.tokens + static_cast<double>(now - b.at) * perSecond_);
    b.at = now;
  }
  return b;
}

std::optional<long long> MissThrottle::refusal(const std::string& address, long long now) {
  std::lock_guard lock(mutex_);
  const auto it = buckets_.find(address);
  // An unknown address has no misses, so asking creates no entry.
  if (it == buckets_.end()) return std::nullopt;
  const auto& b = bucket(address, now);
  if (b.tokens >= 1) return std::nullopt;
  // Seconds until one whole token is back, rounded up: 0.2 tokens at 0.5 per second need 1.6, so
  // 2.
  return std::max(1LL, static_cast<long long>(std::ceil((1 - b.tokens) / perSecond_)));
}

void MissThrottle::miss(const std::string& address, long long now) {
  std::lock_guard lock(mutex_);
  auto& b = bucket(address, now);
  b.tokens = std::max(0.0, b.tokens - 1);
}

}  // namespace velk::service
