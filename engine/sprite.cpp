/*
 * Plays sprite-sheet sequences by deriving the frame from elapsed clock time rather than counting
 * ticks, so late ticks do not slow the animation. While playing, startedAt_ anchors the time;
 * while paused or held, pausedElapsed_ keeps it, and play() or resumeAt() turns it back into a
 * start time. The stage calls advanceTo(), which returns when it next needs calling.
 */
#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/group.h"
#include "engine/stage.h"

namespace velk {

CanvasRect sheetFrameRect(int index, double frameWidth, double frameHeight, double sheetWidth) {
  int columns = 0;
  if (sheetWidth > 0 && frameWidth > 0)
    columns = static_cast<int>(std::floor(sheetWidth / frameWidth + 1e-9));
  if (columns <= 0) return {index * frameWidth, 0, frameWidth, frameHeight};
  int col = index % columns, row = index / columns;
  return {col * frameWidth, row * frameHeight, frameWidth, frameHeight};
}

Sprite::Sprite(AssetRef asset, SpriteSheet sheet, std::vector<SpriteSequence> sequences)
    : DisplayObject(Kind::Sprite),
      asset_(std::move(asset)),
      sheet_(std::move(sheet)),
      sequences_(std::move(sequences)) {
  if (sheet_.sheetWidth <= 0) sheet_.sheetWidth = asset_.naturalWidth;
  if (sheet_.sheetHeight <= 0) sheet_.sheetHeight = asset_.naturalHeight;
  // At least one frame and one sequence must exist: the clamps below and current() rely on it.
  sheet_.frameCount = std::max(1, sheet_.frameCount);
  if (sequences_.empty()) sequences_.push_back(SpriteSequence{"default", 1, 0, 1000, 0});
  for (auto& s : sequences_) {
    s.start = std::clamp(s.start, 1, sheet_.frameCount);
    // With 10 frames and start 8 there is room for 3, so a count of 5 becomes 3. Count and time
    // end up at least 1, and advanceTo() divides by both.
    int room = sheet_.frameCount - s.start + 1;
    s.count = s.count <= 0 ? room : std::min(s.count, room);
    s.timeMs = std::max(1, s.timeMs);
    s.loopCount = std::max(0, s.loopCount);
  }
}

Sprite::~Sprite() {
  // The stage keeps raw pointers to playing and held sprites, so it has to forget this one here.
  if (stage()) stage()->spriteGone(this);
}

const SpriteSequence& Sprite::current() const {
  return sequences_[seq_];
}
int Sprite::sequenceLength() const {
  return current().count;
}
const std::string& Sprite::sequence() const {
  return current().name;
}

static std::int64_t nowOf(const Stage* stage) {
  return stage && stage->platform().clock ? stage->platform().clock->nowMs() : 0;
}

void Sprite::play() {
  if (playing_) return;
  const SpriteSequence& s = current();
  std::int64_t now = nowOf(stage());
  bool ended =
      s.loopCount > 0 && pausedElapsed_ >= static_cast<std::int64_t>(s.loopCount) * s.timeMs;
  if (ended) pausedElapsed_ = 0;
  // Backdated by the time already played: resuming at 5000 with 300 elapsed gives a start of 4700.
  startedAt_ = now - pausedElapsed_;
  playing_ = true;
  if (stage()) stage()->spriteStarted(this);
  changed();
}

void Sprite::holdAt(std::int64_t nowMs) {
  pausedElapsed_ = nowMs - startedAt_;
}

void Sprite::resumeAt(std::int64_t nowMs) {
  // Time spent held is skipped: started at 1000, held at 1300 and resumed at 9000, the start
  // becomes 8700.
  startedAt_ = nowMs - pausedElapsed_;
}

void Sprite::pause() {
  if (!playing_) return;
  // A held sprite's time already stands where it was held.
  if (!(stage() && stage()->spriteHeld(this))) pausedElapsed_ = nowOf(stage()) - startedAt_;
  playing_ = false;
  changed();
}

void Sprite::setSequence(const std::string& name) {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    if (sequences_[i].name != name) continue;
    seq_ = i;
    frame_ = 0;
    pausedElapsed_ = 0;
    playing_ = false;
    changed();
    return;
  }
}

void Sprite::setFrame(int frame) {
  frame_ = std::clamp(frame - 1, 0, sequenceLength() - 1);
  // Continue from the start of that frame within the first pass.
  std::int64_t at = (static_cast<std::int64_t>(frame_) * current().timeMs + sequenceLength() - 1) /
                    sequenceLength();
  // Rounded up so that advanceTo() finds the same frame again: with 3 frames in 1000 ms, frame 2
  // starts at 334, as 333 * 3 / 1000 is still 0.
  pausedElapsed_ = at;
  // A held sprite needs only pausedElapsed_, from which resumeAt() works out the start.
  if (playing_ && !(stage() && stage()->spriteHeld(this))) startedAt_ = nowOf(stage()) - at;
  changed();
}

int Sprite::sheetFrame() const {
  return current().start - 1 + frame_;
}

CanvasRect Sprite::frameRect() const {
  return sheetFrameRect(sheetFrame(), sheet_.frameWidth, sheet_.frameHeight, sheet_.sheetWidth);
}

std::int64_t Sprite::advanceTo(std::int64_t nowMs) {
  if (!playing_) return -1;
  const SpriteSequence& s = current();
  const std::int64_t len = sequenceLength(), time = s.timeMs;
  std::int64_t t = std::max<std::int64_t>(0, nowMs - startedAt_);
  if (s.loopCount > 0 && t >= s.loopCount * time) {
    frame_ = static_cast<int>(len - 1);
    playing_ = false;
    // Exactly the full play time, by which play() recognises an ended sequence and starts it over.
    pausedElapsed_ = s.loopCount * time;
    changed();
    if (onEnded_) {
      auto handler = onEnded_;  // may remove this sprite
      handler();
    }
    return -1;
  }
  // With 4 frames in 1000 ms, t = 2600 is pass 2, 600 ms in, index 2; the next change is due at
  // 750 within the pass. For the last index this gives 1000, the start of the next pass or the
  // end.
  std::int64_t pass = t / time, within = t % time;
  int idx = static_cast<int>(within * len / time);
  if (idx != frame_) {
    frame_ = idx;
    changed();
  }
  // First millisecond at which the frame index becomes idx + 1.
  std::int64_t nextWithin = ((idx + 1) * time + len - 1) / len;
  return startedAt_ + pass * time + nextWithin;
}

Sprite* newSprite(Group& parent, const SpriteSheet& sheet, std::vector<SpriteSequence> sequences) {
  AssetRef ref;
  if (Stage* s = parent.stage()) {
    ref = resolveAsset(s->platform(), sheet.path);
  } else {
    // Without a stage there is no platform to resolve the path with, so only the logical path is
    // set.
    ref.logical = sheet.path;
  }
  return parent.add(std::make_unique<Sprite>(std::move(ref), sheet, std::move(sequences)));
}

}  // namespace velk
