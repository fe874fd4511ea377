#pragma once
// The home screen's side menu: a panel that slides in from the left over a dimming overlay,
// with the member's greeting (and photo when it is cached), the entries 1 to 7 and the terms
// button. The menu only shows itself; what an entry does is the screen's (onEntry).
//
// Ownership: the panel is a child of the view given to the constructor and goes with it; the
// overlay is the screen's, borrowed for the menu's life. Callbacks run on the event thread while
// the view lives.
#include <functional>

#include "core/context.h"
#include "engine/engine.h"

namespace velk {

class SideMenu {
 public:
  struct Actions {
    std::function<void(int entry)> onEntry;  // 1 to 7 (7 signs out; shown only when signed in)
    std::function<void()> onTerms;
    std::function<void()> onOverlayTap;  // a tap beside the panel
  };

  // Builds the hidden panel in `view`, from the member's state at the time of the call.
  SideMenu(AppContext& ctx, Group& view, DisplayObject& overlay, Actions actions);
  SideMenu(const SideMenu&) = delete;
  SideMenu& operator=(const SideMenu&) = delete;

  // Raises the overlay and the panel above everything in the view and slides the panel in.
  void open();
  // Slides the panel out and fades the overlay; both hide at the end of the slide.
  void close();
  // Keeps the overlay and the panel above what the screen has just added.
  void raise();

  static constexpr int kSlideMs = 500;

 private:
  void build(Group& view);

  AppContext& ctx_;
  Group& view_;
  DisplayObject& overlay_;
  Actions actions_;
  Group* panel_ = nullptr;
};

}  // namespace velk
