/*
 * Hands links and mail forms to the desktop, and passes suspend, resume, exit and back to the
 * handlers the app installed. Links go through openUrl(), which records, checks and only then
 * opens them; a mail form is a mailto: link sent down the same path. The suspended_ flag pairs
 * suspend with resume, and the back is offered to what stands in front before the app's own
 * handler.
 */
#include "platform/qt/qt_system.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

namespace velk {

DeviceIdentity defaultIdentity() {
  DeviceIdentity id;
  const QByteArray machine = QSysInfo::machineUniqueId();
  id.deviceId = machine.isEmpty() ? QSysInfo::machineHostName().toStdString()
                                  : QString::fromLatin1(machine).toStdString();
  id.model = QSysInfo::prettyProductName().toStdString();
  id.platform = "linux";
  return id;
}

QtSystem::QtSystem(DeviceIdentity identity, bool headless)
    : identity_(std::move(identity)), headless_(headless) {}

bool QtSystem::canOpenUrl(const std::string& url) const {
  // Tolerant, as the desktop's handler is: a space in a message text is encoded, not refused.
  const QUrl parsed(QString::fromStdString(url), QUrl::TolerantMode);
  return parsed.isValid() && !parsed.scheme().isEmpty();
}

bool QtSystem::openUrl(const std::string& url) {
  // Recorded before the check, so openedLinks() also holds links that are refused.
  opened_.push_back(url);
  if (!canOpenUrl(url)) return false;
  if (headless_) return true;  // nobody to show a browser to; the record is what counts
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

std::string QtSystem::mailtoLink(const std::string& to, const std::string& subject,
                                 const std::string& body) {
  auto encode = [](const std::string& text, const QByteArray& keep = {}) {
    return QUrl::toPercentEncoding(QString::fromStdString(text), keep).toStdString();
  };
  std::string link = "mailto:" + encode(to, "@");
  // The subject "Hi you" with an empty body gives "?subject=Hi%20you"; the "&" appears only when
  // both parts are there.
  std::string query;
  if (!subject.empty()) query += "subject=" + encode(subject);
  if (!body.empty()) query += (query.empty() ? "" : "&") + std::string("body=") + encode(body);
  if (!query.empty()) link += "?" + query;
  return link;
}

bool QtSystem::showMailForm(const std::string& to, const std::string& subject,
                            const std::string& body) {
  return openUrl(mailtoLink(to, subject, body));
}

void QtSystem::exitApp() {
  // The zero timer lets the caller return to the event loop before the quit.
  QTimer::singleShot(0, qApp, []() { QCoreApplication::quit(); });
}

bool QtSystem::pressBack() {
  if (!hasBackKey()) return false;
  return pressWindowBack();
}

bool QtSystem::pressWindowBack() {
  if (front_ && front_()) return true;
  if (!back_) return false;
  auto handler = back_;  // a handler may install another
  return handler();
}

void QtSystem::suspend() {
  if (suspended_) return;
  suspended_ = true;
  if (suspend_) suspend_();
}

void QtSystem::suspendNow() {
  // The flag is set here too, so that the next resume() reaches its handler instead of returning
  // early.
  suspended_ = true;
  if (suspend_) suspend_();
}

void QtSystem::resume() {
  if (!suspended_) return;
  suspended_ = false;
  if (resume_) resume_();
}

void QtSystem::exiting() {
  if (exit_) exit_();
}

}  // namespace velk
