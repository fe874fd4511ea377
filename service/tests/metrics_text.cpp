/*
 * Turns a metrics page into a map from series to value, or stops at the first broken rule with its
 * reason. One pass takes the lines in order: comment lines fill the table of family types, and
 * sample lines are cut from the front piece by piece as name, labels, value and timestamp. The
 * order of lines matters, because each sample is judged against the types and families met above
 * it. Histogram totals are compared only after the last line.
 */
#include "service/tests/metrics_text.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

namespace velk::service::test {
namespace {

// Digits are refused only in first place, and colons pass only for metric names; label names are
// read with colons off.
bool nameChar(char c, bool first, bool colons) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (colons && c == ':') ||
         (!first && c >= '0' && c <= '9');
}

// Reads a name at the front of s; empty when there is none.
std::string takeName(std::string_view& s, bool colons) {
  std::size_t n = 0;
  while (n < s.size() && nameChar(s[n], n == 0, colons)) ++n;
  std::string out(s.substr(0, n));
  // The caller's view now starts at the character that ended the name, which the caller checks
  // next.
  s.remove_prefix(n);
  return out;
}

std::optional<double> takeValue(std::string_view s) {
  if (s == "+Inf") return HUGE_VAL;
  if (s == "-Inf") return -HUGE_VAL;
  if (s == "NaN") return NAN;
  // Without this test an empty text would pass as 0, since strtod stops at its start, which is
  // also its end.
  if (s.empty()) return std::nullopt;
  const std::string text(s);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole text must be consumed: "12x" stops strtod at the x and is refused.
  if (end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

struct HistogramSeries {
  // Starts below zero so that a first bucket of 0 does not count as a fall.
  double lastBucket = -1;
  bool sawInf = false;
  double infCount = 0;
};

}  // namespace

std::optional<std::map<std::string, double>> parseMetrics(const std::string& text,
                                                          std::string* error) {
  std::map<std::string, double> out;
  std::map<std::string, std::string> types;  // family -> type
  std::set<std::string> helps, finished;
  std::string current;                                // the family whose samples come now
  // h_bucket{a="x",le="1"} and h_count{a="x"} both get the key h{a="x", and so meet in one entry.
  std::map<std::string, HistogramSeries> histograms;  // family + labels without le
  std::map<std::string, double> counts;               // histogram family + labels -> _count
  std::size_t lineNo = 0, start = 0;
  const auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  // The loop below relies on this: without a final newline, find would give npos, npos + 1 wraps
  // to 0, and reading would start over endlessly. An empty text passes and gives an empty map.
  if (!text.empty() && text.back() != '\n') return fail("the text does not end in a newline");
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++lineNo;
    if (line.empty()) continue;
    if (line[0] == '#') {
      std::string_view rest = line.substr(1);
      const bool help = rest.rfind(" HELP ", 0) == 0, type = rest.rfind(" TYPE ", 0) == 0;
      if (!help && !type) continue;  // a plain comment
      // Both markers, with their spaces, are six characters long.
      rest.remove_prefix(6);
      const std::string name = takeName(rest, true);
      if (name.empty()) return fail("no metric name");
      if (help) {
        if (!helps.insert(name).second) return fail("second HELP of " + name);
        if (!rest.empty() && rest[0] != ' ') return fail("no space after the name");
        continue;
      }
      if (rest.empty() || rest[0] != ' ') return fail("no type");
      const std::string t(rest.substr(1));
      if (t != "counter" && t != "gauge" && t != "histogram" && t != "summary" && t != "untyped")
        return fail("unknown type " + t);
      if (types.count(name)) return fail("second TYPE of " + name);
      if (finished.count(name)) return fail("TYPE after the samples of " + name);
      types[name] = t;
      continue;
    }
    std::string_view rest = line;
    const std::string name = takeName(rest, true);
    if (name.empty()) return fail("no metric name");
    // The family: the name itself, or a histogram's name before _bucket, _sum, _count.
    std::string family = name, part;
    for (const char* suffix : {"_bucket", "_sum", "_count"}) {
      const std::string_view sv(suffix);
      if (name.size() > sv.size() && name.compare(name.size() - sv.size(), sv.size(), sv) == 0) {
        const std::string base = name.substr(0, name.size() - sv.size());
        // The suffix is cut only when the base is a declared histogram or summary, so a counter
        // called jobs_count remains its own family.
        if (types.count(base) && (types[base] == "histogram" || types[base] == "summary")) {
          family = base;
          part = suffix;
        }
      }
    }
    if (!types.count(family)) return fail("sample of " + name + " before its TYPE");
    // A change of family closes the previous one: for samples of a, b, a, the second line closes a
    // and the third fails.
    if (family != current) {
      if (finished.count(family)) return fail("samples of " + family + " are not together");
      if (!current.empty()) finished.insert(current);
      current = family;
    }
    std::string labels, withoutLe, le;
    if (!rest.empty() && rest[0] == '{') {
      rest.remove_prefix(1);
      labels = "{";
      std::set<std::string> seen;
      while (!rest.empty() && rest[0] != '}') {
        const std::string label = takeName(rest, false);
        if (label.empty()) return fail("bad label name");
        if (!seen.insert(label).second) return fail("label " + label + " twice");
        if (rest.size() < 2 || rest[0] != '=' || rest[1] != '"') return fail("label without =\"");
        rest.remove_prefix(2);
        std::string value;
        for (;;) {
          if (rest.empty()) return fail("unterminated label value");
          const char c = rest[0];
          rest.remove_prefix(1);
          if (c == '"') break;
          if (c == '\\') {
            if (rest.empty() || (rest[0] != '\\' && rest[0] != '"' && rest[0] != 'n'))
              return fail("bad escape in a label value");
            // The key holds the unescaped value, so \n becomes a real newline there.
            value += rest[0] == 'n' ? '\n' : rest[0];
            rest.remove_prefix(1);
          } else {
            value += c;
          }
        }
        const std::string written = label + "=\"" + value + "\"";
        if (labels.size() > 1) labels += ',';
        labels += written;
        if (label == "le") {
          le = value;
        } else {
          withoutLe += written + ",";
        }
        if (!rest.empty() && rest[0] == ',') rest.remove_prefix(1);
      }
      if (rest.empty()) return fail("unterminated labels");
      rest.remove_prefix(1);
      labels += "}";
      // Empty braces and no braces name the same series, so the duplicate check sees them as one.
      if (labels == "{}") labels.clear();
    }
    if (rest.empty() || rest[0] != ' ') return fail("no value");
    rest.remove_prefix(1);
    const auto space = rest.find(' ');
    const auto value = takeValue(rest.substr(0, space));
    if (!value) return fail("not a number: " + std::string(rest.substr(0, space)));
    if (space != std::string_view::npos) {
      const std::string_view stamp = rest.substr(space + 1);
      if (stamp.empty() || stamp.find_first_not_of("-0123456789") != std::string_view::npos)
        return fail("bad timestamp");
    }
    if (!out.emplace(name + labels, *value).second) return fail("series twice: " + name + labels);
    const std::string& type = types[family];
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (type == "counter" && !(*value >= 0)) return fail("negative counter " + name);
    if (type == "histogram") {
      // Creates the entry for _sum and _count samples as well, so a histogram without buckets is
      // still caught at the end.
      auto& h = histograms[family + "{" + withoutLe];
      if (part == "_bucket") {
        if (le.empty()) return fail("bucket without le");
        const auto bound = takeValue(le);
        if (!bound) return fail("le not a number");
        if (h.sawInf) return fail("bucket after +Inf");
        // Equal neighbours are fine: 3, 5, 5 passes, while 5, 4 fails.
        if (*value < h.lastBucket) return fail("buckets of " + family + " fall");
        h.lastBucket = *value;
        if (std::isinf(*bound)) {
          h.sawInf = true;
          h.infCount = *value;
        }
      } else if (part == "_count") {
        counts[family + "{" + withoutLe] = *value;
      } else if (part.empty()) {
        return fail("histogram sample without _bucket, _sum or _count");
      }
    }
  }
  // This waits for the end because _count may stand before or after the buckets. A failure here
  // reports the number of the last line read.
  for (const auto& [series, h] : histograms) {
    if (!h.sawInf) return fail("histogram " + series + " without a +Inf bucket");
    const auto c = counts.find(series);
    if (c == counts.end() || c->second != h.infCount)
      return fail("histogram " + series + ": +Inf bucket differs from _count");
  }
  return out;
}

}  // namespace velk::service::test
