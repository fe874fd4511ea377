#pragma once
// The push client and the location service of the desktop backend, which has neither a push
// service nor a GPS receiver.
#include <QObject>
#include <string>

#include "platform/api/location.h"
#include "platform/api/push.h"

namespace velk {

// Reports `testRegistrationId` (from the settings) as the device's push id when it is set,
// and never reports anything otherwise. Received notifications never happen here.
class QtPush : public Push {
 public:
  explicit QtPush(std::string testRegistrationId) : testId_(std::move(testRegistrationId)) {}
  void init(const std::string& applicationId, const std::string& senderNumber,
            std::function<void(const std::string& payload)> onNotification) override;
  void requestIds(
      std::function<void(const std::string& id, const std::string& other)> report) override;
  bool initialised() const { return initialised_; }

 private:
  QObject context_;
  std::string testId_;
  bool initialised_ = false;
};

// A fixed position from "latitude,longitude" (the `location` key of the settings' [device]
// section in the app); an empty or malformed text means no fix.
class QtLocation : public Location {
 public:
  explicit QtLocation(const std::string& fixed);
  void request(std::function<void(const GeoFix&)> done) override;
  const GeoFix& fix() const { return fix_; }

 private:
  QObject context_;
  GeoFix fix_;
};

}  // namespace velk
