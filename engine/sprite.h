#pragma once
// Sprite-sheet animations. A sheet is cut into equal frames laid out left to right, then top
// to bottom; frames are numbered from 1 as sequences name them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/display_object.h"
#include "engine/image.h"

namespace velk {

class Group;

struct SpriteSheet {
  std::string path;  // asset path or absolute file, resolved like an image
  double frameWidth = 0, frameHeight = 0;
  int frameCount = 0;
  // Size of the sheet the frames are cut from; 0 takes the image's natural size.
  double sheetWidth = 0, sheetHeight = 0;
};

struct SpriteSequence {
  std::string name;
  int start = 1;      // first frame of the sheet, from 1
  int count = 0;      // frames in the sequence; 0 = up to the sheet's last frame
  int timeMs = 1000;  // for one pass through the sequence
  int loopCount = 0;  // passes before it ends; 0 = loops forever
};

// Source box of frame `index` (0-based) in sheet units; `sheetWidth` <= 0 means one row.
CanvasRect sheetFrameRect(int index, double frameWidth, double frameHeight, double sheetWidth);

class Sprite : public DisplayObject {
 public:
  Sprite(AssetRef asset, SpriteSheet sheet, std::vector<SpriteSequence> sequences);
  ~Sprite() override;

  // Starts or resumes the current sequence; a sequence that had ended starts over.
  void play();
  void pause();
  bool isPlaying() const { return playing_; }
  // Switches to the named sequence at its first frame, paused; unknown names do nothing.
  void setSequence(const std::string& name);
  const std::string& sequence() const;
  // Frame within the current sequence, from 1; setFrame clamps.
  int frame() const { return frame_ + 1; }
  void setFrame(int frame);
  // Runs once, from a frame tick, when a sequence with a loop count finishes its last pass; the
  // sprite then stays on its last frame. It may remove the sprite.
  void setOnEnded(std::function<void()> handler) { onEnded_ = std::move(handler); }

  const AssetRef& asset() const { return asset_; }
  const SpriteSheet& sheet() const { return sheet_; }
  // Frame of the sheet shown now, from 0, and its source box in sheet units (multiply by
  // asset().fileScale * file pixels / natural size to get pixels of the file).
  int sheetFrame() const;
  CanvasRect frameRect() const;

  CanvasRect localBox() const override {
    return anchoredBox(sheet_.frameWidth, sheet_.frameHeight);
  }
  std::string shownImage() const override { return shownImageName(asset_.logical); }

  // Driven by the stage's frame timer: moves to the frame due at `nowMs`. Returns the next time
  // at which the frame changes or the sequence ends (for the timer), or -1 when not playing.
  std::int64_t advanceTo(std::int64_t nowMs);
  // The stage holds a playing sprite while it cannot be seen: its time stands still at `nowMs`
  // (isPlaying() stays true) until resumeAt() lets it go on from there.
  void holdAt(std::int64_t nowMs);
  void resumeAt(std::int64_t nowMs);

 private:
  const SpriteSequence& current() const;
  int sequenceLength() const;

  AssetRef asset_;
  SpriteSheet sheet_;
  std::vector<SpriteSequence> sequences_;
  std::size_t seq_ = 0;
  int frame_ = 0;
  bool playing_ = false;
  std::int64_t startedAt_ = 0;      // clock time of frame 0 of pass 0 of the running play
  std::int64_t pausedElapsed_ = 0;  // time into the play where a paused sprite stands
  std::function<void()> onEnded_;
};

// The sprite starts paused on the first frame of the first sequence (a sprite without
// sequences gets one that runs over every frame in 1000 ms, forever).
Sprite* newSprite(Group& parent, const SpriteSheet& sheet, std::vector<SpriteSequence> sequences);

}  // namespace velk
