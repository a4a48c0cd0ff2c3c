/*
 * Edits the sound volumes and three on/off settings. Start copies the saved Option values into the
 * popup, and the handlers change the popup's own flags or the live audio. OnClose is the one place
 * that writes everything back to Option and saves it. Each on/off setting is drawn as two toggles,
 * OFF and ON, which Update keeps in line with its flag, so the flag and not the toggles holds the
 * truth.
 */
#include "app/option/MenuOption.h"

#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Toggle.h"
#include "foundation/Utility.h"
#include "services/Option.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace {

// Index 1 is ON and index 0 is OFF, so exactly one of the two is lit. Setting them without
// notification keeps this refresh from calling the handlers as if the player had tapped.
void ShowPair(MenuOption::TogglePair& pair, bool value) {
  if (pair[1]) pair[1]->SetIsOnWithoutNotify(value);
  if (pair[0]) pair[0]->SetIsOnWithoutNotify(!value);
}

float ValueOf(const engine::Ref<engine::Slider>& s, float fallback) {
  return s ? s->value() : fallback;
}

}  // namespace

void MenuOption::Start() {
  const Option& o = Option::Instance();
  vibe_active = o.vibe_active;
  guide_active = o.guide_active;
  autopass_active = o.autopass_acitve;
  // Set silently, so that opening the popup does not trigger OnChangeVolume while the other
  // sliders still lack their saved values.
  if (slider_bgm_volume) slider_bgm_volume->SetValueWithoutNotify(o.bgmVolume);
  if (slider_se_volume) slider_se_volume->SetValueWithoutNotify(o.seVolume);
  if (slider_voice_volume) slider_voice_volume->SetValueWithoutNotify(o.voiceVolume);
  Update();
}

// Also undoes a tap on the half that is already lit: the toggle goes off, no handler runs for
// that, and the unchanged flag lights it again here.
void MenuOption::Update() {
  ShowPair(toggle_vibe, vibe_active);
  ShowPair(toggle_guide, guide_active);
  ShowPair(toggle_autoPass, autopass_active);
}

// Any slider movement sends all three volumes to the audio at once, so the player hears the
// change. Option is left as it was until OnClose.
void MenuOption::OnChangeVolume() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  const Option& o = Option::Instance();
  audio->SetBGMVolume(ValueOf(slider_bgm_volume, o.bgmVolume));
  audio->SetSEVolume(ValueOf(slider_se_volume, o.seVolume));
  audio->SetVoiceVolume(ValueOf(slider_voice_volume, o.voiceVolume));
}

void MenuOption::OnToggleVibe(bool b) {
  // A repeated value is ignored, so there is no second sound or vibration.
  if (b == vibe_active) return;
  popupsound::Button();
  vibe_active = b;
  // Switching on gives a sample of the vibration; switching off stays still.
  if (b) mallowfen::Utility::Vibrate();
}

void MenuOption::OnToggleGuide(bool b) {
  if (b == guide_active) return;
  popupsound::Button();
  guide_active = b;
}

void MenuOption::OnToggleAutoPass(bool b) {
  if (b == autopass_active) return;
  popupsound::Button();
  autopass_active = b;
}

void MenuOption::OnClose() {
  // Keeps a second tap from playing the sound, closing and saving again.
  if (closed_) return;
  closed_ = true;
  popupsound::Button();
  Close();
  Option& o = Option::Instance();
  o.vibe_active = vibe_active;
  o.guide_active = guide_active;
  o.autopass_acitve = autopass_active;
  // A missing slider falls back to the stored value, which is then written back unchanged.
  o.bgmVolume = ValueOf(slider_bgm_volume, o.bgmVolume);
  o.seVolume = ValueOf(slider_se_volume, o.seVolume);
  o.voiceVolume = ValueOf(slider_voice_volume, o.voiceVolume);
  o.Save();
}

