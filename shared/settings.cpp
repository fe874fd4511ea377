/*
 * Turns INI text into a map of section to key to value and answers lookups from it. load reads the
 * whole file and hands it to parse, which gives up at the first malformed line, so a caller gets a
 * complete Settings or nullopt. Lookups use find, so asking for a missing key adds nothing.
 */
#include "shared/settings.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace velk {
namespace {

// The carriage return matters: the file is opened in binary mode, so a CRLF line reaches parse
// with its \r still attached.
std::string trimString(std::string_view s) {
  const auto* ws = " \t\r\n";
  const auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(ws) - b + 1));
}

}  // namespace

std::optional<Settings> Settings::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read settings file " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string why;
  auto settings = parse(text.str(), &why);
  if (!settings && error) *error = path + ": " + why;
  return settings;
}

std::optional<Settings> Settings::parse(const std::string& text, std::string* error) {
  Settings settings;
  std::string section;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = trimString(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      // The size check refuses "[]", while a lone "[" already fails the test for the closing
      // bracket.
      if (line.back() != ']' || line.size() < 3) {
        if (error) *error = "line " + std::to_string(lineNo) + ": malformed section header";
        return std::nullopt;
      }
      section = trimString(line.substr(1, line.size() - 2));
      continue;
    }
    // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c"; "k=" stores "", which
    // has() still reports as present.
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) {
      if (error) *error = "line " + std::to_string(lineNo) + ": expected key=value";
      return std::nullopt;
    }
    settings.values_[section][trimString(line.substr(0, eq))] = trimString(line.substr(eq + 1));
  }
  return settings;
}

std::string Settings::get(const std::string& section, const std::string& key) const {
  auto s = values_.find(section);
  if (s == values_.end()) return "";
  auto k = s->second.find(key);
  return k == s->second.end() ? "" : k->second;
}

bool Settings::has(const std::string& section, const std::string& key) const {
  auto s = values_.find(section);
  return s != values_.end() && s->second.contains(key);
}

void Settings::set(const std::string& section, const std::string& key, const std::string& value) {
  values_[section][key] = value;
}

}  // namespace velk
