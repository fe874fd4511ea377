#pragma once
// What the parts of the chat (the conversation list, the thread view, the composer and the
// photo viewer) use of the screen that holds them: its requests, timers and alerts, which all
// end with the screen, its native fields and its busy spinner. The screen outlives its parts,
// and nothing a part starts through the host runs after the screen is destroyed.
#include <functional>
#include <string>
#include <vector>

#include "core/lifetime.h"
#include "core/requests.h"
#include "engine/engine.h"

namespace velk {

class ChatHost {
 public:
  virtual RequestSender& requests() = 0;
  // Runs `fn` after `ms` on the event thread, unless the screen is gone by then.
  virtual void after(int ms, std::function<void()> fn) = 0;
  virtual void tell(const std::string& title, const std::string& message,
                    const std::vector<std::string>& buttons,
                    std::function<void(int)> pressed = {}) = 0;
  virtual TextInput* field(const TextInputSetup& setup,
                           std::function<void(const TextInputEvent&)> onEvent) = 0;
  virtual Watch liveness() const = 0;
  // Whether the chat is still the current screen (requests stop once another one is).
  virtual bool current() const = 0;
  // The screen's busy spinner.
  virtual void busy(bool shown) = 0;

 protected:
  ~ChatHost() = default;
};

namespace messages {
// The captions of the chat.
inline constexpr int kCaptionScreen = 9;
// Labels of new emotes and voice notes, numbers of our own; the English text while the table
// has none.
inline constexpr int kNewEmotePhrase = 101;
inline constexpr int kNewAudioPhrase = 102;
inline constexpr const char* kNewEmoteText = "New emote tap to play";
inline constexpr const char* kNewAudioText = "New audio tap to play";
// The thread view lies between these: its top below the header, its bottom above the bar.
inline constexpr double kThreadTop = 470;
inline constexpr double kInputBarHeight = 360;
}  // namespace messages

}  // namespace velk
