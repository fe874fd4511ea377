/*
 * Limits how often members and addresses may sign in on new devices, send messages and upload. The
 * settings give each limit a burst and a rate, from which the constructor builds one throttle per
 * member and one per address. take() asks both throttles and charges them only if neither refuses;
 * otherwise it returns a finished 429 reply, and the refusal is counted in the metrics.
 */
#include "service/http/request_limits.h"

#include <algorithm>

#include "service/metrics/metrics.h"

namespace velk::service {
namespace http = boost::beast::http;

namespace {

// Setting names with their fallback values; a null burstKey means that no such limit exists.
struct Defaults {
  const char* burstKey;
  long long burst;
  const char* rateKey;
  long long perMinute;
};

// Per member, then per address (many members may share a carrier's address). A new member
// signs in once per device; a chatting member sends a few messages a minute and a photo now
// and then.
const Defaults kMember[3] = {
    {nullptr, 0, nullptr, 0},
    {"messageBurst", 120, "messagesPerMinute", 60},
    {"uploadBurst", 60, "uploadsPerMinute", 30},
};
// Rows are picked by the numeric value of Limited, here and in kMember, so their order must match
// it. Each row here needs a key, because take() uses the address throttle without a null check.
const Defaults kAddress[3] = {
    {"signInBurst", 20, "signInsPerMinute", 10},
    {"addressMessageBurst", 1200, "addressMessagesPerMinute", 600},
    {"addressUploadBurst", 600, "addressUploadsPerMinute", 300},
};

// The setting is per minute but the throttle is given a rate per second: 60 messages a minute
// become 1.0.
std::unique_ptr<MissThrottle> bucketsOf(const Settings& s, const Defaults& d) {
  if (!d.burstKey) return nullptr;
  const auto burst = s.getInt("server", d.burstKey, d.burst, 1, 1LL << 30);
  const auto perMinute = s.getInt("server", d.rateKey, d.perMinute, 1, 1LL << 30);
  return std::make_unique<MissThrottle>(static_cast<double>(burst),
                                        static_cast<double>(perMinute) / 60.0);
}

}  // namespace

namespace {
metrics::Family<metrics::Counter>& rateLimited = metrics::counters(
    "velk_rate_limit_refusals_total", "Requests answered 429 by a rate limit, by limit", {"limit"});
}  // namespace

void countRateLimited(std::string_view limit) {
  rateLimited.with({limit}).add();
}

// Any value not listed also ends up as "uploads", so a new limit needs its own case.
const char* limitedName(Limited what) {
  switch (what) {
    case Limited::NewDevice:
      return "new_device_sign_ins";
    case Limited::Message:
      return "messages";
    case Limited::Upload:
      break;
  }
  return "uploads";
}

RequestLimits::RequestLimits(const Settings& settings) {
  // Every limit shows in the metrics from the start, at 0 until it first holds.
  for (const auto what : {Limited::NewDevice, Limited::Message, Limited::Upload})
    rateLimited.with({limitedName(what)});
  rateLimited.with({"media_misses"});
  for (int i = 0; i < 3; ++i)
    buckets_[i] = {bucketsOf(settings, kMember[i]), bucketsOf(settings, kAddress[i])};
}

std::optional<Handled> RequestLimits::take(Limited what, std::optional<long long> member,
                                           const std::string& address, long long now) {
  auto& b = buckets_[static_cast<int>(what)];
  const std::string memberKey = member ? std::to_string(*member) : std::string();
  std::optional<long long> wait;
  if (b.member && member) wait = b.member->refusal(memberKey, now);
  // The longer wait wins: 3 from the member and 8 from the address give Retry-After: 8.
  if (const auto w = b.address->refusal(address, now)) wait = std::max(wait.value_or(0), *w);
  if (wait) {
    refused_[static_cast<int>(what)].fetch_add(1, std::memory_order_relaxed);
    countRateLimited(limitedName(what));
    Handled h = textReply(429, "too many requests, try again later\n",
                          std::string("refused: limit of ") + limitedName(what));
    h.response.set(http::field::retry_after, std::to_string(*wait));
    return h;
  }
  // Charged only after both checks have passed, so a refused request uses up nothing in either
  // throttle.
  if (b.member && member) b.member->miss(memberKey, now);
  b.address->miss(address, now);
  return std::nullopt;
}

}  // namespace velk::service
