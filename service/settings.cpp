/*
 * Reads settings as text or bounded whole numbers, and splits an http or https URL into host, port
 * and path. Parsing and storage are left to velk::Settings in ini_, and the typed reads go through
 * the get that returns an optional, so a missing key is detected in one place. Text that cannot be
 * parsed gives nullopt or the caller's fallback.
 */
#include "service/settings.h"

#include <charconv>

namespace velk::service {

std::optional<Settings> Settings::parse(std::string_view text, std::string* error) {
  auto ini = velk::Settings::parse(std::string(text), error);
  if (!ini) return std::nullopt;
  return Settings(std::move(*ini));
}

std::optional<Settings> Settings::load(const std::string& path, std::string* error) {
  auto ini = velk::Settings::load(path, error);
  if (!ini) return std::nullopt;
  return Settings(std::move(*ini));
}

std::optional<std::string> Settings::get(std::string_view section, std::string_view key) const {
  const std::string s(section), k(key);
  if (!ini_.has(s, k)) return std::nullopt;
  return ini_.get(s, k);
}

// The fallback replaces only a missing key; a value found empty is returned empty, whereas getInt
// treats it as missing.
std::string Settings::get(std::string_view section, std::string_view key,
                          const std::string& fallback) const {
  auto v = get(section, key);
  return v ? *v : fallback;
}

long long Settings::getInt(std::string_view section, std::string_view key, long long fallback,
                           long long min, long long max) const {
  const auto v = get(section, key);
  if (!v || v->empty()) return fallback;
  long long n = 0;
  const auto* end = v->data() + v->size();
  const auto r = std::from_chars(v->data(), end, n);
  // The whole value must be a number within min..max: "10s" stops at the s and gives the fallback,
  // and an out-of-range number is not clamped.
  if (r.ec != std::errc{} || r.ptr != end || n < min || n > max) return fallback;
  return n;
}

void Settings::set(const std::string& section, const std::string& key, const std::string& value) {
  ini_.set(section, key, value);
}

std::optional<Endpoint> parseHttpUrl(std::string_view url) {
  unsigned short defaultPort = 80;
  if (url.substr(0, 7) == "http://") {
    url.remove_prefix(7);
  } else if (url.substr(0, 8) == "https://") {
    url.remove_prefix(8);
    defaultPort = 443;
  } else {
    return std::nullopt;
  }
  const auto slash = url.find('/');
  std::string_view authority = url.substr(0, slash);
  Endpoint ep;
  ep.path = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  ep.port = defaultPort;
  if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    const auto portText = authority.substr(colon + 1);
    // Wider than a port, so that 65536 is refused below instead of wrapping to 0.
    unsigned p = 0;
    const auto r = std::from_chars(portText.data(), portText.data() + portText.size(), p);
    if (r.ec != std::errc{} || r.ptr != portText.data() + portText.size() || p > 65535)
      return std::nullopt;
    ep.port = static_cast<unsigned short>(p);
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return std::nullopt;
  ep.host = std::string(authority);
  return ep;
}

}  // namespace velk::service
