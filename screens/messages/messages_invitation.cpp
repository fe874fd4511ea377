// Video-room invitations: a fetched invitation row asks the member to join; accepting records
// the approval on the service and then opens the room's https link.
#include "core/wire/statements_messages.h"
#include "screens/messages/media_names.h"
#include "screens/messages/messages_screen.h"
#include "shared/settings.h"

namespace velk {

// Each offer replaces the pending room; with two in one fetch both alerts accept the later one.
void MessagesScreen::offerInvitation(const std::string& roomName) {
  pendingRoom_ = roomName;
  alert(caption(3), caption(98), {caption(5), caption(6)}, [this](int button) {
    if (button == 0) acceptChat();
  });
}

void MessagesScreen::acceptChat() {
  const std::string room = pendingRoom_;
  update2(statements::approveInvitation(room), Seal::UpdateMsg, [this, room] {
    // Only an https link with the room name encoded into its path is handed to the system.
    auto link = messages::roomLink(ctx_.settings.get("links", "videoRoomURL"), room);
    if (link && platform().system->canOpenUrl(*link)) platform().system->openUrl(*link);
  });
}

}  // namespace velk
