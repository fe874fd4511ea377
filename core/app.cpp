#include "core/app.h"

#include <algorithm>
#include <cctype>

#include "core/wire/local_files.h"
#include "engine/engine.h"
#include "platform/api/files.h"
#include "platform/api/platform.h"
#include "shared/settings.h"

namespace velk {
namespace {
// The caption screen of the app-wide texts (sign-in's); phrases 30 to 32 tell of a refused change.
constexpr int kRefusedCaptions = 1;
}  // namespace
namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

constexpr int kPushIdDelayMs = 1000;

}  // namespace

App::App(Platform& platform, Stage& stage, SceneManager& scenes, const Settings& settings,
         ScreenRegistrar registerScreens)
    : platform_(platform),
      stage_(stage),
      scenes_(scenes),
      settings_(settings),
      registerScreens_(registerScreens),
      web_(*platform.clock, *platform.http, *platform.files, settings, state_),
      unread_(web_, *platform.clock, state_),
      work_(*platform.clock, web_),
      context_{platform, stage, scenes, settings, state_, web_, work_} {
  // The one place that names the current screen for the handlers that test it. A screen that
  // does not count as current for them (the caption loader) leaves the earlier name.
  scenes_.setOnSceneEntering([this](const Scene* scene) {
    if (!scene) {
      state_.currentScreen.clear();
    } else if (scene->countsAsCurrent()) {
      state_.currentScreen = scene->name();
    }
  });
}

App::~App() {
  scenes_.removeCurrent();
  scenes_.setOnSceneEntering({});
  scenes_.setMirrorSource({});
}

void App::start() {
  AppState& s = state_;
  // Values screens test before they are filled.
  s.searchFilter.clear();
  s.photoRefreshCount = 0;
  s.pushRegistrationId.reset();

  // The push client; its ids are asked for a second later and may never come.
  platform_.push->init(settings_.push("applicationId"), settings_.push("senderNumber"),
                       [](const std::string&) {});
  startWatchedTimer(*platform_.clock, life_.watch(), kPushIdDelayMs, [this] {
    platform_.push->requestIds(
        [this, watch = life_.watch()](const std::string& id, const std::string&) {
          if (!watch.expired()) state_.pushRegistrationId = id;
        });
  });

  platform_.system->setLightTransparentStatusBar();
  // Native alerts lay out as the screens do; the source goes quiet with the app.
  platform_.ui->setRightToLeftSource(
      [this, watch = life_.watch()] { return !watch.expired() && state_.rightToLeftLayout(); });
  // Screens are built left to right; a right-to-left language gets each one mirrored whole.
  scenes_.setMirrorSource(
      [this, watch = life_.watch()] { return !watch.expired() && state_.rightToLeftLayout(); });
  // A change the service refused (an error status) is not saved; the member is told so in the
  // captions' language, and before any captions have loaded in Arabic for the right-to-left
  // language and in English otherwise.
  web_.setOnRefused([this, watch = life_.watch()] {
    if (watch.expired()) return;
    const bool arabic = state_.rightToLeftLayout();
    platform_.ui->showAlert(
        state_.captionOr(kRefusedCaptions, 30, arabic ? "لم يتم الحفظ" : "Not saved"),
        state_.captionOr(kRefusedCaptions, 31,
                         arabic ? "لم يتم حفظ التغيير. يرجى المحاولة لاحقاً."
                                : "The change was not saved. Please try again later."),
        {state_.captionOr(kRefusedCaptions, 32, arabic ? "حسناً" : "OK")}, {});
  });
  s.disclaimerShown = false;
  platform_.system->setIdleTimer(false);
  s.memberCountText = "0";
  s.currentScreen.clear();
  s.unreadMessageCount = 0;
  s.statusBarHeight = platform_.system->statusBarHeight();
  stage_.setBackgroundColor(colors::white);
  s.pollIntervalMs = 500;
  s.captions.reset();

  s.session.platform = lowerCase(platform_.system->platformName());
  s.session.deviceModel = platform_.system->modelName();
  s.session.deviceId = platform_.system->deviceId();
  s.appVersion = 104;
  s.latestAndroidVersion = 0;
  s.lastAnnouncementId = readLastBroadcast(*platform_.files);

  s.languageId = kLangRightToLeft;
  s.editedNationality.clear();
  s.appShareUrl.clear();
  s.fontFamily = s.latinFont;
  s.fontSize = 60;
  s.session.password.clear();
  s.session.email.clear();

  s.resetMembers();
  s.user.id = readCred(*platform_.files).value_or("");

  s.support = {};
  s.languages.clear();
  s.rightToLeft = false;
  s.languageSymbol = "jj";
  s.bottomInset = platform_.system->safeAreaInsets().bottom;

  if (registerScreens_) registerScreens_(scenes_, context_);
  // Added to the root after the scene layer, so it stays above every screen.
  drawBottomRule();

  unread_.start();
  scenes_.gotoScene("intro");
}

void App::drawBottomRule() {
  const double y = Stage::kCanvasHeight - state_.bottomInset - 50;
  state_.bottomRuleY = y;
  Line* rule = newLine(stage_.root(), 75, y, Stage::kCanvasWidth - 75, y);
  rule->setStrokeColor(colors::black);
  rule->setStrokeWidth(2);
  rule->setId("rect2");
}

}  // namespace velk
