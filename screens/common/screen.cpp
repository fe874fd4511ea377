#include "screens/common/screen.h"

namespace velk {

void Screen::destroy() {
  for (int id : alerts_) platform().ui->cancelAlert(id);
  alerts_.clear();
  life_.renew();
}

void Screen::later(int ms, std::function<void()> fn) {
  platform().clock->startTimer(ms, [w = watch(), fn = std::move(fn)] {
    if (!w.expired()) fn();
  });
}

void Screen::alert(const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons, std::function<void(int)> pressed) {
  int id = platform().ui->showAlert(title, message, buttons,
                                    [w = watch(), pressed = std::move(pressed)](int button) {
                                      if (!w.expired() && pressed) pressed(button);
                                    });
  alerts_.push_back(id);
}

DataRequest Screen::select(const std::string& statement, const std::string& seal, ReplySlot slot) {
  DataRequest request;
  request.url = web().urls().selectWS;
  request.field = "QueryValueS1";
  request.value = statement;
  request.seal = seal;
  request.slot = std::move(slot);
  return request;
}

}  // namespace velk
