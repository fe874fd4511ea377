/*
 * Keeps the process's counters, gauges and histograms in one registry and writes them out as
 * Prometheus text. Registration finds or creates a family under the registry's lock, and
 * Family::with() then finds or creates the child for a set of label values, with a per-thread
 * cache in front of the family's lock. Updates go to atomic slots that are added up when a value
 * is read. Readings are callbacks kept beside the families and run by render(), which merges both
 * by name. Where two locks are held, the registry's is taken before the family's, and new code
 * must keep that order.
 */
#include "service/metrics/metrics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace velk::service::metrics {
namespace detail {

// Hands out slots in turn: with 8 slots the ninth thread gets slot 0 again. Threads that share a
// slot still count correctly, since the additions are atomic.
std::size_t nextSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed) % kSlots;
}

using Key = std::vector<std::string>;

// One record serves the three kinds; children land in the map that fits the kind, and the other
// two stay empty. The faces are the typed handles given to callers and point back here, so the
// record must not move or go away.
struct AnyFamily {
  std::string name, help;
  Kind kind = Kind::Counter;
  std::vector<std::string> labelNames;
  std::vector<double> bounds;
  std::mutex mutex;  // the children maps
  std::map<Key, std::unique_ptr<Counter>> counters;
  std::map<Key, std::unique_ptr<Gauge>> gauges;
  std::map<Key, std::unique_ptr<Histogram>> histograms;
  std::unique_ptr<Family<Counter>> counterFace;
  std::unique_ptr<Family<Gauge>> gaugeFace;
  std::unique_ptr<Family<Histogram>> histogramFace;
};

}  // namespace detail

namespace {
using detail::AnyFamily;

struct ReadingRecord {
  std::string name, help;
  Kind kind;
  std::vector<std::pair<std::string, std::string>> labels;
  std::function<double()> value;
};

// One mutex guards both maps and the id counter. A name may be in families or among the readings
// but not in both, which family() and read() check from their own side.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<AnyFamily>, std::less<>> families;
  std::map<std::uint64_t, ReadingRecord> readings;
  // Starts at 1 because 0 marks a Reading that holds nothing.
  std::uint64_t nextReading = 1;
};

Registry& registry() {
  static auto* r = new Registry;  // never destroyed: worker threads may count until exit
  return *r;
}

// With colons set it checks a metric name, otherwise a label name. Digits are refused in first
// place only, so "p99" passes and "9p" does not.
bool validName(std::string_view n, bool colons) {
  if (n.empty()) return false;
  for (std::size_t i = 0; i < n.size(); ++i) {
    const char c = n[i];
    const bool letter =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (colons && c == ':');
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  // A leading "__" is refused for labels, where Prometheus reserves it, but not for metric names.
  return colons || n.rfind("__", 0) != 0;
}

// Registering the same name again returns the existing family if kind, label names and bounds
// agree, and throws otherwise. The help text is not compared; the first one stays.
AnyFamily& family(std::string_view name, std::string_view help, Kind kind, Labels labelNames,
                  const std::vector<double>& bounds) {
  if (!validName(name, true)) throw std::logic_error("metric name " + std::string(name));
  std::vector<std::string> names;
  for (const auto l : labelNames) {
    // "le" is refused because appendFamily adds that label itself to the bucket lines.
    if (!validName(l, false) || l == "le") throw std::logic_error("label name " + std::string(l));
    names.emplace_back(l);
  }
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (const auto it = r.families.find(name); it != r.families.end()) {
    auto& f = *it->second;
    if (f.kind != kind || f.labelNames != names || f.bounds != bounds)
      throw std::logic_error("metric " + std::string(name) + " registered twice, differently");
    return f;
  }
  for (const auto& [id, reading] : r.readings)
    if (reading.name == name)
      throw std::logic_error("metric " + std::string(name) + " is a reading already");
  auto f = std::make_unique<AnyFamily>();
  f->name = name;
  f->help = help;
  f->kind = kind;
  f->labelNames = std::move(names);
  f->bounds = bounds;
  // The faces take the raw address of the record. Moving the unique_ptr into the map below leaves
  // the record where it is, so the address stays good.
  f->counterFace = std::make_unique<Family<Counter>>(f.get());
  f->gaugeFace = std::make_unique<Family<Gauge>>(f.get());
  f->histogramFace = std::make_unique<Family<Histogram>>(f.get());
  return *r.families.emplace(std::string(name), std::move(f)).first->second;
}

template <class T>
std::map<detail::Key, std::unique_ptr<T>>& childrenOf(AnyFamily& f) {
  if constexpr (std::is_same_v<T, Counter>) return f.counters;
  if constexpr (std::is_same_v<T, Gauge>) return f.gauges;
  if constexpr (std::is_same_v<T, Histogram>) return f.histograms;
}

// The calling thread's children already met, by family and label values.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// The untyped pointer can be cast back because the key starts with the family's address, and a
// family's children have one type. Entries are not dropped, which works because children live as
// long as the process.
thread_local std::unordered_map<std::string, void*, KeyHash, std::equal_to<>> threadChildren;
// Reused from call to call, so that building a key needs no allocation once the buffer has grown
// large enough.
thread_local std::string keyBuffer;

std::string number(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  char buf[400];
  // Plain decimals ("0.0005", not "5e-04") where they stay short.
  const double magnitude = std::fabs(v);
  // Fixed notation covers zero and sizes from 1e-6 to below 1e15, which also bounds the length, so
  // the text fits the buffer. Beyond that the general form may use an exponent.
  const auto format = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15)
                          ? std::chars_format::fixed
                          : std::chars_format::general;
  const auto res = std::to_chars(buf, buf + sizeof buf, v, format);
  return {buf, res.ptr};
}

