/*
 * Keeps opened links and mail forms in memory instead of launching anything, and runs the stored
 * handlers on request, where an empty one is skipped.
 */
#include "platform/sim/sim_system.h"

namespace velk {

bool SimSystem::canOpenUrl(const std::string& url) const {
  return openable_ && !url.empty();
}

bool SimSystem::openUrl(const std::string& url) {
  if (!canOpenUrl(url)) return false;
  links_.push_back(url);
  return true;
}

bool SimSystem::showMailForm(const std::string& to, const std::string& subject,
                             const std::string& body) {
  if (!mailAvailable_) return false;
  mails_.push_back({to, subject, body});
  return true;
}

bool SimSystem::pressBack() {
  if (front_ && front_()) return true;
  if (!back_) return false;
  // The copy stays alive while it runs, even when the handler replaces back_ itself.
  auto handler = back_;  // a handler may install another
  return handler();
}

void SimSystem::suspend() {
  if (auto handler = suspend_) handler();
}
void SimSystem::resume() {
  if (auto handler = resume_) handler();
}
void SimSystem::exit() {
  if (auto handler = exit_) handler();
}

}  // namespace velk
