/*
 * Ties the name of each scene to a factory that builds its screen. No screen is made here: a
 * factory constructs a fresh one whenever it is called. The factories all refer to the same
 * AppContext, so it must live as long as they can be called. Two names share DisclaimerScreen and
 * three share StepScreen, told apart by an argument bound at registration.
 */
#include "screens/registry.h"

#include <memory>

#include "engine/scene_manager.h"
#include "screens/favourites/fav.h"
#include "screens/firstrun/disclaimer.h"
#include "screens/firstrun/gender.h"
#include "screens/home/home.h"
#include "screens/language/language.h"
#include "screens/language/loadlanguages.h"
#include "screens/messages/messages_screen.h"
#include "screens/profile/my_profile.h"
#include "screens/profile/nats.h"
#include "screens/profile/profile_hub.h"
#include "screens/profile/step_screen.h"
#include "screens/settings/contactus.h"
#include "screens/settings/settings.h"
#include "screens/signin/login.h"
#include "screens/start/intro.h"

namespace velk {

namespace {
template <class T, class... Args>
SceneFactory make(AppContext& ctx, Args... args) {
  // The extra arguments are captured by copy, because the lambda runs after make has returned and
  // its parameters are gone.
  return [&ctx, args...] { return std::make_unique<T>(ctx, args...); };
}
}  // namespace

void registerScreens(SceneManager& scenes, AppContext& ctx) {
  scenes.registerScene("intro", make<IntroScreen>(ctx));
  scenes.registerScene("language", make<LanguageScreen>(ctx));
  scenes.registerScene("loadlanguages", make<LoadLanguagesScreen>(ctx));
  scenes.registerScene("disclaimer", make<DisclaimerScreen>(ctx, false));
  scenes.registerScene("disclaimer2", make<DisclaimerScreen>(ctx, true));
  scenes.registerScene("gender", make<GenderScreen>(ctx));
  scenes.registerScene("login", make<LoginScreen>(ctx));
  scenes.registerScene("home", make<HomeScreen>(ctx));
  scenes.registerScene("messages", make<MessagesScreen>(ctx));
  scenes.registerScene("fav", make<FavouritesScreen>(ctx));
  scenes.registerScene("settings", make<SettingsScreen>(ctx));
  scenes.registerScene("contactus", make<ContactScreen>(ctx));
  scenes.registerScene("profile", make<ProfileHubScreen>(ctx));
  scenes.registerScene("myprofile", make<MyProfileScreen>(ctx));
  scenes.registerScene("nats", make<NatsScreen>(ctx));
  // The three step screens are one screen over three tables.
  for (const WalkerSetup* setup :
       {&attributeEditorSetup(), &preferencesSetup(), &searchFilterSetup()}) {
    // The pointer is captured by value since the loop variable ends with each pass, so the table
    // behind it must outlive the factory. make would hand the pointer itself to the constructor,
    // hence the separate lambda.
    scenes.registerScene(setup->screenName,
                         [&ctx, setup] { return std::make_unique<StepScreen>(ctx, *setup); });
  }
}

}  // namespace velk
