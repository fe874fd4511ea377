#pragma once
// A settable device with recorded links and mail forms and triggerable lifecycle events.
#include <functional>
#include <string>
#include <vector>

#include "platform/api/system.h"

namespace velk {

struct SimMail {
  std::string to, subject, body;
};

class SimSystem : public System {
 public:
  std::string deviceId() const override { return deviceId_; }
  std::string modelName() const override { return model_; }
  std::string platformName() const override { return platform_; }
  Insets safeAreaInsets() const override { return insets_; }
  double statusBarHeight() const override { return statusBar_; }
  void setIdleTimer(bool enabled) override { idleTimer_ = enabled; }
  void setLightTransparentStatusBar() override { lightStatusBar_ = true; }
  bool canOpenUrl(const std::string& url) const override;
  bool openUrl(const std::string& url) override;
  bool showMailForm(const std::string& to, const std::string& subject,
                    const std::string& body) override;
  void onSuspend(std::function<void()> handler) override { suspend_ = std::move(handler); }
  void onResume(std::function<void()> handler) override { resume_ = std::move(handler); }
  void onExit(std::function<void()> handler) override { exit_ = std::move(handler); }
  void onBackKey(std::function<bool()> handler) override { back_ = std::move(handler); }
  void exitApp() override { exitRequested_ = true; }

  void setDeviceId(std::string id) { deviceId_ = std::move(id); }
  void setModelName(std::string model) { model_ = std::move(model); }
  void setPlatformName(std::string name) { platform_ = std::move(name); }
  void setInsets(Insets insets) { insets_ = insets; }
  void setStatusBarHeight(double h) { statusBar_ = h; }
  // Links refused by canOpenUrl/openUrl (an app that is not installed); default: none.
  void setLinksOpenable(bool openable) { openable_ = openable; }
  void setMailAvailable(bool available) { mailAvailable_ = available; }

  // The back key; returns what the app's handler returned (false without one). A key that the
  // front handler takes (an alert shown in front of the app) never reaches the app's handler.
  bool pressBack();
  // What stands in front of the app for the back key: returns true when it took the key. The
  // sim platform points it at its alerts.
  void setBackKeyFront(std::function<bool()> front) { front_ = std::move(front); }
  void suspend();
  void resume();
  void exit();

  const std::vector<std::string>& openedLinks() const { return links_; }
  const std::vector<SimMail>& mailForms() const { return mails_; }
  bool idleTimerEnabled() const { return idleTimer_; }
  bool lightTransparentStatusBar() const { return lightStatusBar_; }
  bool exitRequested() const { return exitRequested_; }

 private:
  std::string deviceId_ = "sim-device-0001";
  std::string model_ = "SimPhone";
  std::string platform_ = "android";
  Insets insets_;
  double statusBar_ = 60;
  bool idleTimer_ = true;
  bool lightStatusBar_ = false;
  bool openable_ = true;
  bool mailAvailable_ = true;
  bool exitRequested_ = false;
  std::vector<std::string> links_;
  std::vector<SimMail> mails_;
  std::function<void()> suspend_, resume_, exit_;
  std::function<bool()> back_, front_;
};

}  // namespace velk
