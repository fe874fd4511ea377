#pragma once
// The photo viewer of the chat: a photo of the temporary folder at the screen's full width over
// the thread; a tap closes it, and the thread comes back half a second later.
//
// Ownership: the photo is a child of the parent group given to open() and goes with close() or
// remove(). `onClosed` runs from the delayed close, on the event thread, while the screen lives
// and no viewer has been opened again meanwhile.
#include <functional>
#include <string>

#include "core/context.h"
#include "core/state.h"
#include "screens/messages/chat_host.h"

namespace velk {

class PhotoViewer {
 public:
  PhotoViewer(AppContext& ctx, ChatHost& host, std::function<void()> onClosed);
  PhotoViewer(const PhotoViewer&) = delete;
  PhotoViewer& operator=(const PhotoViewer&) = delete;

  // Shows `file` of the temporary folder; false (nothing shown) when a viewer is open already.
  bool open(Group& parent, const std::string& file);
  // Closes the viewer by the member's tap: `onClosed` follows.
  void close();
  // Removes the viewer at once, without `onClosed` (the thread closes).
  void remove();
  bool isOpen() const { return viewer_ != nullptr; }

 private:
  AppContext& ctx_;
  ChatHost& host_;
  std::function<void()> onClosed_;
  DisplayObject* viewer_ = nullptr;
};

}  // namespace velk