// Help text needs backslash and newline escaped, a label value the double quote as well, since it
// stands between quotes.
void appendEscaped(std::string& out, std::string_view v, bool quotes) {
  for (const char c : v) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '"' && quotes) {
      out += "\\\"";
    } else {
      out += c;
    }
  }
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Writes one line such as velk_requests_total{method="insertMsg",status="200"} 3; without labels
// the braces are left out.
void appendSample(std::string& out, std::string_view name, const Pairs& labels,
                  std::string_view value) {
  out += name;
  if (!labels.empty()) {
    out += '{';
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (i) out += ',';
      out += labels[i].first;
      out += "=\"";
      appendEscaped(out, labels[i].second, true);
      out += '"';
    }
    out += '}';
  }
  out += ' ';
  out += value;
  out += '\n';
}

// Indexes labelNames by the position of the value, which relies on with() having refused a wrong
// number of values.
Pairs pairsOf(const AnyFamily& f, const detail::Key& values) {
  Pairs p;
  for (std::size_t i = 0; i < values.size(); ++i) p.emplace_back(f.labelNames[i], values[i]);
  return p;
}

void appendHeader(std::string& out, std::string_view name, std::string_view help, Kind kind) {
  out += "# HELP ";
  out += name;
  out += ' ';
  appendEscaped(out, help, false);
  out += "\n# TYPE ";
  out += name;
  out += kind == Kind::Counter ? " counter\n" : kind == Kind::Gauge ? " gauge\n" : " histogram\n";
}

void appendFamily(std::string& out, AnyFamily& f) {
  // Keeps with() from adding a child during the walk. Updates to existing children take no lock
  // and go on meanwhile.
  std::lock_guard lock(f.mutex);
  for (const auto& [key, c] : f.counters)
    appendSample(out, f.name, pairsOf(f, key), std::to_string(c->value()));
  for (const auto& [key, g] : f.gauges)
    appendSample(out, f.name, pairsOf(f, key), std::to_string(g->value()));
  for (const auto& [key, h] : f.histograms) {
    const auto counts = h->buckets();
    std::uint64_t running = 0;
    auto labels = pairsOf(f, key);
    labels.emplace_back("le", "");
    for (std::size_t i = 0; i < counts.size(); ++i) {
      // The format wants cumulative buckets while the histogram stores separate ones: counts 2, 0,
      // 1 for the bounds 0.1 and 0.5 are written as 2, 2, 3, the last under "+Inf".
      running += counts[i];
      labels.back().second = i < h->bounds().size() ? number(h->bounds()[i]) : "+Inf";
      appendSample(out, f.name + "_bucket", labels, std::to_string(running));
    }
    labels.pop_back();
    appendSample(out, f.name + "_sum", labels, number(h->sum()));
    // Uses the running total rather than a fresh read, so _count equals the "+Inf" bucket even
    // while observations arrive.
    appendSample(out, f.name + "_count", labels, std::to_string(running));
  }
}

}  // namespace

