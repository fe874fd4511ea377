#include "screens/components/local_time.h"

#include "core/chat_log.h"
#include "platform/api/clock.h"

namespace velk {

int currentYear(const Clock& clock) {
  return clock.localNow().year;
}

std::string sentDateNow(const Clock& clock) {
  return posixDateTime(clock.localNow());
}

}  // namespace velk
