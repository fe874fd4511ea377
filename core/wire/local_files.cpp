/*
 * Reads and writes the small files in the documents folder and clears the caches. Writers check an
 * id before they touch the file, while readers put up with odd content by falling back to a
 * default or keeping the state's value. What writeLanguageFile stores is what applyLanguageFile
 * later brings into AppState.
 */
#include "core/wire/local_files.h"

#include "core/state.h"
#include "core/wire/sql.h"
#include "shared/codec.h"

namespace velk {

std::int64_t readLastBroadcast(const Files& files) {
  auto line = files.readFirstLine(Folder::Documents, kBroadcastFile);
  if (!line) return 0;
  std::string digits = trimString(*line);
  // At most 18 digits: always fits, and no announcement id comes near it.
  if (!isDecimalId(digits) || digits.size() > 18) return 0;
  // std::stoll throws on text that is no number or does not fit, so the check above has to come
  // first.
  return std::stoll(digits);
}

bool writeLastBroadcast(Files& files, std::int64_t id) {
  return files.writeAtomic(Folder::Documents, kBroadcastFile, std::to_string(id));
}

// The line is handed on as it stands, without the digit check that writeCred makes.
std::optional<std::string> readCred(const Files& files) {
  return files.readFirstLine(Folder::Documents, kCredFile);
}

bool writeCred(Files& files, const std::string& userId) {
  if (!isDecimalId(userId)) return false;
  return files.writeAtomic(Folder::Documents, kCredFile, userId);
}

bool writeLanguageFile(Files& files, const std::string& langId, const std::string& symbol) {
  if (!isDecimalId(langId)) return false;
  // The symbol arrives from the service; a line break in it would add lines to the file.
  std::string line = symbol.substr(0, symbol.find_first_of(std::string("\r\n\0", 3)));
  // The length 3 above keeps the NUL in the search set. Without a break the whole symbol stays;
  // "12" with "us\nx" is stored as "12\nus".
  return files.writeAtomic(Folder::Documents, kLanguageFile, langId + "\n" + line);
}

bool applyLanguageFile(const Files& files, AppState& state) {
  auto text = files.read(Folder::Documents, kLanguageFile);
  if (!text) return false;
  auto lines = split(*text, "\n");
  // Drops the carriage return that a file with CRLF line ends leaves on each piece: "12\r" becomes
  // "12" and passes the digit check.
  auto clean = [](std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  };
  std::string lang = clean(lines[0]);
  if (isDecimalId(lang)) state.languageId = lang;
  if (lines.size() > 1) {
    std::string symbol = clean(lines[1]);
    if (!symbol.empty()) state.languageSymbol = symbol;
  }
  // True means only that the file was there, even if neither line was usable.
  return true;
}

void ensureMessagesFolder(Files& files) {
  if (!files.isDirectory(Folder::Documents, kMessagesFolder)) {
    files.makeDirectory(Folder::Documents, kMessagesFolder);
  }
}

void clearLocalCaches(Files& files, const std::string& userId) {
  const std::string ownPhoto = "client_" + userId + ".jpg";
  for (const std::string& name : files.list(Folder::Temporary)) {
    if (name != ownPhoto) files.remove(Folder::Temporary, name);
  }
  for (const char* name : {"lookup.vals1", "lookup.vals2", "lookup.vals3", kCaptionCache}) {
    files.remove(Folder::Documents, name);
  }
}

}  // namespace velk
