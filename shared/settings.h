#pragma once
// The app's settings file (INI): sections [service], [seals], [push], [links] and [device] of
// config/velk.ini. Lines starting with ';' or '#' are comments; keys and values are trimmed.
// A key that is missing reads "". A repeated key keeps its last value. The app and velk-service
// read the file through this one parser.
#include <map>
#include <optional>
#include <string>

namespace velk {

class Settings {
 public:
  Settings() = default;

  // Reads and parses the file. On failure returns nullopt and, when `error` is given, a
  // message naming the file and the reason (unreadable, or the first malformed line).
  static std::optional<Settings> load(const std::string& path, std::string* error = nullptr);
  // Parses INI text; same failure rules as load.
  static std::optional<Settings> parse(const std::string& text, std::string* error = nullptr);

  // The value of `key` in `section`, or "" when either is missing.
  std::string get(const std::string& section, const std::string& key) const;
  bool has(const std::string& section, const std::string& key) const;
  void set(const std::string& section, const std::string& key, const std::string& value);

  std::string service(const std::string& key) const { return get("service", key); }
  std::string seal(const std::string& key) const { return get("seals", key); }
  std::string push(const std::string& key) const { return get("push", key); }
  std::string link(const std::string& key) const { return get("links", key); }

 private:
  std::map<std::string, std::map<std::string, std::string>> values_;
};

}  // namespace velk
