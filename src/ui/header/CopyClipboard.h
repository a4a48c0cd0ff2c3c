#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

// Copies the player's id or transfer password to the clipboard and shows a
// short confirmation. Without an id ("-") or a password the buttons do
// nothing at all. The password goes to the clipboard only, never to a log.
class CopyClipboard : public engine::Component {
 public:
  engine::Ref<engine::Node> goAnimation;

  // Buttons.
  void OnCopyUserId();
  void OnCopyPassword();
  // Hides the confirmation again (the end of its animation).
  void HideAnimation();

  // Seconds the confirmation stays before it hides itself.
  static constexpr float kAnimationSeconds = 1.5f;

 protected:
  void Update() override;

 private:
  void Copy(const std::string& text);
  float shownFor_ = -1;
};

// Nodes "btnCopyUserId", "btnCopyPassword", "goAnimation".
engine::Template<CopyClipboard> CopyClipboardTemplate();
