#pragma once
// The push-notification client. It may report its ids at any later time, or never.
#include <functional>
#include <string>

namespace velk {

class Push {
 public:
  virtual ~Push() = default;
  virtual void init(const std::string& applicationId, const std::string& senderNumber,
                    std::function<void(const std::string& payload)> onNotification) = 0;
  // Asks the client for its ids; `report` runs later with (registration id, second id) if the
  // client has them. It may never run.
  virtual void requestIds(
      std::function<void(const std::string& id, const std::string& other)> report) = 0;
};

}  // namespace velk
