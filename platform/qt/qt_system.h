#pragma once
// Device facts and system services of the desktop backend. The identity comes from the
// command line; links are handed to the desktop (never in headless mode) and always recorded
// in order, so that tests can see what the app opened. Lifecycle events come from the window
// (deactivation, minimising, Escape and the mouse's back button as the back) and from the
// control interface, through the trigger functions.
#include <functional>
#include <string>
#include <vector>

#include "platform/api/system.h"

namespace velk {

struct DeviceIdentity {
  std::string deviceId;
  std::string model;
  std::string platform = "linux";
};

class QtSystem : public System {
 public:
  QtSystem(DeviceIdentity identity, bool headless);

  std::string deviceId() const override { return identity_.deviceId; }
  std::string modelName() const override { return identity_.model; }
  std::string platformName() const override { return identity_.platform; }
  Insets safeAreaInsets() const override { return {}; }
  double statusBarHeight() const override { return 0; }
  void setIdleTimer(bool enabled) override { idleTimer_ = enabled; }
  bool canOpenUrl(const std::string& url) const override;
  bool openUrl(const std::string& url) override;
  bool showMailForm(const std::string& to, const std::string& subject,
                    const std::string& body) override;
  void onSuspend(std::function<void()> handler) override { suspend_ = std::move(handler); }
  void onResume(std::function<void()> handler) override { resume_ = std::move(handler); }
  void onExit(std::function<void()> handler) override { exit_ = std::move(handler); }
  void onBackKey(std::function<bool()> handler) override { back_ = std::move(handler); }
  void exitApp() override;

  // The platforms whose devices have a back key: Android's, and Windows' (Escape in the window).
  bool hasBackKey() const { return identity_.platform == "android" || identity_.platform == "win"; }
  // Delivers the back key; false when the platform has none or nobody handled it. What stands
  // in front of the app (an alert) gets it first.
  bool pressBack();
  // The desktop window's back: Escape with no alert shown, or the mouse's back button. Every
  // platform's window has one, so that no screen is left without a way back; it reaches the
  // same handlers as the back key.
  bool pressWindowBack();
  // What stands in front of the app for the back key: returns true when it took the key. The
  // platform points it at its alerts.
  void setBackKeyFront(std::function<bool()> front) { front_ = std::move(front); }
  // Suspends once until the next resume; a second suspend in a row does nothing.
  void suspend();
  void resume();
  // Suspends even when already suspended (the control interface's suspend).
  void suspendNow();
  void exiting();
  bool suspended() const { return suspended_; }
  const std::vector<std::string>& openedLinks() const { return opened_; }

  // A mailto: link with the parts percent-encoded as the mail client expects.
  static std::string mailtoLink(const std::string& to, const std::string& subject,
                                const std::string& body);

 private:
  DeviceIdentity identity_;
  bool headless_;
  bool idleTimer_ = true;
  bool suspended_ = false;
  std::vector<std::string> opened_;
  std::function<void()> suspend_, resume_, exit_;
  std::function<bool()> back_, front_;
};

// The defaults for what the command line does not give: a stable id of this machine, its
// product name and "linux".
DeviceIdentity defaultIdentity();

}  // namespace velk
