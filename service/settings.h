// INI settings shared with the app (config/velk.ini): "[section]" headers, "key=value" lines,
// ";" or "#" comment lines. The service reads its own keys from the same file so that one file
// configures both sides.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shared/settings.h"

namespace velk::service {

class Settings {
 public:
  Settings() = default;
  // Parses INI text by the app's own rules (shared/settings.h); nullopt, with the line and the
  // reason in `error`, for a malformed line, so that a typo stops the service at start
  // instead of leaving a setting silently unset.
  static std::optional<Settings> parse(std::string_view text, std::string* error = nullptr);
  // Reads and parses a file; nullopt when it cannot be read or does not parse.
  static std::optional<Settings> load(const std::string& path, std::string* error = nullptr);

  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  std::string get(std::string_view section, std::string_view key,
                  const std::string& fallback) const;
  // A decimal setting; the fallback when missing or not a whole number in [min, max].
  long long getInt(std::string_view section, std::string_view key, long long fallback,
                   long long min, long long max) const;

  void set(const std::string& section, const std::string& key, const std::string& value);

 private:
  explicit Settings(velk::Settings ini) : ini_(std::move(ini)) {}
  velk::Settings ini_;
};

// host, port and path of an "http://host:port/path" setting.
struct Endpoint {
  std::string host;
  unsigned short port = 0;
  std::string path;  // starts with "/", never empty
};
// nullopt for anything but an http or https URL with a host (port defaults to 80 or 443;
// port 0 asks for any free port, used by the tests).
std::optional<Endpoint> parseHttpUrl(std::string_view url);

}  // namespace velk::service