// Slots are read one after another, so additions made meanwhile may or may not be included.
std::uint64_t Counter::value() const {
  std::uint64_t n = 0;
  for (const auto& s : slots_) n += s.v.load(std::memory_order_relaxed);
  return n;
}

// A single slot may be negative: if one thread adds 1 and a thread on another slot takes it away,
// the slots hold 1 and -1, and only their sum of 0 has a meaning.
std::int64_t Gauge::value() const {
  std::int64_t n = 0;
  for (const auto& s : slots_) n += s.v.load(std::memory_order_relaxed);
  return n;
}

Histogram::Histogram(std::vector<double> bounds)
    : bounds_(std::move(bounds)), slots_(std::make_unique<Slot[]>(kSlots)) {
  // Bounds must be sorted for the binary search in observe(), and at most 24 because a slot has a
  // fixed array of 25 counts, the last for values above every bound. Equal neighbours are refused
  // too.
  if (bounds_.size() > kMaxBuckets || !std::is_sorted(bounds_.begin(), bounds_.end()) ||
      std::adjacent_find(bounds_.begin(), bounds_.end()) != bounds_.end())
    throw std::logic_error("histogram bounds must rise and be at most 24");
}

void Histogram::observe(double v) {
  // le: a value equal to a bound belongs to that bound's bucket.
  const auto i = static_cast<std::size_t>(std::lower_bound(bounds_.begin(), bounds_.end(), v) -
                                          bounds_.begin());
  auto& s = slots_[threadSlot()];
  s.counts[i].fetch_add(1, std::memory_order_relaxed);
  s.sum.fetch_add(v, std::memory_order_relaxed);
}

std::vector<std::uint64_t> Histogram::buckets() const {
  std::vector<std::uint64_t> out(bounds_.size() + 1, 0);
  for (std::size_t k = 0; k < kSlots; ++k)
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] += slots_[k].counts[i].load(std::memory_order_relaxed);
  return out;
}

double Histogram::sum() const {
  double s = 0;
  for (std::size_t k = 0; k < kSlots; ++k) s += slots_[k].sum.load(std::memory_order_relaxed);
  return s;
}

// Looks in the thread's own cache first and returns from there without a lock. On a miss it checks
// the number of values, finds or makes the child under the family's lock and remembers it for this
// thread.
template <class T>
T& Family<T>::with(Labels values) {
  auto& f = *family_;
  // The family's address opens the key, so equal label values in two families do not meet in the
  // cache.
  const auto id = reinterpret_cast<std::uintptr_t>(family_);
  keyBuffer.assign(reinterpret_cast<const char*>(&id), sizeof id);
  for (const auto v : values) {
    // Without a separator {"ab", "c"} and {"a", "bc"} would give the same key.
    keyBuffer += '\xff';  // never inside UTF-8 text
    keyBuffer += v;
  }
  if (const auto it = threadChildren.find(std::string_view(keyBuffer)); it != threadChildren.end())
    return *static_cast<T*>(it->second);
  // Checked on a miss only, which is enough because a wrong number throws before anything is
  // cached.
  if (values.size() != f.labelNames.size())
    throw std::logic_error("metric " + f.name + " takes " + std::to_string(f.labelNames.size()) +
                           " label values");
  detail::Key key(values.begin(), values.end());
  T* child = nullptr;
  {
    std::lock_guard lock(f.mutex);
    auto& children = childrenOf<T>(f);
    // Lookup and creation happen under one lock, so two threads meeting the same labels at once
    // get the same child.
    auto& slot = children[key];
    if (!slot) {
      if constexpr (std::is_same_v<T, Histogram>) {
        slot = std::make_unique<Histogram>(f.bounds);
      } else {
        slot = std::make_unique<T>();
      }
    }
    child = slot.get();
  }
  threadChildren.emplace(keyBuffer, child);
  return *child;
}

