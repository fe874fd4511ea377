// The process's metrics, served by GET /metrics in the Prometheus text format (0.0.4).
//
// Adding a metric (anywhere in the service, once; registering the same name again returns the
// same metric, so a function-local static is the usual home):
//
//   // a plain counter
//   static auto& stored = metrics::counter("velk_uploaded_bytes_total", "Bytes of uploads");
//   stored.add(body.size());
//
//   // a counter with labels: the label names once, the values per event
//   static auto& requests = metrics::counters("velk_requests_total", "Requests answered",
//                                             {"method", "status"});
//   requests.with({"insertMsg", "200"}).add();
//
//   // a gauge the code keeps, or one read when /metrics is asked (the callback runs on the
//   // thread that renders; keep the returned Reading as long as what it reads lives)
//   static auto& open = metrics::gauge("velk_open_things", "Things open now");
//   open.add(1); ... open.add(-1);
//   metrics::Reading r = metrics::read("velk_held_bytes", "Bytes held", Kind::Gauge, {},
//                                      [this] { return double(heldBytes()); });
//
//   // a histogram with its bucket bounds (seconds, bytes, ...)
//   static auto& took = metrics::histograms("velk_request_seconds", "Time to answer",
//                                           {"method"}, metrics::latencyBuckets());
//   took.with({"GeneralSQL"}).observe(0.0004);
//
// Names follow Prometheus: [a-zA-Z_:][a-zA-Z0-9_:]*, counters end in _total; label names
// [a-zA-Z_][a-zA-Z0-9_]*. A name registered again with another kind, other labels or other
// buckets throws std::logic_error (a programming error, found by the first test that runs it).
//
// Cost on the hot path: add()/observe() are relaxed atomic adds on a slot of the calling
// thread's own (each worker thread writes its own cache line; /metrics sums the slots), so
// threads never contend. with() finds the labelled child in a cache of the calling thread,
// without a lock or an allocation once the thread has met that label set; the first time it
// takes the family's lock and allocates the child. Children and families live as long as the
// process (the set of label values must stay small and fixed: method names, statuses; never
// member ids or addresses). Values accumulate over every service of the process.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velk::service::metrics {

enum class Kind { Counter, Gauge, Histogram };

// Slots per value: threads are spread over them round-robin.
constexpr std::size_t kSlots = 8;

namespace detail {
std::size_t nextSlot();
struct AnyFamily;
}  // namespace detail

// The slot of the calling thread (assigned on first use).
inline std::size_t threadSlot() {
  thread_local const std::size_t slot = detail::nextSlot();
  return slot;
}

class Counter {
 public:
  void add(std::uint64_t n = 1) { slots_[threadSlot()].v.fetch_add(n, std::memory_order_relaxed); }
  std::uint64_t value() const;

 private:
  struct alignas(64) Slot {
    std::atomic<std::uint64_t> v{0};
  };
  std::array<Slot, kSlots> slots_{};
};

// A value that goes up and down (whole numbers: open connections, bytes held).
class Gauge {
 public:
  void add(std::int64_t n) { slots_[threadSlot()].v.fetch_add(n, std::memory_order_relaxed); }
  std::int64_t value() const;

 private:
  struct alignas(64) Slot {
    std::atomic<std::int64_t> v{0};
  };
  std::array<Slot, kSlots> slots_{};
};

// Counts observations by upper bound (le), with their sum and count.
class Histogram {
 public:
  explicit Histogram(std::vector<double> bounds);
  void observe(double v);
  const std::vector<double>& bounds() const { return bounds_; }
  // Per bucket (not cumulative; the last is above every bound), the sum and the count.
  std::vector<std::uint64_t> buckets() const;
  double sum() const;

 private:
  static constexpr std::size_t kMaxBuckets = 24;
  struct alignas(64) Slot {
    std::array<std::atomic<std::uint64_t>, kMaxBuckets + 1> counts{};
    std::atomic<double> sum{0};
  };
  std::vector<double> bounds_;
  std::unique_ptr<Slot[]> slots_;
};

using Labels = std::initializer_list<std::string_view>;

// The children of one labelled metric, one per set of label values.
template <class T>
class Family {
 public:
  // The child of these label values (as many as the family has label names, in their order).
  T& with(Labels values);

  explicit Family(detail::AnyFamily* family) : family_(family) {}

 private:
  detail::AnyFamily* family_;
};

Counter& counter(std::string_view name, std::string_view help);
Gauge& gauge(std::string_view name, std::string_view help);
Family<Counter>& counters(std::string_view name, std::string_view help, Labels labelNames);
Family<Gauge>& gauges(std::string_view name, std::string_view help, Labels labelNames);
Family<Histogram>& histograms(std::string_view name, std::string_view help, Labels labelNames,
                              const std::vector<double>& bounds);

// Request times in seconds: 0.5 ms to 10 s.
std::vector<double> latencyBuckets();

// A value read when the metrics are rendered, for counts that another part keeps anyway (the
// connection registry's open count, a limit's refusals). Several readings of the same name and
// labels (two services in one process) are summed. The reading ends with the returned object.
class Reading {
 public:
  Reading() = default;
  explicit Reading(std::uint64_t id) : id_(id) {}
  Reading(Reading&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  Reading& operator=(Reading&& o) noexcept;
  ~Reading();

 private:
  std::uint64_t id_ = 0;
};
// labels: (name, value) pairs.
Reading read(std::string_view name, std::string_view help, Kind kind,
             std::vector<std::pair<std::string, std::string>> labels,
             std::function<double()> value);

// Every metric of the process in the text format, families ordered by name.
std::string render();

// The content type of render()'s text.
inline constexpr std::string_view kContentType = "text/plain; version=0.0.4; charset=utf-8";

}  // namespace velk::service::metrics
