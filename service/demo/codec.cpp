#include "service/demo/codec.h"

#include <array>
#include <utility>

namespace velk::service::demo {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Order matters: the digit groups go first so that the digits inside the tokens inserted by
// later entries are never encoded themselves.
constexpr std::array<Entry, 37> kTable = {{
    {"000", "eb_eb_0"},   {"001", "eb_eb_1"},    {"002", "eb_eb_2"},   {"003", "eb_eb_3"},
    {"004", "eb_eb_4"},   {"005", "eb_eb_5"},    {"006", "eb_eb_6"},   {"007", "eb_eb_7"},
    {"008", "eb_eb_8"},   {"009", "eb_eb_9"},    {"!", "_001_"},       {"#", "_002_"},
    {"$", "_003_"},       {"%", "_004_"},        {"^", "_005_"},       {"&", "_006_"},
    {"\\", "_007_"},      {"/", "_008_"},        {"?", "_009_"},       {"'", "_010_"},
    {"\"", "_011_"},      {"-", "_012_"},        {">", "_013_"},       {"<", "_014_"},
    {";", "_015_"},       {":", "_016_"},        {"{", "_017_"},       {"}", "_018_"},
    {"[", "_019_"},       {"]", "_020_"},        {"`", "_021_"},       {",", "_022_"},
    {"~", "_023_"},       {"\xD8\x9F", "_024_"}, {"\n", "_025__026_"}, {"\r", "_025__026_"},
    {"\n", "_025__026_"},
}};

// One global, non-overlapping, left-to-right replacement; the inserted text is not rescanned.
std::string replaceAll(const std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

}  // namespace

std::string unClean(std::string_view text) {
  std::string out(text);
  for (const auto& [plain, token] : kTable) out = replaceAll(out, plain, token);
  return out;
}

}  // namespace velk::service::demo
