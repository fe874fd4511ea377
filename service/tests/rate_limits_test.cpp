// Limits on what one address or member creates: new-device sign-ins per address, messages and
// uploads per member and per address. Each holds (429 with Retry-After, nothing stored), leaves
// the other members alone and lets the bucket fill again with time. Each refusal is counted in
// the metrics.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

// The body opens with the JPEG signature FF D8 FF E0 and goes on with filler, so it passes for a
// JPEG by its first bytes only and can't be decoded as a picture.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF-body";

class RateLimitTest : public ServiceTest {
 protected:
  // These fields have to be filled in the constructor, because SetUp reads them when it builds the
  // settings. A rate of 60 a minute gives back one place a second, which is why the tests move the
  // clock by 1 and then expect exactly one more request to pass.
  RateLimitTest() {
    tokensMode_ = "required";
    // Loopback is a trusted proxy here, so that each test client can speak for an address.
    serverSettings_ = {{"trustedProxies", "127.0.0.1"},    {"signInBurst", "3"},
                       {"signInsPerMinute", "60"},         {"messageBurst", "3"},
                       {"messagesPerMinute", "60"},        {"addressMessageBurst", "5"},
                       {"addressMessagesPerMinute", "60"}, {"uploadBurst", "2"},
                       {"uploadsPerMinute", "60"},         {"addressUploadBurst", "3"},
                       {"addressUploadsPerMinute", "60"}};
  }
  std::map<std::string, std::string> from(const std::string& address, const std::string& token) {
    std::map<std::string, std::string> h{{"X-Forwarded-For", address}};
    // A sign-in has no token yet and passes an empty one, which leaves the header out altogether.
    if (!token.empty()) h["Authorization"] = "Bearer " + token;
    return h;
  }
  HttpResult signInFrom(const std::string& address, const std::string& device) {
    return httpRequest(port('W'), "POST", "/webservice1.asmx/getLoginData2",
                       "Phone_UDIDs=" + device + "@_#_@m@_#_@p@_#_@" + seal("sealLogin"),
                       from(address, ""));
  }
  // Gives an empty string for a refusal, a body that isn't JSON, an empty list or a row without a
  // token. Parsing with exceptions off turns bad JSON into a value that is no array, so the caller
  // need only test for empty.
  std::string tokenOf(const HttpResult& r) {
    const auto rows = nlohmann::json::parse(r.body, nullptr, false);
    if (r.status != 200 || !rows.is_array() || rows.empty() || !rows[0].contains("C_Token"))
      return {};
    return rows[0]["C_Token"].get<std::string>();
  }
  // The parameter from hides the method of the same name, hence this->from in the call.
  int sendFrom(const std::string& address, const std::string& token, long long from, long long to) {
    return httpRequest(port('W'), "POST", "/webservice1.asmx/insertMsg",
                       "I_U_C=" + std::to_string(from) + "#" + std::to_string(to) + "#hello" +
                           seal("sealService"),
                       this->from(address, token))
        .status;
  }
  HttpResult uploadFrom(const std::string& address, const std::string& token,
                        const std::string& name) {
    auto h = from(address, token);
    h["filename"] = name;
    return httpRequest(port('C'), "POST", "/upload.php/", kJpeg, h);
  }
  // metric() looks a series up by its exact text, so name, label and quotes must match the
  // exposition. A misspelt limit would read as 0 instead of failing.
  static std::string refusals(const std::string& limit) {
    return "velk_rate_limit_refusals_total{limit=\"" + limit + "\"}";
  }
  long long count(const std::string& table) {
    return sql("SELECT COUNT(*) AS \"n\" FROM " + table)[0]["n"].get<long long>();
  }
};

