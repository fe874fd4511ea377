#pragma once
// The table of calls: every web-service method the app uses, with its body field and seal, the
// media bases and upload scripts, and the seals themselves. Nothing outside this file and its
// .cpp spells a method path, a form field or a seal setting.
#include <optional>
#include <string>
#include <string_view>

namespace velk {

class Settings;

// The eleven-character trailers of request bodies.
enum class Seal {
  Service,         // sealService
  Update,          // sealUpdate
  Update2,         // sealUpdate2
  Login,           // sealLogin
  SelectGlobal,    // sealSelectGlobal
  SelectCaptions,  // sealSelectCaptions
  SelectUser,      // sealSelectUser
  SelectMsg,       // sealSelectMsg
  UpdateMsg,       // sealUpdateMsg
};
inline constexpr int kSealCount = 9;
inline constexpr std::size_t kSealLength = 11;

// The named service methods, each with a fixed body field and seal. The statement methods
// (GeneralSQL, generalUpdate1, generalUpdate2), whose seal depends on the statement, are the
// client's select(), update() and update2().
enum class Method {
  GeneralSQLSearch,  // QueryValueMain, sealService, rows
  generalUpdate3,    // UID_NotID, sealUpdate2, fire-and-forget
  getLoginData2,     // Phone_UDIDs, sealLogin, rows
  insertMsg,         // I_U_C, sealService, rows
  favUnFav,          // U1_U2_FV, sealService, fire-and-forget
  getUserProfile,    // L_ID_ID2, sealService, rows
  getUserProfile2,   // L_ID, sealService, rows
  blockUserByUser,   // U1_U2, sealService, fire-and-forget
  reportUserSpam,    // U1, sealService, fire-and-forget
  getLookupVals,     // theCountryID, sealService, rows
  getLookupVals2,    // theCountryID, sealService, rows
  signOut,           // U1 (the member's id), sealLogin, fire-and-forget: revokes the token sent
};

// The media hosts' download bases, in the order of their settings `mainURL2` .. `mainURL5`.
enum class MediaBase { memberPhotos, voiceNotes, chatPhotos, announcements };
// The media hosts' upload scripts, in the order of their settings `phpURL`, `phpURL2`,
// `phpURL3`; each serves into the download base of the same name.
enum class UploadScript { memberPhotos, voiceNotes, chatPhotos };

// One row of the table: where a call goes and how its body is built.
struct CallSetup {
  std::string_view path;     // appended to mainURL1
  std::string_view field;    // the one form field
  std::optional<Seal> seal;  // fixed seal, or none when the statement decides
};

// The statement methods.
inline constexpr CallSetup kGeneralSQL{"GeneralSQL", "QueryValueS1", std::nullopt};
inline constexpr CallSetup kGeneralUpdate1{"generalUpdate1", "QueryValueU", std::nullopt};
inline constexpr CallSetup kGeneralUpdate2{"generalUpdate2", "QueryValueU", std::nullopt};
// The named methods.
const CallSetup& callSetup(Method method);

// The setting key of a seal in [seals] ("sealService" ...).
std::string_view sealKey(Seal seal);

// The seal texts of a settings file.
class Seals {
 public:
  static Seals fromSettings(const Settings& settings);
  const std::string& of(Seal seal) const { return text_[static_cast<int>(seal)]; }

  // The same by the setting's name, for tests and the service.
  const std::string& sealService() const { return of(Seal::Service); }
  const std::string& sealUpdate() const { return of(Seal::Update); }
  const std::string& sealUpdate2() const { return of(Seal::Update2); }
  const std::string& sealLogin() const { return of(Seal::Login); }
  const std::string& sealSelectGlobal() const { return of(Seal::SelectGlobal); }
  const std::string& sealSelectCaptions() const { return of(Seal::SelectCaptions); }
  const std::string& sealSelectUser() const { return of(Seal::SelectUser); }
  const std::string& sealSelectMsg() const { return of(Seal::SelectMsg); }
  const std::string& sealUpdateMsg() const { return of(Seal::UpdateMsg); }

 private:
  std::string text_[kSealCount];
};

// "" when every seal of [seals] is exactly eleven characters; otherwise one line per wrong seal
// naming it and its length. A body whose last eleven characters are not its seal is refused by
// the service, so the app must not start with one.
std::string sealProblems(const Settings& settings);

// The base URLs of a settings file.
class Endpoints {
 public:
  static Endpoints fromSettings(const Settings& settings);
  // mainURL1 followed by the method's path.
  std::string url(const CallSetup& call) const { return serviceBase_ + std::string(call.path); }
  std::string url(Method method) const { return url(callSetup(method)); }
  const std::string& base(MediaBase base) const { return media_[static_cast<int>(base)]; }
  const std::string& script(UploadScript script) const {
    return scripts_[static_cast<int>(script)];
  }

 private:
  std::string serviceBase_;
  std::string media_[4];
  std::string scripts_[3];
};

}  // namespace velk
