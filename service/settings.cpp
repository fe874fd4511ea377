#include "service/settings.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace velk::service {
namespace {

std::string_view trim(std::string_view s) {
  const auto ws = " \t\r\n";
  const auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

}  // namespace

Settings Settings::parse(std::string_view text) {
  Settings out;
  std::string section;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() == ']') section = std::string(trim(line.substr(1, line.size() - 2)));
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const auto key = trim(line.substr(0, eq));
    if (key.empty()) continue;
    out.set(section, std::string(key), std::string(trim(line.substr(eq + 1))));
  }
  return out;
}

std::optional<Settings> Settings::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return parse(ss.str());
}

std::optional<std::string> Settings::get(std::string_view section, std::string_view key) const {
  const auto s = sections_.find(section);
  if (s == sections_.end()) return std::nullopt;
  const auto k = s->second.find(key);
  if (k == s->second.end()) return std::nullopt;
  return k->second;
}

std::string Settings::get(std::string_view section, std::string_view key,
                          std::string fallback) const {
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
  if (r.ec != std::errc{} || r.ptr != end || n < min || n > max) return fallback;
  return n;
}

void Settings::set(std::string section, std::string key, std::string value) {
  sections_[std::move(section)][std::move(key)] = std::move(value);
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
