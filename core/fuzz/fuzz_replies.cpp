// libFuzzer entry: feeds arbitrary bytes through everything the app core does with a
// web-service reply or a local file: the unwrapping, the row parser and every accessor on
// every row and key, the caption table (from rows and from cache text), the member record
// filler, the one-pass JSON check, the codec, the number reader and the readers of cred.velk,
// velk.ini and br.br. Checks the promises those make on top of not crashing.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/captions.h"
#include "core/chat_log.h"
#include "core/json_scan.h"
#include "core/state.h"
#include "core/web_service.h"
#include "core/wire/local_files.h"
#include "core/wire/rows.h"
#include "core/wire/sql.h"
#include "platform/api/files.h"
#include "shared/codec.h"

namespace {

using velk::Json;

void check(bool ok) {
  if (!ok) std::abort();
}

// The keys the start-up screens read, so that rows which are not objects, or lack them, are
// asked too.
const char* const kKeys[] = {"contactUS_W", "contactUS_Ph",  "contactUs_E",     "Andriod_V",
                             "user_Count",  "Country_ID",    "Country_Symbol",  "RightToLeft",
                             "Lua_ID",      "Phrase_ID",     "Phrase_Content",  "Is_Blocked",
                             "C_User_ID",   "C_DeleteCache", "Account_Deleted", "MsgCount"};

void checkNumber(const std::optional<double>& n) {
  if (n) check(std::isfinite(*n));
}

void readValue(const Json& row, const std::string& key) {
  auto text = velk::rowText(row, key);
  check(velk::rowString(row, key) == text.value_or(""));
  checkNumber(velk::rowNumber(row, key));
  if (text) checkNumber(velk::parseNumber(*text));
}

bool isResetTable(const velk::CaptionTable& t) {
  return t.screenCount() == 1 && t.phraseCount(1) == 1 && t.has(1, 1) && t.text(1, 1).empty();
}

void readReply(std::string_view text) {
  auto rows = velk::parseRows(text);
  // The one-pass check of chat logs says yes exactly when the reader does.
  check(velk::scanJsonArray(text, nullptr) == rows.has_value());
  velk::CaptionTable fromText;
  const bool built = fromText.buildFromReply(text);
  if (!rows) {
    check(!built && isResetTable(fromText));
    return;
  }
  check(rows->is_array());
  velk::CaptionTable fromRows;
  check(fromRows.build(*rows) == built);
  check(built ? fromRows.screenCount() == fromText.screenCount() : isResetTable(fromRows));

  if (const Json* first = velk::firstRow(*rows)) check(first->is_object());
  velk::AppState state;
  for (const Json& row : *rows) {
    if (row.is_object()) {
      for (const auto& item : row.items()) readValue(row, item.key());
    }
    for (const char* key : kKeys) readValue(row, key);
    state.fillCurrentUser(row);
  }
}

void readCodec(std::string_view in) {
  const std::string encoded = velk::unClean(in);
  // What the codec promises the statements: no character that would break a quoted text or the
  // form layer survives encoding.
  check(encoded.find_first_of("'&%\"\\;`\r\n") == std::string::npos);
  check(encoded.find("\xD8\x9F") == std::string::npos);
  (void)velk::reClean(in);
  (void)velk::reClean2(in);
  (void)velk::reClean(encoded);
  const std::string trimmed = velk::trimString(in);
  check(trimmed.size() <= in.size());
  check(!velk::split(in, "@_#_@").empty());
  checkNumber(velk::parseNumber(in));
}

// One folder for the whole run, like the app's documents folder; removed at exit.
std::string folder;

velk::Files& files() {
  static const std::string dir = [] {
    char name[] = "/tmp/velk-fuzz-replies-XXXXXX";
    check(mkdtemp(name) != nullptr);
    folder = name;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return folder;
  }();
  static velk::Files f(dir, dir);
  return f;
}

void readLocalFiles(std::string_view in) {
  velk::Files& f = files();
  const std::string content(in);
  check(f.writeAtomic(velk::Folder::Documents, velk::kLanguageFile, content));
  velk::AppState state;
  const std::string before = state.languageId;
  velk::applyLanguageFile(f, state);
  check(state.languageId == before || velk::isDecimalId(state.languageId));

  check(f.writeAtomic(velk::Folder::Documents, velk::kBroadcastFile, content));
  check(velk::readLastBroadcast(f) >= 0);

  check(f.writeAtomic(velk::Folder::Documents, velk::kCredFile, content));
  check(velk::readCred(f).has_value());
  // A text that is not an id is never stored as one.
  if (!velk::isDecimalId(content)) {
    check(!velk::writeCred(f, content));
    check(f.read(velk::Folder::Documents, velk::kCredFile) == content);
  }
}

// Whatever a reply or a log file holds, appending keeps the log one readable array: rows are
// added or nothing changes.
void appendToLogs(std::string_view in) {
  velk::Files& f = files();
  f.makeDirectory(velk::Folder::Documents, velk::kMessagesFolder);
  const std::string log = "1.chat.velk";
  const std::string path = velk::chatLogPath(log);
  const std::string oneRow = R"([{"ID":"0","the_Msg":"a","Sender_ID":"1","User_ID":"2"}])";
  check(f.writeAtomic(velk::Folder::Documents, path, oneRow));
  const bool added = velk::appendToChatLog(f, log, in);
  velk::ChatLog after = velk::readChatLog(f, log);
  check(after.state == velk::ChatLog::State::Rows);
  if (!added) check(f.read(velk::Folder::Documents, path) == oneRow);
  // The old row stays first either way.
  check(!after.rows.empty() && after.rows[0].content == "a");

  // A log file holding anything at all takes a new row and then reads back as rows.
  check(f.writeAtomic(velk::Folder::Documents, path, std::string(in)));
  velk::readChatLog(f, log);
  check(velk::appendToChatLog(f, log, oneRow));
  check(velk::readChatLog(f, log).state == velk::ChatLog::State::Rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string unwrapped = velk::WebService::unwrapReply(in);
  check(unwrapped.size() <= in.size());
  readReply(in);
  readReply(unwrapped);
  readCodec(in);
  readLocalFiles(in);
  appendToLogs(unwrapped);
  return 0;
}
