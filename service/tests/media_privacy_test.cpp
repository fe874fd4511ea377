// Members' media on both stores: chat photos and voice notes go only to the two members of a
// conversation that names them, names that carry a member id are that member's, every member
// has an upload quota, and an address that keeps missing on the media hosts is slowed down.
#include <gtest/gtest.h>

#include <filesystem>

#include "service/auth/sign_in_tokens.h"
#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF-body";
const std::string kWav = std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + "data";

class MediaPrivacyTest : public ServiceTest {
 protected:
  MediaPrivacyTest() {
    tokensMode_ = "required";
    serverSettings_ = {{"mediaMissBurst", "1000"}};
  }

  void SetUp() override {
    ServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (long long id = 1; id <= 3; ++id) addMember(id, {{"User_Gender", id % 2 + 1}});
  }

  HttpResult upload(char host, const std::string& token, const std::string& name,
                    const std::string& body) {
    std::map<std::string, std::string> h{{"filename", name}};
    if (!token.empty()) h["Authorization"] = "Bearer " + token;
    return httpRequest(port(host), "POST", "/upload.php/", body, h);
  }
  HttpResult fetch(char host, const std::string& token, const std::string& name) {
    std::map<std::string, std::string> h;
    if (!token.empty()) h["Authorization"] = "Bearer " + token;
    return httpRequest(port(host), "GET", "/upload/" + name, "", h);
  }
  int send(const std::string& token, const std::string& value) {
    return callWithToken(token, "insertMsg", "I_U_C", value, "sealService").status;
  }
};

TEST_P(MediaPrivacyTest, ChatMediaGoOnlyToTheMembersOfTheirConversation) {
  const std::string one = signIn(1), two = signIn(2), three = signIn(3);
  const std::string photo = "1_sent2_2026_1_1_1_1_1.jpg", voice = "1_2026_1_1_1_1_1.wav",
                    unsent = "1_sent2_2026_1_1_1_1_2.jpg";
  ASSERT_EQ(upload('C', one, photo, kJpeg).status, 200);
  ASSERT_EQ(upload('B', one, voice, kWav).status, 200);
  ASSERT_EQ(upload('C', one, unsent, kJpeg).status, 200);
  ASSERT_EQ(upload('A', one, "client_1.jpg", kJpeg).status, 200);
  ASSERT_EQ(send(one, "1#2#" + photo + "#2"), 200);
  ASSERT_EQ(send(one, "1#2#" + voice + "#3"), 200);

  struct Case {
    char host;
    std::string name, who, token;
    int status;
  } cases[] = {
      {'C', photo, "the recipient", two, 200},
      {'C', photo, "the sender", one, 200},
      {'C', photo, "an outsider", three, 403},
      {'C', photo, "nobody", "", 401},
      {'C', photo, "a forged token", newTokenText(), 401},
      {'B', voice, "the recipient", two, 200},
      {'B', voice, "an outsider", three, 403},
      {'B', voice, "nobody", "", 401},
      // Not the photo host's file: the message named it as a voice note, not as a photo.
      {'C', voice, "the recipient", two, 403},
      // The uploader may fetch an upload no message names yet; nobody else.
      {'C', unsent, "the uploader", one, 200},
      {'C', unsent, "the would-be recipient", two, 403},
      // A refusal says nothing about whether a file exists.
      {'C', "2_sent2_2026_1_1_1_1_9.jpg", "an outsider", three, 403},
      // Member photos stay public.
      {'A', "client_1.jpg", "a visitor", "", 200},
      {'A', "client_1.jpg", "another member", three, 200},
  };
  for (const auto& c : cases) {
    const auto r = fetch(c.host, c.token, c.name);
    EXPECT_EQ(r.status, c.status) << c.host << " " << c.name << " by " << c.who;
    if (c.status == 200) {
      EXPECT_EQ(r.body, c.host == 'B' ? kWav : kJpeg) << c.name;
    }
  }
}

TEST_P(MediaPrivacyTest, NamesThatCarryAMemberIdAreThatMembers) {
  const std::string one = signIn(1), two = signIn(2);
  const std::string mediaDir = dataDir_ + "/media/";
  struct Case {
    char host;
    std::string name, body;
  } taken[] = {
      {'C', "2_sent_2026_1_1_1_1_1.jpg", kJpeg},
      {'C', "2_sent2_2026_1_1_1_1_1.jpg", kJpeg},
      {'B', "2_2026_1_1_1_1_1.wav", kWav},
      {'A', "2_profile.jpg", kJpeg},
      {'A', "client_2.jpg", kJpeg},
  };
  for (const auto& c : taken) {
    EXPECT_EQ(upload(c.host, one, c.name, c.body).status, 403) << c.name;
    EXPECT_FALSE(std::filesystem::exists(mediaDir + c.host + "/upload/" + c.name)) << c.name;
    // The member the name carries can still upload it.
    EXPECT_EQ(upload(c.host, two, c.name, c.body).status, 200) << c.name;
  }
  // Names without a member id are free; ids are whole numbers before the first "_".
  for (const std::string free : {"photo_1.jpg", "x2_a.jpg", "_2_a.jpg"})
    EXPECT_EQ(upload('C', one, free, kJpeg).status, 200) << free;
}

class QuotaTest : public MediaPrivacyTest {
 protected:
  QuotaTest() { serverSettings_ = {{"uploadQuotaBytes", "100"}}; }
};