TEST_P(RateLimitTest, NewDevicesFromOneAddressAreLimited) {
  addMember(1, {{"Phone_UDID", "known-device"}});
  const double counted = metric(refusals("new_device_sign_ins"));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(signInFrom("203.0.113.7", "flood-" + std::to_string(i)).status, 200) << i;
  // Taken after the three accepted sign-ins, so that any difference later comes from the refused
  // one.
  const long long members = count("Users_Info"), tokens = count("Sign_In_Tokens");
  const auto refused = signInFrom("203.0.113.7", "flood-3");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.headers.at("retry-after"), "1");
  EXPECT_EQ(count("Users_Info"), members);
  EXPECT_EQ(count("Sign_In_Tokens"), tokens);
  // A known member signs in from that address, a new one from another address.
  EXPECT_FALSE(tokenOf(signInFrom("203.0.113.7", "known-device")).empty());
  EXPECT_FALSE(tokenOf(signInFrom("198.51.100.2", "other-new")).empty());
  // One second frees one place: flood-4 takes it and flood-5 is refused. With flood-3 that makes
  // the two refusals counted below.
  clock_->fetch_add(1);
  EXPECT_EQ(signInFrom("203.0.113.7", "flood-4").status, 200);
  EXPECT_EQ(signInFrom("203.0.113.7", "flood-5").status, 429);
  EXPECT_EQ(metric(refusals("new_device_sign_ins")), counted + 2);
}

TEST_P(RateLimitTest, MessagesAreLimitedPerMemberAndPerAddress) {
  // Genders alternate (ids 1 to 4 get 2, 1, 2, 1), so each message below goes between members of
  // different gender.
  for (long long id = 1; id <= 4; ++id) addMember(id, {{"User_Gender", id % 2 + 1}});
  std::string token[5];
  for (long long id = 1; id <= 4; ++id)
    token[id] =
        tokenOf(signInFrom("198.51.100." + std::to_string(id), "device-" + std::to_string(id)));
  const double counted = metric(refusals("messages"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sendFrom("203.0.113.7", token[1], 1, 2), 200) << i;
  const long long stored = count("User_Messages");
  // Member 1 has used 3 of 3 and the address 3 of 5. This refusal must not use up a place of the
  // address, or member 3's second message below would fail.
  EXPECT_EQ(sendFrom("203.0.113.7", token[1], 1, 2), 429);
  EXPECT_EQ(count("User_Messages"), stored);
  // Another member behind the same address has a bucket of their own, up to the address's.
  EXPECT_EQ(sendFrom("203.0.113.7", token[3], 3, 2), 200);
  EXPECT_EQ(sendFrom("203.0.113.7", token[3], 3, 2), 200);
  // Member 3 still has one place, but the address has used 5 of 5, so here the address's limit
  // refuses.
  EXPECT_EQ(sendFrom("203.0.113.7", token[3], 3, 2), 429);
  EXPECT_EQ(sendFrom("198.51.100.4", token[4], 4, 1), 200);
  clock_->fetch_add(1);
  // The new address has four places left after this message, so the refusal that follows can only
  // come from member 1's own bucket, which regained a single place.
  EXPECT_EQ(sendFrom("203.0.113.8", token[1], 1, 2), 200);
  EXPECT_EQ(sendFrom("203.0.113.8", token[1], 1, 2), 429);
  EXPECT_EQ(metric(refusals("messages")), counted + 3);
}

TEST_P(RateLimitTest, UploadsAreLimitedPerMemberAndPerAddress) {
  for (long long id = 1; id <= 3; ++id) addMember(id);
  std::string token[4];
  for (long long id = 1; id <= 3; ++id)
    token[id] =
        tokenOf(signInFrom("198.51.100." + std::to_string(id), "device-" + std::to_string(id)));
  const double counted = metric(refusals("uploads"));
  EXPECT_EQ(uploadFrom("203.0.113.7", token[1], "1_a.jpg").status, 200);
  EXPECT_EQ(uploadFrom("203.0.113.7", token[1], "1_b.jpg").status, 200);
  const auto refused = uploadFrom("203.0.113.7", token[1], "1_c.jpg");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.headers.at("retry-after"), "1");
  EXPECT_FALSE(std::filesystem::exists(dataDir_ + "/media/C/upload/1_c.jpg"));
  // The address allows 3 and member 1 has used 2, so member 2 gets the last place and is then
  // refused with one upload of their own left.
  EXPECT_EQ(uploadFrom("203.0.113.7", token[2], "2_a.jpg").status, 200);
  EXPECT_EQ(uploadFrom("203.0.113.7", token[2], "2_b.jpg").status, 429);
  EXPECT_EQ(uploadFrom("198.51.100.3", token[3], "3_a.jpg").status, 200);
  EXPECT_EQ(metric(refusals("uploads")), counted + 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, RateLimitTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
