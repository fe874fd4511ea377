// The thread's actions on the other member: delete the conversation, report, block. Report and
// block are sent once and their replies not read; their confirmations show in any case.
#include "core/wire/statements_home.h"
#include "core/wire/statements_messages.h"
#include "screens/common/widgets.h"
#include "screens/messages/messages_screen.h"

namespace velk {

namespace {
constexpr double kActionsY = 360;  // under the header, beside the member photo
}  // namespace

void MessagesScreen::buildThreadActions() {
  actions_ = newGroup(*view_);
  actions_->setId("messages.actions");
  struct Action {
    const char* image;
    int phrase;
    double x;
    const char* id;
    void (MessagesScreen::*run)();
  };
  const Action list[] = {
      {"images/messeges/spam.png", 82, 150, "messages.report", &MessagesScreen::askReport},
      {"images/messeges/del.png", 83, 330, "messages.delete", &MessagesScreen::askDelete},
      {"images/messeges/block.png", 84, Stage::kCanvasWidth - 150, "messages.block",
       &MessagesScreen::askBlock},
  };
  for (const Action& a : list) {
    Group* control = newGroup(*actions_);
    control->setId(a.id);
    Image* icon = newImage(*control, a.image, 90, 90);
    icon->setPosition(a.x, state_.statusBarHeight + kActionsY);
    newLabel(*control, state_,
             {.text = caption(a.phrase),
              .x = a.x,
              .y = state_.statusBarHeight + kActionsY + 75,
              .size = 36,
              .color = a.phrase == 83 ? colors::black : Color{1, 0, 0, 1}});
    auto run = a.run;
    icon->setOnTap([this, run] {
      (this->*run)();
      return true;
    });
  }
  actions_->setVisible(false);
}

void MessagesScreen::showThreadActions(bool shown) {
  actions_->setVisible(shown);
  // Report and block hide when used and come back with the thread's controls.
  if (shown) {
    for (const char* id : {"messages.report", "messages.block"}) {
      for (std::size_t i = 0; i < actions_->numChildren(); ++i) {
        if (actions_->child(i)->id() == id) actions_->child(i)->setVisible(true);
      }
    }
  }
}

void MessagesScreen::hideAction(const std::string& id) {
  for (std::size_t i = 0; i < actions_->numChildren(); ++i) {
    if (actions_->child(i)->id() == id) actions_->child(i)->setVisible(false);
  }
}

void MessagesScreen::askDelete() {
  alert(caption(3), caption(4), {caption(5), caption(6)}, [this](int button) {
    if (button != 0 || !thread_.isOpen()) return;
    // Only the device's history goes; the service's rows are not touched.
    removeChatLog(files(), thread_.logFile());
    goBack();
  });
}

void MessagesScreen::askReport() {
  alert(caption(3), caption(10), {caption(5), caption(6)}, [this](int button) {
    if (button != 0 || !thread_.isOpen()) return;
    hideAction("messages.report");
    auto value = statements::reportValue(thread_.memberId());
    if (value && state_.currentScreen == "messages") send(Method::reportUserSpam, *value);
    alert(caption(3), caption(13), {caption(12)});
  });
}

void MessagesScreen::askBlock() {
  alert(caption(3), caption(9), {caption(5), caption(6)}, [this](int button) {
    if (button != 0 || !thread_.isOpen()) return;
    hideAction("messages.block");
    auto value = statements::blockValue(state_.user.id, thread_.memberId());
    if (value && state_.currentScreen == "messages") send(Method::blockUserByUser, *value);
    // The thread stays open with its rows; only the stored history goes.
    removeChatLog(files(), thread_.logFile());
    alert(caption(3), caption(11), {caption(12)});
  });
}

}  // namespace velk
