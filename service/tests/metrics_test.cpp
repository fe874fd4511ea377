// The metrics registry and its text format, read back by a strict reader of the format.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "service/http/address_ranges.h"
#include "service/metrics/metrics.h"
#include "service/tests/metrics_text.h"

namespace velk::service {
namespace {

// Checks the metrics registry by registering metrics, changing them, rendering the registry to
// text and reading that text back into a map from series name to value. The registry is shared by
// the whole process, so the tests use metric names of their own to keep their exact totals apart.
// When the text does not parse, scrape() reports the reason with the text and returns an empty
// map, so a later at() throws instead of comparing a wrong value. The last tests cover the parsing
// and matching of address ranges.
std::map<std::string, double> scrape() {
  std::string why;
  const auto text = metrics::render();
  auto parsed = test::parseMetrics(text, &why);
  EXPECT_TRUE(parsed) << why << "\n" << text;
  return parsed.value_or(std::map<std::string, double>{});
}

TEST(Metrics, CountersGaugesAndLabelsReadBackFromTheText) {
  auto& plain = metrics::counter("test_plain_total", "A plain counter");
  auto& labelled =
      metrics::counters("test_requests_total", "By method and status", {"method", "status"});
  auto& open = metrics::gauge("test_open", "Open things");
  // add() without an argument counts one, so with the 41 below the total is 42.
  plain.add();
  plain.add(41);
  labelled.with({"insertMsg", "200"}).add(3);
  labelled.with({"insertMsg", "429"}).add();
  // Label values the format must escape: quote, backslash, newline.
  labelled.with({"odd \"one\" \\ \n", "500"}).add(2);
  open.add(5);
  // A gauge may fall, unlike a counter: 5 - 2 leaves 3.
  open.add(-2);
  // Registering again hands out the same metric.
  EXPECT_EQ(&metrics::counter("test_plain_total", "A plain counter"), &plain);
  const auto m = scrape();
  EXPECT_EQ(m.at("test_plain_total"), 42);
  EXPECT_EQ(m.at(R"(test_requests_total{method="insertMsg",status="200"})"), 3);
  EXPECT_EQ(m.at(R"(test_requests_total{method="insertMsg",status="429"})"), 1);
  // The reader undoes the escapes, so the key holds the bare quote, backslash and newline and is
  // not itself valid text format.
  EXPECT_EQ(m.at("test_requests_total{method=\"odd \"one\" \\ \n\",status=\"500\"}"), 2);
  EXPECT_EQ(m.at("test_open"), 3);
}

TEST(Metrics, HistogramBucketsAreCumulativeWithValuesOnABoundInThatBucket) {
  auto& h = metrics::histograms("test_seconds", "Times", {"method"}, {0.01, 0.1, 1});
  // Bounds are inclusive and buckets cumulative: 0.001 and 0.01 make 2 at 0.01, 0.05 and 0.1 bring
  // 4 at 0.1, 0.5 makes 5 at 1, and 7.0 shows only in +Inf, the sixth.
  for (const double v : {0.001, 0.01, 0.05, 0.1, 0.5, 7.0}) h.with({"GeneralSQL"}).observe(v);
  const auto m = scrape();
  const std::string s = "test_seconds_bucket{method=\"GeneralSQL\",le=";
  EXPECT_EQ(m.at(s + "\"0.01\"}"), 2);
  EXPECT_EQ(m.at(s + "\"0.1\"}"), 4);
  EXPECT_EQ(m.at(s + "\"1\"}"), 5);
  EXPECT_EQ(m.at(s + "\"+Inf\"}"), 6);
  EXPECT_EQ(m.at("test_seconds_count{method=\"GeneralSQL\"}"), 6);
  // Compared with a tolerance because these decimals have no exact binary form and their sum is
  // rounded.
  EXPECT_NEAR(m.at("test_seconds_sum{method=\"GeneralSQL\"}"), 7.661, 1e-9);
}

TEST(Metrics, CountsOfManyThreadsAddUp) {
  auto& c = metrics::counters("test_threads_total", "From many threads", {"kind"});
  auto& h = metrics::histograms("test_thread_seconds", "From many threads", {},
                                metrics::latencyBuckets());
  std::vector<std::thread> threads;
  // t is captured by value, since the loop goes on changing it while the threads run.
  for (int t = 0; t < 12; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10000; ++i) {
        // with() is called inside the loop so that the threads compete in finding the series as
        // well as in adding to it. Six odd and six even threads with 10000 rounds each give 60000
        // per label.
        c.with({t % 2 ? "odd" : "even"}).add();
        h.with({}).observe(0.002);
      }
    });
  // The totals are exact only once the threads have finished, so they are joined before the
  // scrape.
  for (auto& t : threads) t.join();
  const auto m = scrape();
  EXPECT_EQ(m.at(R"(test_threads_total{kind="odd"})"), 60000);
  EXPECT_EQ(m.at(R"(test_threads_total{kind="even"})"), 60000);
  // A family without labels is written without braces.
  EXPECT_EQ(m.at("test_thread_seconds_count"), 120000);
}

TEST(Metrics, ReadingsAreSummedAndEndWithTheirOwner) {
  // Declared outside the block because the callbacks refer to them, so the values outlive both
  // readings.
  double a = 2, b = 3;
  {
    // The returned object keeps the reading registered. Two readings with the same name and labels
    // become one series, 2 + 3 = 5, where two separate lines would be a duplicate the reader
    // refuses.
    auto first = metrics::read("test_held", "Held", metrics::Kind::Gauge, {{"host", "A"}},
                               [&] { return a; });
    auto second = metrics::read("test_held", "Held", metrics::Kind::Gauge, {{"host", "A"}},
                                [&] { return b; });
    EXPECT_EQ(scrape().at(R"(test_held{host="A"})"), 5);
  }
  // Both owners are gone at the end of the block, and the series goes with them rather than
  // staying at its last value.
  EXPECT_FALSE(scrape().count(R"(test_held{host="A"})"));
}

