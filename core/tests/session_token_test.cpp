// The sign-in token on the device: its file, and the header it adds to every web-service
// request (the fifth), upload and download.
#include "core/session_token.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "core/testkit/core_testkit.h"
#include "core/web_service.h"

namespace velk {
namespace {

using velk::testing::shippedSettings;

// Runs the token store and the web client on the simulated platform and checks what reaches the
// file and the request headers. A token is read from its file when a SessionToken is built,
// replaced only by a text that store() accepts, and removed from memory and disk by drop(). The
// fixture sends one request of each of five kinds, and the tests then inspect what the simulated
// HTTP side recorded. Those checks come after the clock has been advanced.
const std::string kToken = "dG9rZW4tb2YtdGhlLW1lbWJlci0xMjM0NTY3ODkwYWI";

TEST(SessionToken, StoredAtomicallyReadAtStartAndDropped) {
  SimPlatform sim;
  {
    SessionToken token(sim.files);
    EXPECT_EQ(token.value(), "");
    EXPECT_TRUE(token.store(kToken));
    EXPECT_EQ(sim.files.read(Folder::Documents, kTokenFile), kToken);
  }
  // The first object is gone by now, so a value found here can only have come from the file, as
  // after a restart.
  SessionToken again(sim.files);
  EXPECT_EQ(again.value(), kToken);
  again.drop();
  EXPECT_EQ(again.value(), "");
  EXPECT_FALSE(sim.files.exists(Folder::Documents, kTokenFile));
  EXPECT_EQ(SessionToken(sim.files).value(), "");
}

TEST(SessionToken, TextsThatCannotBeATokenAreIgnored) {
  SimPlatform sim;
  SessionToken token(sim.files);
  // A good token goes in first, so the loop can show that a refused text leaves the earlier one in
  // place.
  ASSERT_TRUE(token.store(kToken));
  // A reply without the key, a header break, quotes, spaces, a short or an endless text.
  for (const std::string& bad :
       {std::string(), std::string("short"), kToken + "\r\nX-Evil: 1", "\"" + kToken + "\"",
        kToken.substr(0, 20) + " " + kToken.substr(20), std::string(129, 'a')}) {
    // The 129 letters contain no bad character, so that text is refused for its length alone.
    EXPECT_FALSE(token.store(bad)) << bad;
    EXPECT_EQ(token.value(), kToken);
  }
  // A corrupt file counts as no token and is left for the next sign-in to replace.
  sim.files.writeAtomic(Folder::Documents, kTokenFile, "not a token\n\x01");
  EXPECT_EQ(SessionToken(sim.files).value(), "");
  EXPECT_TRUE(sim.files.exists(Folder::Documents, kTokenFile));
}

class TokenHeaderTest : public ::testing::Test {
 protected:
  // web is built from the members before it, so sim, settings and state must stay declared ahead
  // of it. They are then also destroyed after it.
  TokenHeaderTest()
      : settings(shippedSettings()), web(sim.clock, sim.http, sim.files, settings, state) {}

  // Sends one request of every kind.
  void sendEveryKind() {
    const Sender from{owner.watch(), ""};
    web.select(from, "select 1", Seal::SelectUser, [](const Json&) {});
    web.updateOnce(from, "update", Seal::Update2, [](bool) {});
    web.send(Method::favUnFav, "4#9#1");
    sim.files.writeAtomic(Folder::Temporary, "client_4.jpg", "\xFF\xD8\xFF");
    web.upload(from, UploadScript::memberPhotos, "client_4.jpg", "image/jpeg",
               [](UploadPhase, bool) {});
    web.download(from, MediaBase::memberPhotos, "client_9.jpg", [](bool) {});
    sim.clock.advance(100);
  }
  static std::optional<std::string> authorization(const SimRequest& r) {
    for (const auto& [name, value] : r.headers)
      if (name == "Authorization") return value;
    return std::nullopt;
  }

  SimPlatform sim;
  Settings settings;
  AppState state;
  WebService web;
  Lifetime owner;
};

TEST_F(TokenHeaderTest, EveryPostUploadAndDownloadCarriesTheToken) {
  ASSERT_TRUE(web.token().store(kToken));
  sendEveryKind();
  ASSERT_EQ(sim.http.requests().size(), 5u);
  for (const auto& r : sim.http.requests()) {
    EXPECT_EQ(authorization(r), "Bearer " + kToken) << r.url;
    if (r.kind == SimRequest::Kind::Download) {
      EXPECT_EQ(r.headers.size(), 1u) << r.url;
    }
    if (r.kind == SimRequest::Kind::Post) {
      EXPECT_EQ(r.headers.size(), 5u) << r.url;
    }
  }
  EXPECT_EQ(sim.http.requests()[3].headers,
            (HttpHeaders{{"filename", "client_4.jpg"}, {"Authorization", "Bearer " + kToken}}));
  // The chat media hosts serve a conversation's files to its members only, by this header.
  for (const auto base : {MediaBase::voiceNotes, MediaBase::chatPhotos}) {
    web.download({owner.watch(), ""}, base, "17_sent2_2026_3_9_14_5_30.jpg", [](bool) {});
    ASSERT_EQ(sim.http.lastRequest()->kind, SimRequest::Kind::Download);
    EXPECT_EQ(authorization(*sim.http.lastRequest()), "Bearer " + kToken);
  }
}

TEST_F(TokenHeaderTest, WithoutATokenRequestsAreAsBefore) {
  sendEveryKind();
  ASSERT_EQ(sim.http.requests().size(), 5u);
  for (const auto& r : sim.http.requests()) EXPECT_FALSE(authorization(r)) << r.url;
  EXPECT_EQ(sim.http.requests()[0].headers, WebService::headers());
}

TEST_F(TokenHeaderTest, EndingTheSessionTellsTheServiceWithTheTokenAndDropsIt) {
  web.endSession("17");
  sim.clock.advance(100);
  EXPECT_TRUE(sim.http.requests().empty());  // nothing to revoke

  ASSERT_TRUE(web.token().store(kToken));
  web.endSession("17");
  sim.clock.advance(100);
  ASSERT_EQ(sim.http.requests().size(), 1u);
  const auto& r = sim.http.requests()[0];
  EXPECT_EQ(r.url, "http://127.0.0.1:18080/webservice1.asmx/signOut");
  EXPECT_EQ(r.body, "U1=17" + web.seals().sealLogin());
  // The store is empty by now, yet the request carries the token, so it has to be taken for the
  // header before the drop.
  EXPECT_EQ(authorization(r), "Bearer " + kToken);
  EXPECT_EQ(web.token().value(), "");
  EXPECT_FALSE(sim.files.exists(Folder::Documents, kTokenFile));
}

}  // namespace
}  // namespace velk
