#pragma once

#include <array>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Slider;
class Toggle;
}  // namespace engine

// The options: three volumes that act at once and three on/off pairs, all
// stored only when the popup is closed with its button.
class MenuOption : public AbstractPopup {
 public:
  using TogglePair = std::array<engine::Ref<engine::Toggle>, 2>;  // 0 off, 1 on

  engine::Ref<engine::Slider> slider_bgm_volume;
  engine::Ref<engine::Slider> slider_se_volume;
  engine::Ref<engine::Slider> slider_voice_volume;
  TogglePair toggle_vibe;
  TogglePair toggle_guide;
  TogglePair toggle_autoPass;
  bool vibe_active = true;
  bool guide_active = true;
  bool autopass_active = false;

  void OnChangeVolume();
  void OnToggleVibe(bool b);
  void OnToggleGuide(bool b);
  void OnToggleAutoPass(bool b);
  void OnClose();

 protected:
  void Start() override;
  void Update() override;

 private:
  bool closed_ = false;
};

engine::Template<MenuOption> MenuOptionTemplate();
