#pragma once
// Screens by name. Exactly one scene is current; changing scenes always destroys the current
// one before creating the next.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace velk {

class Group;
class Stage;

class Scene {
 public:
  virtual ~Scene() = default;
  // The name the scene was opened under (set by the manager before create()); one class can be
  // registered under several names.
  const std::string& name() const { return name_; }
  // Whether handlers that test the current screen's name take this scene for the current one.
  // A scene that only passes through (a loader) may keep the previous name in force.
  virtual bool countsAsCurrent() const { return true; }
  // Builds the scene's objects inside `view` (owned by the manager, destroyed after destroy()).
  virtual void create(Group& view) = 0;
  // After create(), once the scene is on the stage.
  virtual void show() {}
  // Before destroy(), when another scene is about to replace it.
  virtual void hide() {}
  // Releases what the view does not own (native fields, timers); the view is still alive.
  virtual void destroy() {}

 private:
  friend class SceneManager;
  std::string name_;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class SceneManager {
 public:
  // Puts a layer for scene views on the stage's root; objects added to the root later stay
  // above every scene. Destroy the manager before the stage (it removes the current scene).
  explicit SceneManager(Stage& stage);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // A later registration under the same name replaces the earlier one.
  void registerScene(const std::string& name, SceneFactory factory);
  bool hasScene(const std::string& name) const;

  // Asks for a scene change on the next turn of the loop (a 0 ms timer), so it is safe from any
  // handler, including the current scene's own. Then: the current scene's hide() and destroy()
  // run, its view and everything in it are destroyed (cancelling their transitions), and only
  // then is the new scene made: factory, create(view), show(). With `fadeMs` > 0 the new view
  // fades in from alpha 0 over that time. Unknown names leave the current scene as it is.
  // When several changes are asked for before that turn, the last one wins.
  void gotoScene(const std::string& name, int fadeMs = 0);
  // Closes the current scene and opens none, on the next turn of the loop like gotoScene (so it
  // is safe from the scene's own handlers); the stage then shows no scene. A later gotoScene()
  // before that turn wins over it, and it wins over an earlier one.
  void closeCurrent();
  // Destroys the current scene (as gotoScene does) and leaves none, at once. Not from inside a
  // handler of that scene.
  void removeCurrent();

  // "" before the first change and after removeCurrent().
  const std::string& currentName() const { return currentName_; }
  Scene* current() const { return current_.get(); }
  Group* currentView() const { return view_; }
  // The name a gotoScene() will switch to on the next turn, or "" when none is pending.
  const std::string& pendingName() const { return pendingName_; }
  // Runs before each new scene's create(), once the old one is gone, with the new scene; and
  // with nullptr when a scene is removed and none follows.
  void setOnSceneEntering(std::function<void(const Scene*)> handler) {
    onEntering_ = std::move(handler);
  }
  // Asked before each new scene's create(): when it answers true the scene's view is mirrored
  // across the canvas (Group::setMirrorWidth), a right-to-left screen built as a left-to-right
  // one. Without it nothing is mirrored.
  void setMirrorSource(std::function<bool()> mirrored) { mirrorSource_ = std::move(mirrored); }
  // Runs after each change, with the new scene's name (after its show()).
  void setOnSceneChanged(std::function<void(const std::string&)> handler) {
    onChanged_ = std::move(handler);
  }

 private:
  void switchNow(const std::string& name, int fadeMs);
  void schedule();
  void destroyCurrent();

  Stage& stage_;
  Group* layer_;
  std::map<std::string, SceneFactory> factories_;
  std::unique_ptr<Scene> current_;
  Group* view_ = nullptr;
  std::string currentName_;
  std::string pendingName_;
  int pendingFade_ = 0;
  bool pendingClose_ = false;
  std::uint64_t pendingTimer_ = 0;
  std::function<void(const std::string&)> onChanged_;
  std::function<void(const Scene*)> onEntering_;
  std::function<bool()> mirrorSource_;
};

}  // namespace velk
