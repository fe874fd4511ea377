// Who may fetch a media file, and how often an address may miss.
//
// Chat media (host C photos, host B voice notes) are private to the two members of the
// messages that name them: a file is served to a member who sent or received a photo or
// voice-note message naming it, and to its uploader. Member photos and announcement files
// (host A) are public. MissThrottle limits the downloads of an address that find nothing or
// are refused, so that names cannot be tried in bulk.
//
// Thread-safe: the store calls use the calling thread's connection; the throttle locks.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "service/store/store.h"

namespace velk::service {

// True for the hosts whose files only the members of a conversation may fetch.
inline bool isPrivateMediaHost(char host) {
  return host == 'B' || host == 'C';
}

// True when the member uploaded the file or sent or received a message of the host's media
// kind naming it (photos: host C; voice notes: host B). Two primary-key or index lookups.
bool mayFetchMedia(Store& store, char host, std::string_view name, long long member);

// A token bucket per client address: `burst` misses at once, refilled at `perSecond`. Time
// is the service clock in whole seconds. At most kMaxAddresses buckets are kept; beyond that
// the full ones (idle addresses) are dropped first.
class MissThrottle {
 public:
  MissThrottle(double burst, double perSecond) : burst_(burst), perSecond_(perSecond) {}

  // Whether the address may be answered now: nullopt when it has room for a miss, else the
  // seconds after which it has again (for Retry-After).
  std::optional<long long> refusal(const std::string& address, long long now);
  // Takes one miss of the address.
  void miss(const std::string& address, long long now);

  static constexpr std::size_t kMaxAddresses = 1 << 16;

 private:
  struct Bucket {
    double tokens;
    long long at;
  };
  Bucket& bucket(const std::string& address, long long now);
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  double burst_, perSecond_;
};

}  // namespace velk::service
