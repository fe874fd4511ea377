// Media hosts A, B and C over HTTP: uploads are checked by name, size and first bytes, stored
// whole, and served back by the matching host only.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {
namespace fs = std::filesystem;

using MediaTest = ServiceTest;

// 4 marker bytes and 9 of text, 13 bytes in all.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF-body";
// The explicit length 16 matters because the literal holds three NUL bytes: without it the string
// would end after "RIFF" and one more byte, and the WAVE mark would be lost.
const std::string kWav = std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + "data";

// Sends the body raw and the name in a filename header. An empty name leaves the header out, which
// is how a case asks for an upload without a name.
HttpResult upload(unsigned short port, const std::string& name, const std::string& body,
                  const std::string& type) {
  std::map<std::string, std::string> h{{"Content-Type", type}};
  if (!name.empty()) h["filename"] = name;
  return httpRequest(port, "POST", "/upload.php/", body, h);
}

// Counts regular files at any depth, dot files included, so a leftover temporary file counts as
// well. A folder that does not exist yet gives 0.
std::size_t filesUnder(const std::string& dir) {
  std::size_t n = 0;
  std::error_code ec;
  if (!fs::exists(dir)) return 0;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file()) ++n;
  return n;
}

TEST_P(MediaTest, UploadsAreStoredAndServedByTheirOwnHost) {
  struct Case {
    char host;
    std::string name, body, type;
  } cases[] = {
      {'A', "client_7.jpg", kJpeg, "image/jpeg"},
      {'B', "7_2026_3_9_14_5_30.wav", kWav, "text/plain"},  // the app's voice-note upload
      {'C', "7_sent2_2026_3_9_14_5_30.jpg", kJpeg, "image/jpeg"},
  };
  for (const auto& c : cases) {
    // The WAV case declares text/plain and still expects 200, so the declared type alone must not
    // refuse an upload.
    const auto r = upload(port(c.host), c.name, c.body, c.type);
    EXPECT_EQ(r.status, 200) << c.name << ": " << r.body;
    auto got = httpRequest(port(c.host), "GET", "/upload/" + c.name);
    EXPECT_EQ(got.status, 200) << c.name;
    EXPECT_EQ(got.body, c.body) << c.name;
    EXPECT_EQ(got.headers["x-content-type-options"], "nosniff");
    // The same name is asked of the two other hosts, which must not find it although they belong
    // to the same service.
    for (const char other : {'A', 'B', 'C'}) {
      if (other == c.host) continue;
      EXPECT_EQ(httpRequest(port(other), "GET", "/upload/" + c.name).status, 404)
          << c.name << " on " << other;
    }
  }
  EXPECT_EQ(httpRequest(port('A'), "GET", "/upload/client_7.jpg").headers["content-type"],
            "image/jpeg");
}

TEST_P(MediaTest, RefusedUploadsWriteNothing) {
  // 13 + 70000 = 70013 bytes, against the 65536 that the fixture sets as maxUploadBytes.
  const std::string big = kJpeg + std::string(70000, 'x');  // above the test limit of 64 KiB
  struct Case {
    char host;
    std::string name, body;
    int status;
  } cases[] = {
      {'A', "../client_1.jpg", kJpeg, 400},
      {'A', "..", kJpeg, 400},
      {'A', ".hidden.jpg", kJpeg, 400},
      {'A', "a/b.jpg", kJpeg, 400},
      {'A', "a\\b.jpg", kJpeg, 400},
      {'A', "%2e%2e%2fclient.jpg", kJpeg, 400},
      {'A', "client 1.jpg", kJpeg, 400},
      {'A', std::string(129, 'a') + ".jpg", kJpeg, 400},
      {'A', "", kJpeg, 400},  // no filename header
      {'A', "client_1.php", kJpeg, 400},
      {'A', "client_1.jpg", kWav, 415},  // a sound where a photo belongs
      {'A', "client_1.jpg", "<?php system($_GET['c']); ?>", 415},
      {'A', "client_1.jpg", "", 400},
      {'A', "client_1.jpg", big, 413},
      {'B', "note.wav", kJpeg, 415},
      {'B', "note.jpg", kWav, 400},
      {'B', "note.wav", "RIFF", 415},
      {'C', "photo.jpg", kWav, 415},
      {'C', "photo.jpg", std::string("\xFF\xD8", 2), 415},
  };
  // Taken before the first case, so the comparison at the end shows that no refused upload changed
  // a row in the database.
  const std::string before = snapshot();
  for (const auto& c : cases) {
    // The declared type is image/jpeg for B's cases too, so the expected statuses come from the
    // name, the size and the bytes.
    const auto r = upload(port(c.host), c.name, c.body, "image/jpeg");
    EXPECT_EQ(r.status, c.status) << c.host << " " << c.name.substr(0, 40);
    // Checked after each case, so a stray file is reported with the first name that left one. The
    // names are cut to 40 characters because one of them has 133.
    EXPECT_EQ(filesUnder(dataDir_ + "/media"), 0u) << c.name.substr(0, 40);
  }
  // The count in the loop covers only the media folder; this looks one level above it, in the data
  // folder itself.
  EXPECT_FALSE(fs::exists(dataDir_ + "/client_1.jpg"));
  EXPECT_EQ(snapshot(), before);
}

