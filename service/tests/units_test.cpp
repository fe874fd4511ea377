// The small parsers the service relies on for outside input.
#include <gtest/gtest.h>

#include "service/media_store.h"
#include "service/settings.h"
#include "service/store.h"
#include "service/text_util.h"

namespace velk::service {
namespace {

TEST(Settings, ReadsTheSharedIniFile) {
  const auto s = Settings::parse(
      "; comment\n[service]\r\nmainURL1 = http://127.0.0.1:18080/webservice1.asmx/\n"
      "# another\n[seals]\nsealLogin=Lg9Fs4JpT2e\nsealLogin=Zz9Fs4JpT2e\n"
      "[server]\nthreads=abc\nmaxUploadBytes=2048\n");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->get("service", "mainURL1"), "http://127.0.0.1:18080/webservice1.asmx/");
  EXPECT_EQ(s->get("seals", "sealLogin"), "Zz9Fs4JpT2e");  // the last one counts
  EXPECT_FALSE(s->get("seals", "sealService"));
  EXPECT_EQ(s->getInt("server", "threads", 4, 1, 64), 4);  // not a number: the fallback
  EXPECT_EQ(s->getInt("server", "maxUploadBytes", 1, 1, 1 << 30), 2048);
  EXPECT_EQ(s->getInt("server", "maxUploadBytes", 1, 1, 1000), 1);  // out of range
}

TEST(Settings, MalformedLinesStopTheReadWithTheLine) {
  for (const char* text : {"[seals]\nbroken line\n", "[seals]\n=novalue\n", "k=v\n[seals\n"}) {
    std::string why;
    EXPECT_FALSE(Settings::parse(text, &why)) << text;
    EXPECT_NE(why.find("line 2"), std::string::npos) << why;
  }
}

TEST(Settings, TakesHostPortAndPathFromAddresses) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    unsigned short port;
    const char* path;
  } cases[] = {
      {"http://127.0.0.1:18081/upload", true, "127.0.0.1", 18081, "/upload"},
      {"http://velk.example/webservice1.asmx/", true, "velk.example", 80, "/webservice1.asmx/"},
      {"http://h:0/anns", true, "h", 0, "/anns"},
      {"https://velk.example/upload", true, "velk.example", 443, "/upload"},
      {"ftp://h/upload", false, "", 0, ""},
      {"http://:80/x", false, "", 0, ""},
      {"http://h:99999/x", false, "", 0, ""},
      {"http://h:80x/x", false, "", 0, ""},
  };
  for (const auto& c : cases) {
    const auto ep = parseHttpUrl(c.url);
    ASSERT_EQ(ep.has_value(), c.ok) << c.url;
    if (!ep) continue;
    EXPECT_EQ(ep->host, c.host);
    EXPECT_EQ(ep->port, c.port);
    EXPECT_EQ(ep->path, c.path);
  }
}

TEST(MediaNames, OnlyPlainSafeNamesPass) {
  for (const char* good : {"client_12.jpg", "17_2026_3_9_14_5_30.wav", "a-b.c", "x"})
    EXPECT_TRUE(isSafeMediaName(good)) << good;
  const std::vector<std::string> bad = {"",
                                        ".",
                                        "..",
                                        ".x",
                                        "a..b",
                                        "a/b",
                                        "a\\b",
                                        "a b",
                                        "a%2f",
                                        "a\nb",
                                        std::string("a\0b", 3),
                                        "ä.jpg",
                                        std::string(129, 'a')};
  for (const auto& name : bad) EXPECT_FALSE(isSafeMediaName(name)) << name;
  EXPECT_EQ(sniff(std::string("\xFF\xD8\xFF", 3)), MediaKind::Jpeg);
  EXPECT_EQ(sniff("RIFF\x01\x02\x03\x04WAVE"), MediaKind::Wav);
  EXPECT_EQ(sniff("RIFF\x01\x02\x03\x04AVI "), MediaKind::Any);
}

TEST(Values, IdsPositionsAndSplitting) {
  EXPECT_EQ(parseId("0"), 0);
  EXPECT_EQ(parseId("2147483647"), 2147483647LL);
  for (const char* bad : {"", "-1", "+1", "1 ", " 1", "2147483648", "12345678901", "1e3", "0x1"})
    EXPECT_FALSE(parseId(bad)) << bad;
  EXPECT_DOUBLE_EQ(*parseDegrees("-31.9539", 90), -31.9539);
  for (const char* bad : {"", "-", ".", "1e3", "nan", "inf", "91", "1.2.3", "1,5"})
    EXPECT_FALSE(parseDegrees(bad, 90)) << bad;
  EXPECT_EQ(splitAll("a##b", "#"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(splitAll("x,@,,@,y", ",@,"), (std::vector<std::string_view>{"x", "", "y"}));
  EXPECT_EQ(localTimeText(0, 3), "1970-01-01 03:00:00");
  EXPECT_NEAR(distanceMetres(31.95, 35.91, 32.07, 36.09), 21400, 500);
}

TEST(Placeholders, NumberedMarksBecomeDollarsOutsideQuotes) {
  EXPECT_EQ(toDollarPlaceholders("SELECT ?1, '?2', \"?3\", ?10 WHERE a = '' || ?2"),
            "SELECT $1, '?2', \"?3\", $10 WHERE a = '' || $2");
  EXPECT_EQ(toDollarPlaceholders("a ? b"), "a ? b");
}

}  // namespace
}  // namespace velk::service
