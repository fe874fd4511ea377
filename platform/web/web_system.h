#pragma once
// Device facts and system services in the browser. The device id is made once from the
// browser's crypto source and kept in the documents folder (so it survives reloads); platform
// and model names come from the browser's own description. The browser's back (the history
// back, Android's back gesture) is the back key; links open in a new tab and are recorded for
// the control interface. A hidden page is a suspended app.
#include <functional>
#include <string>
#include <vector>

#include "platform/api/system.h"

namespace velk {

class Files;

class WebSystem : public System {
 public:
  explicit WebSystem(Files& files);

  std::string deviceId() const override { return deviceId_; }
  std::string modelName() const override { return model_; }
  std::string platformName() const override { return platform_; }
  Insets safeAreaInsets() const override { return {}; }
  double statusBarHeight() const override { return 0; }
  void setIdleTimer(bool) override {}
  bool canOpenUrl(const std::string& url) const override;
  bool openUrl(const std::string& url) override;
  bool showMailForm(const std::string& to, const std::string& subject,
                    const std::string& body) override;
  void onSuspend(std::function<void()> handler) override { suspend_ = std::move(handler); }
  void onResume(std::function<void()> handler) override { resume_ = std::move(handler); }
  void onExit(std::function<void()> handler) override { exit_ = std::move(handler); }
  void onBackKey(std::function<bool()> handler) override { back_ = std::move(handler); }
  void exitApp() override;

  // The back key: what stands in front (an alert) first, then the app. False when nobody
  // handled it.
  bool pressBack();
  void setBackKeyFront(std::function<bool()> front) { front_ = std::move(front); }
  // Once until the next resume; a second suspend in a row does nothing.
  void suspend();
  void resume();
  // Suspends even when already suspended (the control interface's suspend).
  void suspendNow();
  void exiting();
  const std::vector<std::string>& openedLinks() const { return opened_; }

 private:
  std::string deviceId_;
  std::string model_;
  std::string platform_;
  bool suspended_ = false;
  std::vector<std::string> opened_;
  std::function<void()> suspend_, resume_, exit_;
  std::function<bool()> back_, front_;
};

// 32 lower-case hex digits from 16 random bytes.
std::string hexId(const unsigned char* bytes, int length);

}  // namespace velk
