#pragma once
// The device position, as the map view of a phone reports it.
#include <functional>

namespace velk {

struct GeoFix {
  bool ok = false;  // false: no permission, no fix, or an error
  double latitude = 0;
  double longitude = 0;
};

class Location {
 public:
  virtual ~Location() = default;
  // Asks for the current position; `done` runs once, later, on the event thread.
  virtual void request(std::function<void(const GeoFix&)> done) = 0;
};

}  // namespace velk
