// The small local files: bad contents, atomic replacement and the cache clearing.
#include "core/wire/local_files.h"
#include "core/testkit/core_testkit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/state.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Checks the small files in the documents folder and the clearing of cached ones. Tests write raw
// contents or call a writer, then compare both what the reader returns and the bytes on disk.
// Readers fall back to a default on bad content and leave the file alone, while writers refuse a
// bad id before changing anything. The clearing tests compare whole folder listings, so a file
// lost or left by mistake shows up.
class LocalFiles : public ::testing::Test {
 protected:
  testing::TempAppFolders folders;
  Files* files = &folders.files;
};

TEST_F(LocalFiles, LastBroadcastReadsOnlyAWholeNumber) {
  struct Case {
    std::optional<std::string> content;
    std::int64_t expected;
  };
  // Only the first line counts, and white space around the number is dropped. The rest must be
  // digits alone: a sign, a decimal point or trailing letters give 0, and so does the twenty-digit
  // number, which exceeds the 64-bit range.
  const std::vector<Case> cases = {{std::nullopt, 0}, {"17", 17}, {"17\nrest", 17},
                                   {" 17 \r\n", 17},  {"", 0},    {"abc", 0},
                                   {"-5", 0},         {"1.5", 0}, {"99999999999999999999", 0},
                                   {"12abc", 0}};
  for (const auto& c : cases) {
    // Removes the previous case's file, so the case without content really reads a missing one.
    files->remove(Folder::Documents, kBroadcastFile);
    if (c.content) files->writeAtomic(Folder::Documents, kBroadcastFile, *c.content);
    EXPECT_EQ(readLastBroadcast(*files), c.expected) << c.content.value_or("<none>");
  }
  // A bad file is left as it was.
  EXPECT_EQ(*files->read(Folder::Documents, kBroadcastFile), "12abc");
}

TEST_F(LocalFiles, LastBroadcastRoundTrip) {
  ASSERT_TRUE(writeLastBroadcast(*files, 1234));
  EXPECT_EQ(*files->read(Folder::Documents, kBroadcastFile), "1234");
  EXPECT_EQ(readLastBroadcast(*files), 1234);
}

TEST_F(LocalFiles, CredReadsFirstLine) {
  EXPECT_FALSE(readCred(*files));
  files->writeAtomic(Folder::Documents, kCredFile, "");
  // An empty file gives an empty id, which differs from the empty optional for a missing file.
  EXPECT_EQ(*readCred(*files), "");
  ASSERT_TRUE(writeCred(*files, "42"));
  EXPECT_EQ(*files->read(Folder::Documents, kCredFile), "42");
  EXPECT_EQ(*readCred(*files), "42");
}

TEST_F(LocalFiles, LanguageFileIsWrittenWithoutFinalLineEnd) {
  ASSERT_TRUE(writeLanguageFile(*files, "229", "GB"));
  EXPECT_EQ(*files->read(Folder::Documents, kLanguageFile), "229\nGB");
  // No stray temporary files beside it.
  EXPECT_EQ(files->list(Folder::Documents), std::vector<std::string>{"velk.ini"});
}

TEST_F(LocalFiles, OnlyDigitIdsAndOneLineSymbolsAreWritten) {
  ASSERT_TRUE(writeCred(*files, "42"));
  ASSERT_TRUE(writeLanguageFile(*files, "229", "GB"));
  // Ids must be one or more digits, so a minus sign or a line break is enough for a refusal.
  for (const char* bad : {"", "42 or 1=1", "-7", "4\n2"}) {
    EXPECT_FALSE(writeCred(*files, bad)) << bad;
    EXPECT_FALSE(writeLanguageFile(*files, bad, "GB")) << bad;
  }
  // The values written first are still there, so a refused write does not truncate the file.
  EXPECT_EQ(*files->read(Folder::Documents, kCredFile), "42");
  EXPECT_EQ(*files->read(Folder::Documents, kLanguageFile), "229\nGB");
  // A symbol from the service is cut at its first line break, so the file keeps two lines.
  for (const std::string& symbol :
       std::vector<std::string>{"gb\nzz", "gb\r\n", std::string("gb\0x", 4)}) {
    // The third symbol is built with length 4 to carry its NUL byte and is cut there as well, so
    // all three leave "gb".
    ASSERT_TRUE(writeLanguageFile(*files, "7", symbol));
    EXPECT_EQ(*files->read(Folder::Documents, kLanguageFile), "7\ngb");
  }
}

TEST_F(LocalFiles, LanguageFileApplyKeepsStartValuesForMissingOrBadLines) {
  struct Case {
    std::string content;
    std::string languageId, symbol;
  };
  const std::vector<Case> cases = {
      {"229\nGB", "229", "GB"},    {"229\r\nGB\r\n", "229", "GB"},
      {"229", "229", "jj"},        {"229\n", "229", "jj"},
      {"", "241", "jj"},           {"abc\nGB", "241", "GB"},
      {"1 or 1=1\nX", "241", "X"},
  };
  for (const auto& c : cases) {
    files->writeAtomic(Folder::Documents, kLanguageFile, c.content);
    AppState s;
    EXPECT_TRUE(applyLanguageFile(*files, s));
    EXPECT_EQ(s.languageId, c.languageId) << c.content;
    EXPECT_EQ(s.languageSymbol, c.symbol) << c.content;
  }
  files->remove(Folder::Documents, kLanguageFile);
  AppState s;
  EXPECT_FALSE(applyLanguageFile(*files, s));
}

TEST_F(LocalFiles, MkDirChkCreatesOnceAndKeepsContent) {
  ensureMessagesFolder(*files);
  ASSERT_TRUE(files->isDirectory(Folder::Documents, kMessagesFolder));
  files->writeAtomic(Folder::Documents, "messages/5.chat.velk", "log");
  ensureMessagesFolder(*files);
  EXPECT_EQ(*files->read(Folder::Documents, "messages/5.chat.velk"), "log");
}

TEST_F(LocalFiles, ClearLocalCachesSparesOwnPhotoAndKeptFiles) {
  for (const char* name : {"client_42.jpg", "client_7.jpg", "voice1.wav", "ann.png"}) {
    files->writeAtomic(Folder::Temporary, name, "x");
  }
  for (const char* name : {"lookup.vals1", "lookup.vals2", "lookup.vals3", "langs.lang",
                           "cred.velk", "velk.ini", "br.br"}) {
    files->writeAtomic(Folder::Documents, name, "x");
  }
  ensureMessagesFolder(*files);
  files->writeAtomic(Folder::Documents, "messages/7.chat.velk", "x");
  clearLocalCaches(*files, "42");
  EXPECT_EQ(files->list(Folder::Temporary), std::vector<std::string>{"client_42.jpg"});
  EXPECT_EQ(files->list(Folder::Documents),
            (std::vector<std::string>{"br.br", "cred.velk", "velk.ini"}));
  EXPECT_TRUE(files->exists(Folder::Documents, "messages/7.chat.velk"));
}

TEST_F(LocalFiles, ClearLocalCachesWithoutMemberDeletesEveryPhoto) {
  files->writeAtomic(Folder::Temporary, "client_.jpg", "x");
  files->writeAtomic(Folder::Temporary, "client_42.jpg", "x");
  // Names are compared whole: "client_42.jpg" also starts with "client_" and is still deleted.
  clearLocalCaches(*files, "");
  // "client_.jpg" is the own photo's name for an empty id; it is the only one spared.
  EXPECT_EQ(files->list(Folder::Temporary), std::vector<std::string>{"client_.jpg"});
}

}  // namespace
}  // namespace velk
