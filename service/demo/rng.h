// A small deterministic generator: the standard distributions differ between library
// implementations, and the demo must give the same data for the same seed everywhere.
#pragma once

#include <cstdint>
#include <vector>

namespace velk::service::demo {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x1234567ULL) {}

  std::uint64_t next() {  // SplitMix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A whole number in [lo, hi]; lo <= hi.
  long long between(long long lo, long long hi) {
    return lo + static_cast<long long>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  // True with the given chance in percent.
  bool percent(int chance) { return between(1, 100) <= chance; }
  // A fraction in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(between(0, static_cast<long long>(items.size()) - 1))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace velk::service::demo
