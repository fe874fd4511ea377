// The thread's actions on the other member: delete the conversation, report, block. Report and
// block are sent once and their replies not read; their confirmations show in any case.
#include "core/statements_home.h"
#include "core/statements_messages.h"
#include "screens/common/widgets.h"
#include "screens/messages/messages_screen.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 9;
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
             {.text = caption(kCaptionScreen, a.phrase),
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
  alert(caption(kCaptionScreen, 3), caption(kCaptionScreen, 4),
        {caption(kCaptionScreen, 5), caption(kCaptionScreen, 6)}, [this](int button) {
          if (button != 0 || !threadOpen_) return;
          // Only the device's history goes; the service's rows are not touched.
          removeChatLog(files(), logFile_);
          goBack();
        });
}

void MessagesScreen::askReport() {
  alert(caption(kCaptionScreen, 3), caption(kCaptionScreen, 10),
        {caption(kCaptionScreen, 5), caption(kCaptionScreen, 6)}, [this](int button) {
          if (button != 0 || !threadOpen_) return;
          hideAction("messages.report");
          auto value = statements::reportValue(otherId_);
          if (value && state_.currentScreen == "messages") send(Method::reportUserSpam, *value);
          alert(caption(kCaptionScreen, 3), caption(kCaptionScreen, 13),
                {caption(kCaptionScreen, 12)});
        });
}

void MessagesScreen::askBlock() {
  alert(caption(kCaptionScreen, 3), caption(kCaptionScreen, 9),
        {caption(kCaptionScreen, 5), caption(kCaptionScreen, 6)}, [this](int button) {
          if (button != 0 || !threadOpen_) return;
          hideAction("messages.block");
          auto value = statements::blockValue(state_.user.C_User_ID, otherId_);
          if (value && state_.currentScreen == "messages") send(Method::blockUserByUser, *value);
          // The thread stays open with its rows; only the stored history goes.
          removeChatLog(files(), logFile_);
          alert(caption(kCaptionScreen, 3), caption(kCaptionScreen, 11),
                {caption(kCaptionScreen, 12)});
        });
}

}  // namespace velk