TEST_P(MediaTest, DownloadsRefuseUnsafeNamesAndServeAnnouncements) {
  // Put straight into the service's media store under A, since only the reading side of
  // announcements is tested here.
  ASSERT_TRUE(service().media().put('A', "anns", "ann_1.jpg", kJpeg));
  EXPECT_EQ(httpRequest(port('A'), "GET", "/anns/ann_1.jpg").body, kJpeg);
  EXPECT_EQ(httpRequest(port('B'), "GET", "/anns/ann_1.jpg").status, 404);
  std::ofstream(dataDir_ + "/secret.txt") << "secret";
  for (const std::string target :
       {"/upload/../../secret.txt", "/upload/..%2F..%2Fsecret.txt", "/upload/.tmp-1", "/upload/",
        "/anns/../velk.sqlite3", "/upload/%00"}) {
    const auto r = httpRequest(port('A'), "GET", target);
    EXPECT_TRUE(r.status == 400 || r.status == 404) << target << " " << r.status;
    // A refusing status is not enough: the file's text must not appear either. Two of the targets
    // contain that word themselves, so an answer that echoed the target would fail too.
    EXPECT_EQ(r.body.find("secret"), std::string::npos) << target;
  }
  EXPECT_EQ(httpRequest(port('A'), "GET", "/upload/missing.jpg").status, 404);
  EXPECT_EQ(httpRequest(port('A'), "GET", "/upload.php/").status, 405);
  EXPECT_EQ(httpRequest(port('W'), "GET", "/webservice1.asmx/GeneralSQL").status, 405);
}

TEST_P(MediaTest, ConnectionsStayOpenForSeveralRequests) {
  // Two requests written at once on one connection are both answered in order.
  const std::string two =
      "GET /upload/none1.jpg HTTP/1.1\r\nHost: x\r\n\r\nGET /upload/none2.jpg HTTP/1.1\r\nHost: "
      "x\r\nConnection: close\r\n\r\n";
  const auto r = rawExchange(port('A'), two);
  // Position 0 means the reply opens with a 404. The next search starts at 5, inside that first
  // status line, so it can only match a second answer.
  EXPECT_EQ(r.find("HTTP/1.1 404"), 0u);
  EXPECT_NE(r.find("HTTP/1.1 404", 5), std::string::npos);
}

TEST_P(MediaTest, UnfinishedWritesOfAKilledServiceAreClearedAndNeverCollide) {
  // What a service killed during uploads leaves behind: the temporary names it used, with
  // this process's id (a restarted service in a container has the same one).
  const std::string dir = dataDir_ + "/media/A/upload";
  // The service from SetUp is already running, so the folder and the leftovers are made by hand
  // beside it.
  fs::create_directories(dir);
  // Age is what tells the two kinds apart here: the leftovers are set back an hour, while
  // .tmp-busy keeps its fresh time.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (int n = 0; n < 50; ++n) {
    const std::string leftover =
        dir + "/.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    std::ofstream(leftover) << "part";
    fs::last_write_time(leftover, old);
  }
  // A write under way in another service sharing the folder is recent: it stays.
  std::ofstream(dir + "/.tmp-busy") << "part";
  // Shares the data folder with the first service. The folder is listed right after the start,
  // before any upload, so the clearing has to be done by then.
  auto restarted = startAnotherService();
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{".tmp-busy"});
  // 60 uploads against 50 leftovers: numbering that began again at 0 would run through each of the
  // old names and beyond them.
  for (int n = 0; n < 60; ++n) {
    const std::string name = "client_" + std::to_string(n) + ".jpg";
    EXPECT_EQ(upload(restarted->port('A'), name, kJpeg, "image/jpeg").status, 200) << name;
  }
  EXPECT_EQ(filesUnder(dir), 61u);  // the uploads and the busy write, no temporary of ours
}

// SQLite alone, so these tests never need a PostgreSQL server.
INSTANTIATE_TEST_SUITE_P(Stores, MediaTest, ::testing::Values(StoreKind::Sqlite), storeName);

}  // namespace
}  // namespace velk::service::test