namespace {

engine::Slider& VolumeSlider(engine::Node& parent, std::string name, float y, const char* caption,
                             MenuOption& self) {
  // Must come before name is moved from below.
  popupui::Text(parent, name + "_label", {.pos = {-190, y}, .size = {160, 48}}, 22, caption);
  engine::Image& back = ui::Image(parent, std::move(name), {.pos = {90, y}, .size = {360, 36}},
                                  nullptr, popupui::kButtonQuiet);
  engine::Image& fill = ui::Image(back.node(), "Fill", ui::Fill(), nullptr, popupui::kButton);
  fill.SetType(engine::Image::Type::Filled);
  // The slider sits on the background image's node, with the Filled image as its fill. Its
  // listener drops the new value, because OnChangeVolume reads the sliders directly.
  auto& slider = back.node().AddComponent<engine::Slider>();
  slider.targetGraphic = &back;
  slider.fillImage = &fill;
  slider.onValueChanged.AddListener([&self](float) { self.OnChangeVolume(); });
  return slider;
}

MenuOption::TogglePair Pair(engine::Node& parent, const std::string& name, float y,
                            const char* caption, void (MenuOption::*handler)(bool),
                            MenuOption& self) {
  popupui::Text(parent, name + "_label", {.pos = {-190, y}, .size = {160, 48}}, 22, caption);
  engine::Node& box = ui::Box(parent, name, {.pos = {90, y}, .size = {360, 56}});
  MenuOption::TogglePair pair;
  const char* captions[2] = {"OFF", "ON"};
  // Builds OFF at x -90 and ON at x 90; both are 160 wide, which leaves 20 between them.
  for (int i = 0; i < 2; ++i) {
    engine::Image& back =
        ui::Image(box, std::to_string(i), {.pos = {i == 0 ? -90.0f : 90.0f, 0}, .size = {160, 56}},
                  nullptr, popupui::kButtonQuiet);
    auto& toggle = back.node().AddComponent<engine::Toggle>();
    toggle.graphic = &ui::Image(back.node(), "Checkmark", ui::Fill(), nullptr, popupui::kButton);
    ui::Label(back.node(), "Label", ui::Fill(), 22, captions[i]).SetColor(popupui::kInk);
    const bool value = i == 1;
    // Only the toggle that goes on reports, with its own fixed value: tapping ON calls
    // handler(true), tapping OFF calls handler(false). Captured by value, since the loop's locals
    // are gone when it runs.
    toggle.onValueChanged.AddListener([&self, handler, value](bool on) {
      if (on) (self.*handler)(value);
    });
    pair[static_cast<std::size_t>(i)] = &toggle;
  }
  return pair;
}

}  // namespace

engine::Template<MenuOption> MenuOptionTemplate() {
  return {
      "MenuOption", [](engine::Node& root) -> MenuOption& {
        popupui::Panel(root, {600, 760});
        auto& self = root.AddComponent<MenuOption>();
        popupui::Text(root, "txtTitle", {.pos = {0, 330}, .size = {540, 50}}, 30, "オプション");
        // The sliders and pairs are stored in self before the popup is used, as Start, Update and
        // OnClose all work through these members.
        self.slider_bgm_volume = &VolumeSlider(root, "slider_bgm_volume", 240, "BGM", self);
        self.slider_se_volume = &VolumeSlider(root, "slider_se_volume", 160, "SE", self);
        self.slider_voice_volume = &VolumeSlider(root, "slider_voice_volume", 80, "ボイス", self);
        self.toggle_vibe = Pair(root, "toggle_vibe", -20, "振動", &MenuOption::OnToggleVibe, self);
        self.toggle_guide =
            Pair(root, "toggle_guide", -100, "ガイド", &MenuOption::OnToggleGuide, self);
        self.toggle_autoPass =
            Pair(root, "toggle_autoPass", -180, "オートパス", &MenuOption::OnToggleAutoPass, self);
        popupui::CaptionButton(root, "btnClose", {.pos = {0, -320}, .size = {220, 72}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
