// The contact screen's links: only the schemes they need, numbers and texts percent-encoded.
#include "screens/settings/contact_links.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(ContactLinks, PercentEncodingKeepsOnlyUnreservedBytes) {
  EXPECT_EQ(percentEncode("Az09-._~"), "Az09-._~");
  // Each reserved byte becomes "%" and two upper-case hex digits: "+" is 0x2B, hence "%2B". A
  // space becomes "%20", not "+".
  EXPECT_EQ(percentEncode("+972 50/1?x=1&y#"), "%2B972%2050%2F1%3Fx%3D1%26y%23");
  EXPECT_EQ(percentEncode("\xD9\x81"), "%D9%81");  // Arabic letter, byte by byte
  EXPECT_EQ(percentEncode(""), "");
}

// A link of nullopt means that the address must be refused.
struct WebCase {
  const char* address;
  std::optional<std::string> link;
};

TEST(ContactLinks, WebAddressOpensOnlyAsHttps) {
  const WebCase cases[] = {
      {"https://velk.app/help", "https://velk.app/help"},
      {"HTTPS://velk.app", "HTTPS://velk.app"},
      {"velk.app/help", "https://velk.app/help"},  // no scheme: meant as a web page
      {"http://velk.app", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"intent://x#Intent;end", std::nullopt},
      {"//velk.app", std::nullopt},
      {"https://", std::nullopt},
      {"https://velk.app/a b", std::nullopt},
      {"https://velk.app\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(supportWebLink(c.address), c.link) << c.address;
}

// Looser than percentEncode, since "+", "&" and "=" stay. A "%" is itself encoded, so "50 %41"
// keeps its literal text. Dots are encoded only when they are the whole segment, as "a..b" shows.
TEST(ContactLinks, PathSegmentsEncodeOnlyWhatAPathMayNotHold) {
  struct Case {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"+962790000001", "+962790000001"},  // the messenger needs the "+" as it is
      {"Az09-._~!$&'()*+,;=:@", "Az09-._~!$&'()*+,;=:@"},
      {"1/2?x#y", "1%2F2%3Fx%23y"},
      {"50 %41", "50%20%2541"},
      {"\xD9\x81", "%D9%81"},
      {"..", "%2E%2E"},
      {".", "%2E"},
      {"a..b", "a..b"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(encodePathSegment(c.text), c.encoded) << c.text;
}

// The base gives the same link with and without its final slash. In the hostile number "/" becomes
// "%2F" and "?" becomes "%3F", so the one real query is the "?text=Hi" added at the end.
TEST(ContactLinks, WhatsAppChatPutsTheEncodedNumberInThePath) {
  EXPECT_EQ(whatsAppChatLink("https://wa.me/", "+972500000001"),
            "https://wa.me/+972500000001?text=Hi");
  EXPECT_EQ(whatsAppChatLink("https://wa.me", "+972500000001"),
            "https://wa.me/+972500000001?text=Hi");
  // A number cannot reach another path or add to the query.
  EXPECT_EQ(whatsAppChatLink("https://wa.me/", "1/../x?text=spam#"),
            "https://wa.me/1%2F..%2Fx%3Ftext=spam%23?text=Hi");
  EXPECT_EQ(whatsAppChatLink("https://wa.me/", ".."), "https://wa.me/%2E%2E?text=Hi");
  // Refused for the empty number although the base is good; the next two rows have a number but a
  // bad base.
  EXPECT_EQ(whatsAppChatLink("https://wa.me/", ""), std::nullopt);
  EXPECT_EQ(whatsAppChatLink("http://wa.me/", "1"), std::nullopt);
  EXPECT_EQ(whatsAppChatLink("", "1"), std::nullopt);
}

TEST(ContactLinks, WhatsAppShareAppendsTheEncodedText) {
  // An empty text is accepted, unlike an empty number in the chat link.
  EXPECT_EQ(whatsAppShareLink("https://wa.me/", ""), "https://wa.me/?text=");
  EXPECT_EQ(whatsAppShareLink("https://wa.me/", "Get Velk & more"),
            "https://wa.me/?text=Get%20Velk%20%26%20more");
  EXPECT_EQ(whatsAppShareLink("whatsapp://send", "x"), std::nullopt);
}

TEST(ContactLinks, MailAddressIsOnePlainAddress) {
  for (const char* good : {"help@velk.app", "a.b+c@mail.velk.app", "\xD9\x81@velk.app"}) {
    EXPECT_TRUE(isPlainMailAddress(good)) << good;
  }
  for (const char* bad :
       {"", "help", "@velk.app", "help@", "a@b@c", "help@velk.app?cc=x@y.z", "a@b.c&body=x",
        "a@b.c,d@e.f", "a b@c.d", "a@b.c\n", "a@.b", "a@b.", "<a@b.c>", "a@b/c"}) {
    EXPECT_FALSE(isPlainMailAddress(bad)) << bad;
  }
}

}  // namespace
}  // namespace velk
