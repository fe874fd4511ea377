/*
 * Settles which member may write or send a media file. A name that carries a member id is decided
 * from the name alone; any other name belongs to whoever holds its Media_Uploads row. claimUpload
 * applies both rules and the quota before it records the upload, and uploadedBy later reads the
 * same rows.
 */
#include "service/auth/upload_owners.h"

#include "service/members/member_state.h"
#include "service/text_util.h"

namespace velk::service {
namespace {

// The member whose profile photo a host A name is, if it has that form.
std::optional<long long> photoOwner(std::string_view name) {
  constexpr std::string_view kPrefix = "client_", kSuffix = ".jpg";
  // The strict size test leaves at least one character for the id and keeps prefix and suffix from
  // overlapping: "client_42.jpg" passes "42" to parseId.
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
      name.substr(name.size() - kSuffix.size()) != kSuffix)
    return std::nullopt;
  return parseId(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
}

}  // namespace

std::optional<long long> ownerByName(char host, std::string_view name) {
  if (host == 'A')
    if (const auto owner = photoOwner(name)) return owner;
  // Only the text before the first underscore counts: "42_sent2_x.jpg" passes "42" to parseId,
  // while a name starting with an underscore has no owner.
  const auto cut = name.find('_');
  if (cut == std::string_view::npos || cut == 0) return std::nullopt;
  return parseId(name.substr(0, cut));
}

Claim claimUpload(Store& store, char host, std::string_view name, long long member, long long now,
                  long long bytes, long long quotaBytes) {
  // Needs no store access, so a name reserved for another member is refused before a transaction
  // is opened.
  if (const auto owner = ownerByName(host, name); owner && *owner != member) return Claim::NotYours;
  const std::string h(1, host), n(name);
  Claim result = Claim::Claimed;
  inTransaction(store, [&] {
    const auto rows = store.exec(
        "SELECT User_ID AS \"id\" FROM Media_Uploads WHERE Host = ?1 AND File_Name = ?2", {h, n});
    if (!rows.empty() && rows[0]["id"] != member) {
      result = Claim::NotYours;
      return;
    }
    // The file being claimed is left out of the sum, so a replacement is not counted twice. With a
    // quota of 100, other files of 60 and an old version of 30, a new version of 40 gives 60 + 40
    // = 100 and still fits.
    const auto others = store.exec(
        "SELECT COALESCE(SUM(Bytes), 0) AS \"n\" FROM Media_Uploads WHERE User_ID = ?1 AND NOT "
        "(Host = ?2 AND File_Name = ?3)",
        {member, h, n});
    const auto& used = others[0]["n"];
    const long long stored = used.is_number() ? used.get<long long>() : 0;
    if (stored + bytes > quotaBytes) {
      result = Claim::OverQuota;
      return;
    }
    // Set inside the lambda as well, so the outcome would come from the last run if the lambda ran
    // more than once.
    result = Claim::Claimed;
    if (rows.empty())
      store.exec(
          "INSERT INTO Media_Uploads (Host, File_Name, User_ID, Uploaded, Bytes) VALUES (?1, ?2, "
          "?3, ?4, ?5)",
          {h, n, member, now, bytes});
    else
      store.exec(
          "UPDATE Media_Uploads SET Uploaded = ?3, Bytes = ?4 WHERE Host = ?1 AND File_Name = ?2",
          {h, n, now, bytes});
  });
  return result;
}

bool uploadedBy(Store& store, const MediaRef& file, long long member) {
  const auto rows =
      store.exec("SELECT User_ID AS \"id\" FROM Media_Uploads WHERE Host = ?1 AND File_Name = ?2",
                 {std::string(1, file.host), file.name});
  return !rows.empty() && rows[0]["id"].is_number_integer() &&
         rows[0]["id"].get<long long>() == member;
}

std::optional<MediaRef> mediaOfMessage(std::string_view value) {
  // The value must split into exactly four fields: "a#b#42_x.jpg#2" gives the file 42_x.jpg on
  // host C. The first two fields are not looked at.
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
