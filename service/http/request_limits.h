// How fast members and addresses may create things: new-device sign-ins (each one a new member
// and a token) per client address, messages and uploads per member and per address. Each limit
// is a token bucket (MissThrottle, the media hosts' bucket) with a burst and a refill rate per
// minute, from [server] settings whose defaults a real member never reaches. A refused request
// is answered 429 with Retry-After and changes nothing.
//
// Thread-safe. The check and the taking are two steps, so requests running at once on the
// worker threads may pass a bucket by at most one each.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "service/http/http_server.h"
#include "service/media/media_access.h"
#include "service/settings.h"

namespace velk::service {

enum class Limited { NewDevice, Message, Upload };

class RequestLimits {
 public:
  explicit RequestLimits(const Settings& settings);

  // Takes one from the member's bucket (when a member is known) and the address's; nullopt when
  // both had room, else the 429 reply (nothing taken).
  std::optional<Handled> take(Limited what, std::optional<long long> member,
                              const std::string& address, long long now);

  // How many requests of the kind were refused since start (for the metrics).
  unsigned long long refused(Limited what) const {
    return refused_[static_cast<int>(what)].load(std::memory_order_relaxed);
  }

 private:
  struct Buckets {
    std::unique_ptr<MissThrottle> member, address;
  };
  std::array<Buckets, 3> buckets_;
  std::array<std::atomic<unsigned long long>, 3> refused_{};
};

const char* limitedName(Limited what);

// Counts a refusal of a rate limit in velk_rate_limit_refusals_total{limit}: the names of
// limitedName(), and "media_misses" for the media hosts' throttle. Any thread.
void countRateLimited(std::string_view limit);

}  // namespace velk::service
