#pragma once
// The chat's conversation list: a row per member with their photo (from the photo cache), the
// count of unread messages and the profile icon, in one vertically scrolling view. The rows
// come from the unread list of the service, or from the chat logs on the device when the member
// asks for the stored list or the reply cannot be read.
//
// Ownership: the view is a child of the parent group given to build() and is replaced by the
// next build(). Callbacks run from taps and replies on the event thread, while the screen lives.
#include <functional>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/state.h"
#include "screens/messages/chat_host.h"
#include "screens/messages/conversations.h"

namespace velk {

struct ConversationListActions {
  std::function<void(const std::string& memberId, const std::string& logFile)> onOpen;
  std::function<void(const std::string& memberId)> onProfile;
  // The list has been drawn, or there is nothing to wait for.
  std::function<void()> onSettled;
};

class ConversationList {
 public:
  ConversationList(AppContext& ctx, ChatHost& host, ConversationListActions actions);
  ConversationList(const ConversationList&) = delete;
  ConversationList& operator=(const ConversationList&) = delete;

  // Replaces the view by an empty one in `parent`, shown as setVisible() last said.
  void build(Group& parent);
  // Asks the service for the unread list; an unreadable reply shows the stored list. Only the
  // last one asked is awaited; its reply replaces the rows (the stored ones stay first).
  void load();
  // The next list shows the unread rows only.
  void clearStored();
  // Shows the stored list. Unless it follows an unreadable reply, the unread list is asked as
  // well when none of the stored members has a cached photo.
  void showStored(bool afterUnreadableReply);
  void setVisible(bool shown);

 private:
  void addRows(const std::vector<messages::ConversationRow>& rows);

  AppContext& ctx_;
  ChatHost& host_;
  ConversationListActions actions_;
  Group* parent_ = nullptr;
  ScrollView* view_ = nullptr;
  bool shown_ = true;
  double nextY_ = 0;  // where the next row goes
  AwaitedRequests unreadRequests_;
  std::vector<messages::ConversationRow> stored_;  // shown before the unread rows
};

}  // namespace velk