// The body of with() is in this source file, so the three types are instantiated here for callers
// elsewhere to link against.
template class Family<Counter>;
template class Family<Gauge>;
template class Family<Histogram>;

// A metric without labels is a family with no label names and a single child under the empty key.
Counter& counter(std::string_view name, std::string_view help) {
  return counters(name, help, {}).with({});
}
Gauge& gauge(std::string_view name, std::string_view help) {
  return gauges(name, help, {}).with({});
}
Family<Counter>& counters(std::string_view name, std::string_view help, Labels labelNames) {
  return *family(name, help, Kind::Counter, labelNames, {}).counterFace;
}
Family<Gauge>& gauges(std::string_view name, std::string_view help, Labels labelNames) {
  return *family(name, help, Kind::Gauge, labelNames, {}).gaugeFace;
}
Family<Histogram>& histograms(std::string_view name, std::string_view help, Labels labelNames,
                              const std::vector<double>& bounds) {
  // Checked here once, not when the first child is made.
  const Histogram check(bounds);
  // Reached only with bounds that passed the check above, so bad ones throw before the name is
  // registered.
  return *family(name, help, Kind::Histogram, labelNames, bounds).histogramFace;
}

std::vector<double> latencyBuckets() {
  return {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};
}

Reading& Reading::operator=(Reading&& o) noexcept {
  if (this != &o) {
    // Takes over the old id, and its destructor ends the old reading at the close of this block.
    // The self-assignment test is needed because a reading moved onto itself would otherwise be
    // ended.
    Reading gone(id_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

// Waits for a render() in progress, since that holds the same lock, so the callback no longer runs
// once this returns. What the callback reads must therefore outlive the Reading.
Reading::~Reading() {
  if (!id_) return;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.readings.erase(id_);
}

// Several readings may share a name if their kind agrees. The callback later runs under the
// registry's lock, so it must not register a metric, create or end a Reading, or call render().
Reading read(std::string_view name, std::string_view help, Kind kind, Pairs labels,
             std::function<double()> value) {
  if (!validName(name, true) || kind == Kind::Histogram)
    throw std::logic_error("reading " + std::string(name));
  for (const auto& l : labels)
    if (!validName(l.first, false)) throw std::logic_error("label name " + l.first);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.families.contains(name))
    throw std::logic_error("metric " + std::string(name) + " is counted already");
  for (const auto& [id, other] : r.readings)
    if (other.name == name && other.kind != kind)
      throw std::logic_error("reading " + std::string(name) + " registered twice, differently");
  const auto id = r.nextReading++;
  r.readings.emplace(id, ReadingRecord{std::string(name), std::string(help), kind,
                                       std::move(labels), std::move(value)});
  return Reading(id);
}

std::string render() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  // Readings by name, then by labels, summed (two services of one process).
  std::map<std::string, std::map<Pairs, double>, std::less<>> readings;
  std::map<std::string, const ReadingRecord*, std::less<>> firstOf;
  for (const auto& [id, rec] : r.readings) {
    // A new entry starts at 0, so two services that report 3 and 4 under the same name and labels
    // show 7.
    readings[rec.name][rec.labels] += rec.value();
    // Does not replace an earlier record, so the help text comes from the oldest reading still
    // alive.
    firstOf.emplace(rec.name, &rec);
  }
  std::string out;
  auto families = r.families.begin();
  auto reads = readings.begin();
  // Merges two maps sorted by name: families a and c with a reading b come out as a, b, c. Equal
  // names cannot meet here, because registration refuses them.
  while (families != r.families.end() || reads != readings.end()) {
    const bool family =
        reads == readings.end() || (families != r.families.end() && families->first < reads->first);
    if (family) {
      auto& f = *families->second;
      appendHeader(out, f.name, f.help, f.kind);
      appendFamily(out, f);
      ++families;
    } else {
      const auto* rec = firstOf[reads->first];
      appendHeader(out, rec->name, rec->help, rec->kind);
      for (const auto& [labels, v] : reads->second) appendSample(out, rec->name, labels, number(v));
      ++reads;
    }
  }
  return out;
}

}  // namespace velk::service::metrics
