/*
 * Keeps a count up to date with a self-renewing timer: a pass arms the next one only when it has
 * ended, so one start() gives one chain of passes.
 */
#include "core/unread_counter.h"

#include <cmath>

#include "core/state.h"
#include "core/web_service.h"
#include "core/wire/statements.h"

namespace velk {

namespace {
constexpr int kPeriodMs = 5000;
}

UnreadCounter::UnreadCounter(WebService& service, Clock& clock, AppState& state)
    : service_(service), clock_(clock), state_(state) {}

void UnreadCounter::start() {
  again();
}

void UnreadCounter::again() {
  startWatchedTimer(clock_, life_.watch(), kPeriodMs, [this] { checkMsgs(); });
}

void UnreadCounter::checkMsgs() {
  auto statement = statements::unreadCount(state_.user.id);
  if (!statement) {
    again();
    return;
  }
  RequestOptions options;
  options.retry = Retry::ByCaller;
  // Without this an empty body would keep the request polling and the next pass would not be
  // armed.
  options.emptyBodyFails = true;
  options.onNoConnection = [this] { again(); };
  service_.select(
      {life_.watch(), ""}, *statement, Seal::SelectUser,
      [this](const Json& rows) {
        std::optional<double> count;
        if (const Json* row = firstRow(rows)) count = rowNumber(*row, "MsgCount");
        // The range is checked before the cast because converting NaN or a too large double to int
        // is undefined; 3.0 gives 3, -1 gives 0.
        state_.unreadMessageCount = count && std::isfinite(*count) && *count >= 0 && *count < 1e9
                                        ? static_cast<int>(*count)
                                        : 0;
        again();
      },
      [this] {
        state_.unreadMessageCount = 0;
        again();
      },
      std::move(options));
}

}  // namespace velk
