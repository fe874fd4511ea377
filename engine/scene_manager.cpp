/*
 * Runs scene changes in two steps: a request only records what is wanted and starts one timer, and
 * the timer's callback does the work. The old scene is torn down completely before the factory
 * makes the next. The entering handler hears of each new scene before create(), or gets nullptr
 * when none follows.
 */
#include "engine/scene_manager.h"

#include "engine/group.h"
#include "engine/stage.h"

namespace velk {

SceneManager::SceneManager(Stage& stage) : stage_(stage), layer_(newGroup(stage.root())) {
  layer_->setId("scenes");
}

SceneManager::~SceneManager() {
  // The timer's callback holds this manager's pointer, so it must not outlive it.
  if (pendingTimer_ && stage_.platform().clock) stage_.platform().clock->cancelTimer(pendingTimer_);
  removeCurrent();
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
  factories_[name] = std::move(factory);
}

bool SceneManager::hasScene(const std::string& name) const {
  return factories_.contains(name);
}

void SceneManager::gotoScene(const std::string& name, int fadeMs) {
  pendingName_ = name;
  pendingFade_ = fadeMs;
  pendingClose_ = false;
  schedule();
}

void SceneManager::closeCurrent() {
  pendingName_.clear();
  pendingClose_ = true;
  schedule();
}

void SceneManager::schedule() {
  // A timer already waiting reads the latest pending values when it fires, so a second request
  // needs none of its own.
  if (pendingTimer_ || !stage_.platform().clock) return;
  pendingTimer_ = stage_.platform().clock->startTimer(0, [this] {
    // Cleared before the switch, so that a request made from create() or show() starts a new
    // timer.
    pendingTimer_ = 0;
    std::string name = std::move(pendingName_);
    pendingName_.clear();
    if (pendingClose_) {
      pendingClose_ = false;
      removeCurrent();
      return;
    }
    switchNow(name, pendingFade_);
  });
}

void SceneManager::removeCurrent() {
  if (!current_) return;
  destroyCurrent();
  if (onEntering_) onEntering_(nullptr);
}

void SceneManager::destroyCurrent() {
  // Keep the scene alive through its own hide/destroy, then take its view away.
  std::unique_ptr<Scene> old = std::move(current_);
  old->hide();
  old->destroy();
  if (view_) view_->removeSelf();
  view_ = nullptr;
  currentName_.clear();
  // The scene object goes after its view, so objects in the view can refer to it until they are
  // gone.
  old.reset();
  // Nothing of the old scene may linger into the new one.
  stage_.flushRetired();
}

void SceneManager::switchNow(const std::string& name, int fadeMs) {
  auto it = factories_.find(name);
  // Checked before anything is torn down, so an unknown name leaves the current scene running.
  if (it == factories_.end()) return;
  if (current_) destroyCurrent();
  std::unique_ptr<Scene> scene = it->second();
  if (!scene) {
    if (onEntering_) onEntering_(nullptr);
    return;
  }
  scene->name_ = name;
  view_ = newGroup(*layer_);
  view_->setId(name);
  if (mirrorSource_ && mirrorSource_()) view_->setMirrorWidth(Stage::kCanvasWidth);
  current_ = std::move(scene);
  currentName_ = name;
  Scene* made = current_.get();
  if (onEntering_) onEntering_(made);
  made->create(*view_);
  // create() may already have asked for another scene; that runs on the next turn.
  if (current_.get() != made) return;
  if (fadeMs > 0 && view_) {
    TransitionTarget start;
    start.alpha = 0;
    stage_.transitions().from(*view_, start, fadeMs);
  }
  made->show();
  // Skipped if show() has already led to this scene being removed.
  if (onChanged_ && current_.get() == made) onChanged_(currentName_);
}

}  // namespace velk