TEST_P(QuotaTest, AMembersUploadsStayWithinTheQuota) {
  const std::string one = signIn(1), two = signIn(2);
  const std::string forty = kJpeg + std::string(40 - kJpeg.size(), 'x');
  EXPECT_EQ(upload('C', one, "1_a.jpg", forty).status, 200);
  EXPECT_EQ(upload('B', one, "1_b.wav", kWav + std::string(40 - kWav.size(), 'x')).status, 200);
  const auto over = upload('C', one, "1_c.jpg", forty);
  EXPECT_EQ(over.status, 413);
  EXPECT_FALSE(std::filesystem::exists(dataDir_ + "/media/C/upload/1_c.jpg"));
  // A file written again counts once, at its new size.
  EXPECT_EQ(upload('C', one, "1_a.jpg", forty + std::string(10, 'y')).status, 200);
  EXPECT_EQ(upload('C', one, "1_a.jpg", kJpeg).status, 200);
  EXPECT_EQ(upload('C', one, "1_c.jpg", forty).status, 200);
  // Every member has a quota of their own.
  EXPECT_EQ(upload('C', two, "2_a.jpg", forty).status, 200);
}

class MissThrottleTest : public MediaPrivacyTest {
 protected:
  MissThrottleTest() { serverSettings_ = {{"mediaMissBurst", "3"}, {"mediaMissesPerSecond", "1"}}; }
};

TEST_P(MissThrottleTest, AnAddressOrAMemberThatKeepsMissingIsSlowedDown) {
  const std::string one = signIn(1), three = signIn(3);
  const std::string refusals = "velk_rate_limit_refusals_total{limit=\"media_misses\"}";
  const double counted = metric(refusals), missed = metric("velk_media_misses_total");
  ASSERT_EQ(upload('A', one, "client_1.jpg", kJpeg).status, 200);
  // Found files cost nothing.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fetch('A', "", "client_1.jpg").status, 200);
  // Misses of any kind: missing, not signed in.
  EXPECT_EQ(fetch('A', "", "client_9.jpg").status, 404);
  EXPECT_EQ(fetch('B', "", "1_2026_1_1_1_1_1.wav").status, 401);
  EXPECT_EQ(fetch('C', newTokenText(), "1_sent2_2026_1_1_1_1_1.jpg").status, 401);
  for (const char host : {'A', 'B', 'C'}) {
    const auto r = fetch(host, "", "client_1.jpg");
    EXPECT_EQ(r.status, 429) << host;
    EXPECT_EQ(r.headers.at("retry-after"), "1") << host;
  }
  // A signed-in member behind the same address counts on their own; refusals count too.
  EXPECT_EQ(fetch('A', one, "client_1.jpg").status, 200);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(fetch('C', three, "1_sent2_2026_1_1_1_1_1.jpg").status, 403);
  EXPECT_EQ(fetch('A', three, "client_1.jpg").status, 429);
  EXPECT_EQ(fetch('A', one, "client_1.jpg").status, 200);
  // The web service is not slowed down, and the address gets room again with time.
  EXPECT_EQ(callWithToken(one, "getUserProfile2", "L_ID", "229,@,1", "sealService").status, 200);
  clock_->fetch_add(2);
  EXPECT_EQ(fetch('A', "", "client_1.jpg").status, 200);
  EXPECT_EQ(fetch('A', "", "client_9.jpg").status, 404);
  EXPECT_EQ(fetch('A', "", "client_9.jpg").status, 404);
  EXPECT_EQ(fetch('A', "", "client_1.jpg").status, 429);
  EXPECT_EQ(metric(refusals), counted + 5);
  EXPECT_EQ(metric("velk_media_misses_total"), missed + 8);
}

class ProxiedThrottleTest : public MediaPrivacyTest {
 protected:
  ProxiedThrottleTest() {
    serverSettings_ = {{"mediaMissBurst", "2"}, {"trustedProxies", "10.9.9.9, 127.0.0.1"}};
  }
  int fetchFor(const std::string& forwardedFor, const std::string& name) {
    return httpRequest(port('A'), "GET", "/upload/" + name, "", {{"X-Forwarded-For", forwardedFor}})
        .status;
  }
};

TEST_P(ProxiedThrottleTest, BehindATrustedProxyTheForwardedAddressCounts) {
  // The proxy's own entry is the last one; what the client put before it is not trusted.
  EXPECT_EQ(fetchFor("1.1.1.1, 203.0.113.5", "client_9.jpg"), 404);
  EXPECT_EQ(fetchFor("2.2.2.2, 203.0.113.5", "client_9.jpg"), 404);
  EXPECT_EQ(fetchFor("203.0.113.5", "client_9.jpg"), 429);
  EXPECT_EQ(fetchFor("203.0.113.6", "client_9.jpg"), 404);
}

class OptionalMediaTest : public MediaPrivacyTest {
 protected:
  OptionalMediaTest() { tokensMode_ = "optional"; }
};

TEST_P(OptionalMediaTest, TheOlderAppFetchesAndUploadsWithoutTokens) {
  const std::string photo = "1_sent2_2026_1_1_1_1_1.jpg";
  ASSERT_EQ(upload('C', "", photo, kJpeg).status, 200);
  EXPECT_EQ(fetch('C', "", photo).status, 200);
  // A token that comes along is still held to the conversation.
  EXPECT_EQ(fetch('C', signIn(3), photo).status, 403);
  EXPECT_EQ(fetch('C', newTokenText(), photo).status, 401);
}

INSTANTIATE_TEST_SUITE_P(Stores, MediaPrivacyTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);
INSTANTIATE_TEST_SUITE_P(Stores, QuotaTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);
INSTANTIATE_TEST_SUITE_P(Stores, MissThrottleTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);
INSTANTIATE_TEST_SUITE_P(Stores, ProxiedThrottleTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);
INSTANTIATE_TEST_SUITE_P(Stores, OptionalMediaTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
