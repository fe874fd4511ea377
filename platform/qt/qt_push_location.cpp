/*
 * Answers push and location requests from text given at construction. Each answer is posted with a
 * zero timer on context_, so the callback runs after the request has returned and is dropped if
 * the service is destroyed first.
 */
#include "platform/qt/qt_push_location.h"

#include <QString>
#include <QStringList>
#include <QTimer>

namespace velk {

void QtPush::init(const std::string&, const std::string&, std::function<void(const std::string&)>) {
  initialised_ = true;
}

void QtPush::requestIds(std::function<void(const std::string&, const std::string&)> report) {
  if (testId_.empty() || !report) return;
  const std::string id = testId_;
  QTimer::singleShot(0, &context_, [report, id]() { report(id, ""); });
}

QtLocation::QtLocation(const std::string& fixed) {
  const QStringList parts = QString::fromStdString(fixed).split(',');
  if (parts.size() != 2) return;
  bool okLat = false, okLon = false;
  const double lat = parts[0].trimmed().toDouble(&okLat);
  const double lon = parts[1].trimmed().toDouble(&okLon);
  // Both numbers must pass before fix_ is set, so "91,0" leaves it at its default and never half
  // filled.
  if (!okLat || !okLon || lat < -90 || lat > 90 || lon < -180 || lon > 180) return;
  fix_ = {true, lat, lon};
}

void QtLocation::request(std::function<void(const GeoFix&)> done) {
  if (!done) return;
  const GeoFix fix = fix_;
  QTimer::singleShot(0, &context_, [done, fix]() { done(fix); });
}

}  // namespace velk
