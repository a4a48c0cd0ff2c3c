#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Vector2.h"
#include "engine/scene/App.h"
#include "engine/scene/FrameDriver.h"
#include "engine/scene/Node.h"

namespace engine::dev {

// Drives the UI of a headless App the way a player would: pointer and text
// events go through SDL's event queue, so they take the same path as real
// input. Nodes are found by path from a root ("Canvas/Popup/btnOk").
// Positions are screen pixels, origin at the bottom left.
class UiDriver {
 public:
  UiDriver(engine::App& app, engine::FrameDriver& frames) : app_(app), frames_(frames) {}

  engine::Node* Find(std::string_view path) const;
  // The centre of a node's rectangle on screen; for a world object drawn
  // by a camera (a card on the table), its origin as that camera shows it.
  engine::Vector2 CenterOf(const engine::Node& node) const;

  // Press and release at the node's centre, one frame apart. False when the
  // node is missing or not active.
  bool Tap(std::string_view path);
  bool Tap(const engine::Node& node);
  void TapAt(engine::Vector2 screen);
  // Holds the press for `seconds` of frames, then releases.
  bool LongPress(std::string_view path, float seconds);
  // Presses at `from`, moves to `to` in `steps` frames, releases there.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 10);
  bool DragNode(std::string_view path, engine::Vector2 delta, int steps = 10);

  // Raw pointer events (finger -1 is the mouse), delivered on the next frame.
  void PointerDown(engine::Vector2 screen, int finger = -1);
  void PointerMove(engine::Vector2 screen, int finger = -1);
  void PointerUp(engine::Vector2 screen, int finger = -1);
  // Text typed into the selected field, and keys.
  void Type(std::string_view utf8);
  void Compose(std::string_view utf8);
  void Key(int sdlKey);

  void Step(int frames = 1) { frames_.Step(frames); }
  // Steps until `done()` holds after a frame, at most `maxFrames` counted
  // frames (see SetOutsideWait).
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
  // Called after each frame of StepUntil; it returns true when the game is
  // waiting for outside work (an API reply on its way) and it has waited a
  // little for it. Such frames are not counted, so a slow server on a busy
  // machine cannot use up a test's frames.
  void SetOutsideWait(std::function<bool()> wait) { outsideWait_ = std::move(wait); }

  // What a player sees. Empty or false for a missing node.
  std::string TextOf(std::string_view path) const;
  bool IsActive(std::string_view path) const;
  bool IsInteractable(std::string_view path) const;
  std::string SpriteName(std::string_view path) const;
  float Fill(std::string_view path) const;
  bool Screenshot(const std::string& file) const;

  // What a player can tell by looking. Each gives "" when the node passes,
  // else why it does not (naming the node in the way).
  //
  // Covered: the node is shown and is what a tap at its centre would hit if
  // it took taps (the event system's own hit test, the node's drawings
  // counted as targets), so nothing drawn above it hides it. A world object
  // (a card on the table) is covered by any canvas target drawn after its
  // camera's world.
  std::string CoverOf(std::string_view path) const;
  // Clipped: the node's rectangle on screen lies inside the screen, or
  // inside `parent`'s rectangle when one is named.
  std::string ClipOf(std::string_view path, std::string_view parent = {}) const;
  // Picture: the node draws a loaded picture (an Image or sprite with a
  // texture, a RawImage with one), not a blank rectangle or a placeholder.
  std::string PictureOf(std::string_view path) const;
  // The field's text emptied as a player who selects it all and deletes it.
  bool ClearField(std::string_view path);

 private:
  engine::App& app_;
  engine::FrameDriver& frames_;
  std::function<bool()> outsideWait_;
};

}  // namespace engine::dev
