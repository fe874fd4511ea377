#pragma once
// Device facts and system services: identity, insets, links, mail, lifecycle events.
#include <functional>
#include <string>

namespace velk {

struct Insets {
  double top = 0, left = 0, bottom = 0, right = 0;  // canvas units
};

class System {
 public:
  virtual ~System() = default;
  virtual std::string deviceId() const = 0;
  virtual std::string modelName() const = 0;
  virtual std::string platformName() const = 0;  // as the platform names itself; callers lower-case
  virtual Insets safeAreaInsets() const = 0;
  virtual double statusBarHeight() const = 0;  // canvas units
  virtual void setIdleTimer(bool enabled) = 0;
  // Light status-bar content over a transparent bar, so that the strip each screen draws at the
  // top shows through. Backends without a status bar (desktop, headless) ignore it.
  virtual void setLightTransparentStatusBar() {}
  virtual bool canOpenUrl(const std::string& url) const = 0;
  // Hands a link to the system (browser, store, messenger); false when it could not.
  virtual bool openUrl(const std::string& url) = 0;
  // Opens the system mail form; false when the device has none.
  virtual bool showMailForm(const std::string& to, const std::string& subject,
                            const std::string& body) = 0;
  // Lifecycle handlers; one of each, a later call replaces the earlier. The back-key handler
  // returns true when it handled the key.
  virtual void onSuspend(std::function<void()> handler) = 0;
  virtual void onResume(std::function<void()> handler) = 0;
  virtual void onExit(std::function<void()> handler) = 0;
  virtual void onBackKey(std::function<bool()> handler) = 0;
  virtual void exitApp() = 0;
};

}  // namespace velk
