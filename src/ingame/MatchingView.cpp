/*
 * Drives the waiting screen from a few flags. Show stores the cancel callback and arms the button;
 * Update turns the spinner, keeps the waiting sound going and copies enableCancel to the button
 * each frame. MachingComplete ends the chance to cancel, and OnBtnCancel passes a cancel on to the
 * callback. The entrant count lives in entry_cur and entry_max, which Redraw turns into text.
 */
#include "ingame/MatchingView.h"

#include <utility>

#include "data/GameData.h"
#include "engine/canvas/Text.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/TextFormat.h"
#include "foundation/Utility.h"
#include "services/BuiltinResources.h"
#include "services/Option.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"

namespace mallowfen::daifugo {

void MatchingView::Show(OnCancel cancel) {
  entry_cur = 0;
  entry_max = 4;
  onCancel = std::move(cancel);
  timer = 0;
  isFinish = false;
  enableCancel = true;
  Redraw();
  if (engine::Node* b = btn_cancel.get()) b->SetActive(true);
  node().SetActive(true);
}

void MatchingView::Start() {
  // With enableGBT on, the button takes the second position, at y -360 instead of -260.
  if (engine::Node* b = btn_cancel.get())
    b->rect().anchoredPosition = vecCancel[GameData::Instance().enableGBT ? 1 : 0];
  // The player's own seat counts from the start.
  entry_cur = 1;
  entry_max = 4;
  Redraw();
  voice_cnt = 0;
}

void MatchingView::Update() {
  if (rotationByScript) {
    timer += engine::Time::deltaTime();
    // The angle comes from the total time, not from the last frame's angle, so rounding does not
    // add up. At 40 degrees a second a full turn takes 9 s.
    if (engine::Node* spinner = image_indicator.get())
      spinner->transform().localRotation = engine::Quaternion::Euler(0, 0, -rotationSpeed * timer);
  }
  AudioManager* audio = AudioManager::Instance();
  // The loop is made by hand: the sound is started again on the first frame it is found silent.
  // voice_cnt runs 0, 1, 2, 0, so the voice joins the first start and then every third one.
  if (enableCancel && audio && !audio->IsPlayingSE(seMaching)) {
    audio->PlaySE(seMaching, 0);
    if (voice_cnt == 0) audio->PlayMemberVoice(voiceId);
    voice_cnt = (voice_cnt + 1) % 3;
  }
  if (engine::Node* b = btn_cancel.get()) b->SetActive(enableCancel);
  Redraw();
}

void MatchingView::OnDestroy() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopSE(std::string(seMaching));
}

void MatchingView::SetEntry(int entryCur, int entryMax) {
  entry_cur = entryCur;
  entry_max = entryMax;
  Redraw();
}

void MatchingView::MachingComplete() {
  if (Option::Instance().vibe_active) Utility::Vibrate();
  // Clearing the flag is enough: the next Update hides the button and no longer restarts the
  // sound, and OnBtnCancel ignores a late press.
  enableCancel = false;
}

void MatchingView::OnBtnCancel() {
  // isFinish lets one press through; further ones are ignored until Show clears it.
  if (!enableCancel || isFinish) return;
  isFinish = true;
  if (AudioManager* audio = AudioManager::Instance()) {
    // The stop comes before the cancel sound, so that it cannot cut that one off.
    audio->StopSE();
    audio->PlayCancelSE();
  }
  if (onCancel) onCancel();
}

std::string MatchingView::EntryText() const {
  if (entry_max <= 0) return "";
  return mallowfen::Format("<color=#{0}>{1}</color><color=#{2}> / {3}</color>", color_bunsi,
                           entry_cur, color_bunbo, entry_max);
}

void MatchingView::Redraw() {
  if (engine::Text* t = text_entry_num.get()) t->text = EntryText();
}

engine::Template<MatchingView> MatchingViewTemplate() {
  return {"MatchingView", [](engine::Node& root) -> MatchingView& {
            ui::Fill().ApplyTo(root.rect());
            ui::Image(root, "bg", ui::Fill(), nullptr,
                      engine::Color::FromRGBA8(0x20, 0x18, 0x30, 0xE0));
            auto& self = root.AddComponent<MatchingView>();
            ui::Label(root, "txtTitle", {.pos = {0, 200}, .size = {560, 60}}, 32, "マッチング中");
            engine::SpritePtr spinner = BuiltinResources::LoadSprite("ingame/spinner");
            // Without the sprite the image gets a yellow tint; with it, white leaves the sprite's
            // own colours unchanged.
            self.image_indicator =
                ui::Image(
                    root, "image_indicator", {.pos = {0, 80}, .size = {96, 96}}, spinner,
                    spinner ? engine::Color::white() : engine::Color::FromRGBA8(0xF0, 0xC0, 0x40))
                    .node();
            self.text_entry_num =
                ui::Label(root, "text_entry_num", {.pos = {0, -60}, .size = {400, 80}}, 48);
            engine::Button& cancel = ui::CaptionButton(
                root, "btn_cancel", {.pos = {0, -260}, .size = {280, 90}}, "キャンセル",
                engine::Color::white(), {.fontSize = 30, .textName = "txt"});
            cancel.onClick.AddListener([&self] { self.OnBtnCancel(); });
            self.btn_cancel = cancel.node();
            return self;
          }};
}

}  // namespace mallowfen::daifugo
