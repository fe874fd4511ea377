#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace velk {

#if defined(__cpp_lib_to_chars)

std::optional<double> parseDecimal(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string fixedDecimal(double value, int decimals) {
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "";
  return {buf, end};
}

#else

// musl (the browser build's C library) reads and writes the point in every locale.
std::optional<double> parseDecimal(std::string_view text) {
  if (text.empty() || text[0] == '+' || text[0] == ' ') return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string fixedDecimal(double value, int decimals) {
  char buf[400];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  if (n <= 0 || n >= static_cast<int>(sizeof buf)) return "";
  return std::string(buf, static_cast<std::size_t>(n));
}

#endif

}  // namespace velk
