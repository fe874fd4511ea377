/*
 * Keeps one owner per host and file name in Media_Uploads. claimUpload() tries to add a row and
 * then has uploadedBy() read back who holds the name; mediaOfMessage() picks the file out of a
 * message value so that a caller can put it to uploadedBy().
 */
#include "service/upload_owners.h"

#include "service/text_util.h"

namespace velk::service {
namespace {

// The member whose profile photo a host A name is, if it has that form.
std::optional<long long> photoOwner(std::string_view name) {
  constexpr std::string_view kPrefix = "client_", kSuffix = ".jpg";
  // Keeps the substr() calls in range: after 7 + 4 fixed characters, "client_42.jpg" leaves "42".
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
      name.substr(name.size() - kSuffix.size()) != kSuffix)
    return std::nullopt;
  return parseId(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
}

}  // namespace

bool claimUpload(Store& store, char host, std::string_view name, long long member, long long now) {
  if (host == 'A') {
    if (const auto owner = photoOwner(name); owner && *owner != member) return false;
  }
  const std::string h(1, host), n(name);
  // A taken name keeps its first row, so when two members claim it at once one insert wins and the
  // read below decides for both.
  store.exec(
      "INSERT INTO Media_Uploads (Host, File_Name, User_ID, Uploaded) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (Host, File_Name) DO NOTHING",
      {h, n, member, now});
  return uploadedBy(store, {host, n}, member);
}

bool uploadedBy(Store& store, const MediaRef& file, long long member) {
  const auto rows =
      store.exec("SELECT User_ID AS \"id\" FROM Media_Uploads WHERE Host = ?1 AND File_Name = ?2",
                 {std::string(1, file.host), file.name});
  return !rows.empty() && rows[0]["id"].is_number_integer() &&
         rows[0]["id"].get<long long>() == member;
}

std::optional<MediaRef> mediaOfMessage(std::string_view value) {
  // "7#12#a.jpg#2" gives host C and "a.jpg"; the two leading fields are not looked at.
  const auto f = splitAll(value, "#");
  if (f.size() != 4) return std::nullopt;
  const auto kind = parseId(f[3]);
  if (!kind) return std::nullopt;
  // Kinds: 2 a photo (host C), 3 and 5 a voice note (host B, played at two pitches).
  if (*kind == 2) return MediaRef{'C', std::string(f[2])};
  if (*kind == 3 || *kind == 5) return MediaRef{'B', std::string(f[2])};
  return std::nullopt;
}

}  // namespace velk::service
