// The small parsers the service relies on for outside input.
#include <gtest/gtest.h>

#include "service/auth/acting_member.h"
#include "service/auth/sign_in_tokens.h"
#include "service/auth/token_gate.h"
#include "service/media/media_store.h"
#include "service/settings.h"
#include "service/store/store.h"
#include "service/text_util.h"

namespace velk::service {
namespace {

// The text mixes what the parser has to tolerate: both comment signs, a CRLF line end after
// [service], and spaces around one of the equals signs.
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
  // The value 2048 is a fine number but lies above the maximum of 1000. The result is the fallback
  // 1, not the value cut down to the limit.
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
  // A missing port becomes 80 for http and 443 for https, and an explicit port 0 is accepted.
  // 99999 does not fit a 16-bit port, and "80x" fails because the whole port text has to be
  // digits.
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
    // Fatal on a mismatch, so past the next line ep is known to hold a value and may be
    // dereferenced.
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
  // The name with the zero byte needs its explicit length, since a plain literal would end at that
  // byte and become the good name "a". The last entry is refused for its length of 129 alone, as
  // its letters are all allowed.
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
  // Four arbitrary bytes stand between RIFF and WAVE, so the check must skip them rather than
  // compare them.
  EXPECT_EQ(sniff("RIFF\x01\x02\x03\x04WAVE"), MediaKind::Wav);
  EXPECT_EQ(sniff("RIFF\x01\x02\x03\x04AVI "), MediaKind::Any);
}

TEST(Values, IdsPositionsAndSplitting) {
  // Zero is a valid id, so callers have to test whether a value is present and not whether it is
  // nonzero.
  EXPECT_EQ(parseId("0"), 0);
  EXPECT_EQ(parseId("2147483647"), 2147483647LL);
  // 2147483648 is one above the largest accepted id, and 12345678901 is already too long with its
  // 11 digits.
  for (const char* bad : {"", "-1", "+1", "1 ", " 1", "2147483648", "12345678901", "1e3", "0x1"})
    EXPECT_FALSE(parseId(bad)) << bad;
  EXPECT_DOUBLE_EQ(*parseDegrees("-31.9539", 90), -31.9539);
  for (const char* bad : {"", "-", ".", "1e3", "nan", "inf", "91", "1.2.3", "1,5"})
    EXPECT_FALSE(parseDegrees(bad, 90)) << bad;
  EXPECT_EQ(splitAll("a##b", "#"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(splitAll("x,@,,@,y", ",@,"), (std::vector<std::string_view>{"x", "", "y"}));
  EXPECT_EQ(localTimeText(0, 3), "1970-01-01 03:00:00");
  // The exact result is near 21590 m: about 13340 m north and 16970 m east. The tolerance of 500 m
  // leaves room for the rounded expectation.
  EXPECT_NEAR(distanceMetres(31.95, 35.91, 32.07, 36.09), 21400, 500);
}

TEST(Placeholders, NumberedMarksBecomeDollarsOutsideQuotes) {
  // The numbers are kept, so ?10 becomes $10, and marks inside single or double quotes stay as
  // they are. The empty '' checks that a string closed at once does not hide the ?2 behind it.
  EXPECT_EQ(toDollarPlaceholders("SELECT ?1, '?2', \"?3\", ?10 WHERE a = '' || ?2"),
            "SELECT $1, '?2', \"?3\", $10 WHERE a = '' || $2");
  // A mark without a number is not a placeholder of this form and passes through unchanged.
  EXPECT_EQ(toDollarPlaceholders("a ? b"), "a ? b");
}

TEST(ActingMember, EveryShapeHasARuleAndNamedShapesNeedTheirMember) {
  // Walks the service's own list of shapes, so a shape added there without an acting-member rule
  // fails here by name.
  for (const auto channel : {sql::Channel::Select, sql::Channel::Update1, sql::Channel::Update2}) {
    for (const auto& shape : sql::shapeNames(channel)) {
      sql::Match m;
      m.shape = shape;
      m.member = 7;
      const auto acting = actingMemberOfStatement(m);
      ASSERT_TRUE(acting) << shape << " has no acting-member rule";
      if (acting->kind == ActingMember::Named) {
        EXPECT_EQ(acting->member, 7) << shape;
        m.member = -1;  // a named shape whose id did not bind is refused
        EXPECT_FALSE(actingMemberOfStatement(m)) << shape;
      }
    }
  }
}

TEST(ActingMember, NamedMethodsNameTheirActingMember) {
  // An empty kind means that the value is refused, which is not the same as Visitor, where nobody
  // acts and the request may go on. "4 OR 1=1" and "12#13" begin with a good id and are still
  // refused, because the whole part must be a number.
  struct Case {
    const char *method, *value;
    std::optional<ActingMember::Kind> kind;
    long long member;
  } cases[] = {
      {"insertMsg", "4#9#Hi", ActingMember::Named, 4},
      {"insertMsg", "4#9#a.jpg#2", ActingMember::Named, 4},
      {"insertMsg", "4 OR 1=1#9#Hi", std::nullopt, 0},
      {"favUnFav", "5#9#1", ActingMember::Named, 5},
      {"blockUserByUser", "6#9", ActingMember::Named, 6},
      {"getUserProfile", "229,@,9,@,3", ActingMember::Named, 3},
      {"getUserProfile", "229,@,9,@,", ActingMember::Visitor, 0},
      {"getUserProfile2", "229,@,8", ActingMember::Named, 8},
      {"generalUpdate3", "2@_#_@push", ActingMember::Named, 2},
      {"GeneralSQLSearch", "all", ActingMember::Visitor, 0},
      {"GeneralSQLSearch", "false,@,false,@,,@,,@,,@,,@,,@,40,@,229,@,11,@,,@,,@,false",
       ActingMember::Named, 11},
      {"GeneralSQLSearch", "false,@,false", std::nullopt, 0},
      {"reportUserSpam", "9", ActingMember::Implied, 0},
      {"signOut", "12", ActingMember::Named, 12},
      {"signOut", "12#13", std::nullopt, 0},
      {"getLoginData2", "d@_#_@m@_#_@p@_#_@1", ActingMember::Visitor, 0},
      {"getLookupVals", "229", ActingMember::Visitor, 0},
      {"noSuchMethod", "1", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto acting = actingMemberOfMethod(c.method, c.value);
    ASSERT_EQ(acting.has_value(), c.kind.has_value()) << c.method << " " << c.value;
    // For a refused value c.kind is empty as well, so the lines below must not dereference it.
    if (!acting) continue;
    EXPECT_EQ(acting->kind, *c.kind) << c.method << " " << c.value;
    EXPECT_EQ(acting->member, c.member) << c.method << " " << c.value;
  }
}

TEST(SignInTokens, TokensAreRandomUrlSafeAndStoredAsSha256) {
  const auto a = newTokenText(), b = newTokenText();
  EXPECT_NE(a, b);
  EXPECT_TRUE(wellFormedToken(a));
  // One case per rule: empty, one character short, one too long, and twice the right length with a
  // character outside the URL-safe alphabet.
  for (const std::string& bad :
       {std::string(), a.substr(1), a + "A", a.substr(1) + "+", a.substr(1) + "="})
    EXPECT_FALSE(wellFormedToken(bad)) << bad;
  // The published SHA-256 test vectors.
  EXPECT_EQ(tokenDigest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(tokenDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Three outcomes are kept apart: no header gives an empty text, a Bearer header gives its token,
// and anything else gives no value. The scheme matches in any case, and extra spaces around the
// token are dropped.
TEST(TokenGate, BearerHeaderForms) {
  EXPECT_EQ(bearerToken(""), std::string_view{});
  EXPECT_EQ(bearerToken("Bearer abc"), "abc");
  EXPECT_EQ(bearerToken("bearer  abc "), "abc");
  EXPECT_FALSE(bearerToken("Bearer "));
  EXPECT_FALSE(bearerToken("Basic abc"));
  EXPECT_FALSE(bearerToken("abc"));
}

}  // namespace
}  // namespace velk::service
