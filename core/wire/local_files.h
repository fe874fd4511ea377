#pragma once
// The app's small local files in the documents folder and the cache clearing. Every file is
// written atomically (temporary file, then rename), so a crash leaves the old or the new
// content, never half a file.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/api/files.h"

namespace velk {

struct AppState;

inline constexpr const char* kCredFile = "cred.velk";
inline constexpr const char* kLanguageFile = "velk.ini";
inline constexpr const char* kBroadcastFile = "br.br";
inline constexpr const char* kCaptionCache = "langs.lang";
inline constexpr const char* kMessagesFolder = "messages";

// The id of the last announcement shown: the first line of br.br as a whole non-negative
// decimal number. A missing file, or a first line that is not such a number, gives 0 (the
// file itself is left alone; the announcements rewrite it).
std::int64_t readLastBroadcast(const Files& files);
bool writeLastBroadcast(Files& files, std::int64_t id);

// The member id stored on the device: nullopt without cred.velk, "" for a file without a
// first line.
std::optional<std::string> readCred(const Files& files);
// Only a run of decimal digits is written; any other id leaves the file as it was (false).
bool writeCred(Files& files, const std::string& userId);

// The language file: the language id, a line feed, the flag symbol, no final line end. The
// symbol is cut at its first line break or NUL, so the file always holds two lines; a language
// id that is not decimal digits leaves the file as it was (false).
bool writeLanguageFile(Files& files, const std::string& langId, const std::string& symbol);

// Applies an existing velk.ini to the state: languageId from the first line when it is a run of
// decimal digits (otherwise languageId keeps its value, since it goes into statements unquoted),
// languageSymbol from the second line when there is a non-empty one (otherwise it keeps its
// value). Returns false, changing nothing, when the file does not exist.
bool applyLanguageFile(const Files& files, AppState& state);

// Makes sure the folder "messages" exists in the documents folder; leaves an existing one and
// its content untouched.
void ensureMessagesFolder(Files& files);

// Deletes every file of the temporary folder except the member's own photo
// client_<userId>.jpg, and lookup.vals1..3 and langs.lang from the documents folder. Files that
// cannot be deleted or are missing are skipped. cred.velk, velk.ini, br.br and the chat logs stay.
void clearLocalCaches(Files& files, const std::string& userId);

}  // namespace velk