TEST(Metrics, MisuseIsRefusedAtRegistration) {
  metrics::counter("test_once_total", "Once");
  // A name is bound to its kind and its labels: a gauge may not reuse a counter's name, nor may a
  // counter with other labels.
  EXPECT_THROW(metrics::gauge("test_once_total", "Again"), std::logic_error);
  EXPECT_THROW(metrics::counters("test_once_total", "Again", {"x"}), std::logic_error);
  EXPECT_THROW(metrics::counter("bad name", "x"), std::logic_error);
  EXPECT_THROW(metrics::counter("9lives", "x"), std::logic_error);
  // The label le is kept for the bounds of histogram buckets.
  EXPECT_THROW(metrics::counters("test_bad_label_total", "x", {"le"}), std::logic_error);
  EXPECT_THROW(metrics::counters("test_bad_label2_total", "x", {"a-b"}), std::logic_error);
  // Bucket bounds must rise.
  EXPECT_THROW(metrics::histograms("test_falling", "x", {}, {1, 0.5}), std::logic_error);
  auto& f = metrics::counters("test_arity_total", "x", {"a", "b"});
  // The number of label values can only be checked on use, so this throws from with(), not from
  // the registration.
  EXPECT_THROW(f.with({"only one"}), std::logic_error);
}

// The reader must catch what a scraper refuses, or the tests above prove nothing.
TEST(Metrics, TheReaderRefusesBrokenTexts) {
  const char* broken[] = {
      "x_total 1\n",                                                 // no TYPE
      "# TYPE x counter\nx 1",                                       // no final newline
      "# TYPE x counter\nx{a=\"1} 1\n",                              // unterminated value
      "# TYPE x counter\nx{a=\"\\t\"} 1\n",                          // bad escape
      "# TYPE x counter\nx one\n",                                   // not a number
      "# TYPE x counter\nx 1\nx 2\n",                                // series twice
      "# TYPE x counter\n# TYPE y gauge\nx 1\ny 1\nx{a=\"b\"} 1\n",  // family split
      "# TYPE x histogram\nx_bucket{le=\"1\"} 2\nx_bucket{le=\"+Inf\"} 1\nx_count 1\n",
      "# TYPE x histogram\nx_bucket{le=\"1\"} 1\nx_count 1\n",     // no +Inf
      "# TYPE x histogram\nx_bucket{le=\"+Inf\"} 2\nx_count 1\n",  // count differs
      "# TYPE x counter\nx -1\n",                                  // falling counter
  };
  for (const char* text : broken) {
    std::string why;
    EXPECT_FALSE(test::parseMetrics(text, &why)) << text;
  }
  // The counterpart to the loop above, which a reader refusing everything would pass: a negative
  // gauge, an escaped quote, a timestamp and a HELP line are valid.
  std::string why;
  EXPECT_TRUE(test::parseMetrics(
      "# HELP x A\n# TYPE x histogram\nx_bucket{le=\"1\"} 1\nx_bucket{le=\"+Inf\"} 2\n"
      "x_sum 3.5\nx_count 2\n# TYPE y gauge\ny{a=\"q\\\"\"} -2 1700000000\n",
      &why))
      << why;
}

TEST(AddressRanges, MatchAddressesByPrefixInBothFamilies) {
  const auto r = AddressRanges::parse("127.0.0.0/8, ::1  10.1.2.0/23,192.0.2.7,fd00::/8", nullptr);
  ASSERT_TRUE(r);
  const struct {
    const char* address;
    bool inside;
  } cases[] = {
      {"127.0.0.1", true},
      {"127.255.255.254", true},
      {"128.0.0.1", false},
      {"::1", true},
      {"::2", false},
      {"10.1.3.255", true},
      {"10.1.4.0", false},
      {"10.1.1.255", false},
      {"192.0.2.7", true},
      {"192.0.2.8", false},
      {"::ffff:127.0.0.1", true},  // IPv4 on an IPv6 socket
      {"::ffff:10.1.2.9", true},
      {"fd12:3456::1", true},
      {"fe80::1", false},
      {"", false},
      {"localhost", false},
      {"127.0.0.1/8", false},
  };
  for (const auto& c : cases) EXPECT_EQ(r->contains(c.address), c.inside) << c.address;
  // An empty list parses successfully and matches nothing, which differs from a failed parse.
  const auto none = AddressRanges::parse("", nullptr);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->contains("127.0.0.1"));
  // A prefix length of zero compares no bits and so matches the whole family; IPv4 and IPv6 each
  // need their own entry.
  const auto all = AddressRanges::parse("0.0.0.0/0 ::/0", nullptr);
  ASSERT_TRUE(all);
  EXPECT_TRUE(all->contains("203.0.113.9"));
  EXPECT_TRUE(all->contains("2001:db8::1"));
}

TEST(AddressRanges, RefusesWhatIsNoRangeNamingIt) {
  for (const char* bad : {"localhost", "127.0.0.1/33", "::1/129", "10.0.0.0/", "10.0.0.0/8x",
                          "300.1.1.1", "10.0.0.0/-1"}) {
    std::string why;
    // The bad entry follows a good one, so one wrong entry must fail the whole list instead of
    // being skipped.
    EXPECT_FALSE(AddressRanges::parse(std::string("127.0.0.1, ") + bad, &why)) << bad;
    EXPECT_NE(why.find(bad), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace velk::service
