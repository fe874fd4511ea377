/*
 * Stateless helpers that cut request text into pieces, turn it into range-checked numbers, format
 * a shifted time and measure a distance. The parsers check the characters first and answer nullopt
 * instead of throwing. The pieces from splitAll point into the caller's text, which must outlive
 * them.
 */
#include "service/text_util.h"

#include <charconv>
#include <cmath>
#include <ctime>

namespace velk::service {

std::vector<std::string_view> splitAll(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> out;
  for (;;) {
    const auto p = s.find(sep);
    if (p == std::string_view::npos) {
      out.push_back(s);
      return out;
    }
    out.push_back(s.substr(0, p));
    s.remove_prefix(p + sep.size());
  }
}

std::optional<long long> parseId(std::string_view s) {
  // Ten digits keep n below 10^10, so the sum cannot overflow and the range check can wait until
  // the end.
  if (s.empty() || s.size() > 10) return std::nullopt;
  long long n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > 2147483647LL) return std::nullopt;
  return n;
}

std::optional<double> parseDegrees(std::string_view s, double limit) {
  if (s.empty() || s.size() > 32) return std::nullopt;
  // Only sign, digits and one point: no exponents, "nan" or "inf".
  bool point = false, digit = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '-' && i == 0) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digit = true;
  }
  // Refuses "-", "." and "-.", which pass the loop.
  if (!digit) return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
  if (v < -limit || v > limit) return std::nullopt;
  return v;
}

std::string localTimeText(long long t, long long hours) {
  // Shifting first and then reading the result as UTC keeps the server's own time zone out of it.
  const auto shifted = static_cast<std::time_t>(t + hours * 3600);
  std::tm tm{};
  gmtime_r(&shifted, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

double distanceMetres(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  constexpr double kEarth = 6371008.8;
  const double dLat = (lat2 - lat1) * kRad, dLon = (lon2 - lon1) * kRad;
  const double a =
      std::sin(dLat / 2) * std::sin(dLat / 2) +
      std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can lift the root just above 1 for opposite points, where asin would give NaN.
  return 2 * kEarth * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace velk::service
