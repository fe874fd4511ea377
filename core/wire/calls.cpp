/*
 * Translates the app's enums into what goes on the wire: a method into its path, form field and
 * seal, and a settings file into seal texts and base URLs. Each lookup is by position, with the
 * enum's number indexing an array, so enums and arrays must be reordered together. The seals and
 * URLs are kept as strings of their own, read from the settings once in fromSettings.
 */
#include "core/wire/calls.h"

#include "shared/settings.h"

namespace velk {

const CallSetup& callSetup(Method method) {
  // Rows stand in the order of Method: favUnFav is the fifth enumerator, value 4, and so picks the
  // fifth row. A new method needs its row at the same position.
  static const CallSetup table[] = {
      {"GeneralSQLSearch", "QueryValueMain", Seal::Service},
      {"generalUpdate3", "UID_NotID", Seal::Update2},
      {"getLoginData2", "Phone_UDIDs", Seal::Login},
      {"insertMsg", "I_U_C", Seal::Service},
      {"favUnFav", "U1_U2_FV", Seal::Service},
      {"getUserProfile", "L_ID_ID2", Seal::Service},
      {"getUserProfile2", "L_ID", Seal::Service},
      {"blockUserByUser", "U1_U2", Seal::Service},
      {"reportUserSpam", "U1", Seal::Service},
      {"getLookupVals", "theCountryID", Seal::Service},
      {"getLookupVals2", "theCountryID", Seal::Service},
      {"signOut", "U1", Seal::Login},
  };
  return table[static_cast<int>(method)];
}

std::string_view sealKey(Seal seal) {
  static constexpr std::string_view keys[kSealCount] = {
      "sealService",        "sealUpdate",     "sealUpdate2",   "sealLogin",    "sealSelectGlobal",
      "sealSelectCaptions", "sealSelectUser", "sealSelectMsg", "sealUpdateMsg"};
  return keys[static_cast<int>(seal)];
}

Seals Seals::fromSettings(const Settings& settings) {
  Seals seals;
  for (int i = 0; i < kSealCount; ++i)
    seals.text_[i] = settings.seal(std::string(sealKey(static_cast<Seal>(i))));
  return seals;
}

std::string sealProblems(const Settings& settings) {
  std::string problems;
  for (int i = 0; i < kSealCount; ++i) {
    const std::string key(sealKey(static_cast<Seal>(i)));
    const std::string value = settings.seal(key);
    // Goes on after a wrong seal, so one start reports them all. size() counts bytes, so a
    // non-ASCII character counts more than once.
    if (value.size() == kSealLength) continue;
    problems += "seal " + key + " in [seals] must be " + std::to_string(kSealLength) +
                " characters, " +
                (settings.has("seals", key) ? "found " + std::to_string(value.size())
                                            : std::string("it is missing")) +
                "\n";
  }
  return problems;
}

Endpoints Endpoints::fromSettings(const Settings& s) {
  Endpoints e;
  e.serviceBase_ = s.service("mainURL1");
  // The setting keys, in the order of the enums.
  const char* media[] = {"mainURL2", "mainURL3", "mainURL4", "mainURL5"};
  // MediaBase::chatPhotos is 2 and so reads mainURL4.
  for (int i = 0; i < 4; ++i) e.media_[i] = s.service(media[i]);
  const char* scripts[] = {"phpURL", "phpURL2", "phpURL3"};
  for (int i = 0; i < 3; ++i) e.scripts_[i] = s.service(scripts[i]);
  return e;
}

}  // namespace velk
