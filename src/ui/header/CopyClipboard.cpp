/*
 * Copies the player's id or password to the platform clipboard and shows a short notice. Both
 * button handlers check that there is something to copy and then share Copy, which starts the
 * notice. shownFor_ carries its state: below zero no notice is timed, otherwise it holds the
 * seconds shown so far, which Update advances until HideAnimation ends it.
 */
#include "ui/header/CopyClipboard.h"

#include <string>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/scene/Time.h"
#include "platform/Clipboard.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/header/HeaderArt.h"

void CopyClipboard::OnCopyUserId() {
  const std::string& id = GameData::Instance().encryptUserId;
  // An id of "-" counts as none, so the tap stays silent and the clipboard keeps its contents.
  if (id.empty() || id == "-") return;
  Copy(id);
}

void CopyClipboard::OnCopyPassword() {
  const auto& user = GameData::Instance()._userData;
  // The user is tested before its password is read, as there may be no user data yet.
  if (!user || user->password.empty()) return;
  Copy(user->password);
}

void CopyClipboard::Copy(const std::string& text) {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopMemberVoice();
  popupsound::Button();
  platform::Clipboard::Shared().SetText(text);
  // Setting the time to zero on each copy restarts a notice already on screen, so it lasts its
  // full time from the latest tap.
  if (goAnimation) {
    goAnimation->SetActive(true);
    shownFor_ = 0;
  }
}

// The -1 stops the timing in Update; 0 would mean a notice that has just appeared.
void CopyClipboard::HideAnimation() {
  if (goAnimation) goAnimation->SetActive(false);
  shownFor_ = -1;
}

void CopyClipboard::Update() {
  if (shownFor_ < 0) return;
  shownFor_ += engine::Time::deltaTime();
  if (shownFor_ >= kAnimationSeconds) HideAnimation();
}

engine::Template<CopyClipboard> CopyClipboardTemplate() {
  return {"CopyClipboard", [](engine::Node& root) -> CopyClipboard& {
            root.rect().sizeDelta = {560, 90};
            auto& self = root.AddComponent<CopyClipboard>();
            const engine::SpritePtr mark = headerart::Load("ui/header/copy");
            // Captures the builder's locals by reference, which works because it is called only
            // while the template runs. The click listeners outlive that and so capture self alone.
            auto button = [&](const char* name, float x, const char* caption) -> engine::Button& {
              auto& b = ui::Button(root, name, {.pos = {x, 10}, .size = {250, 56}}, nullptr);
              b.node().GetComponent<engine::Image>()->SetColor(
                  engine::Color::FromRGBA8(0x6A, 0x5A, 0x8E));
              ui::Image(b.node(), "mark", {.pos = {-100, 0}, .size = {36, 36}}, mark);
              ui::Label(b.node(), "Text", {.pos = {20, 0}, .size = {190, 50}}, 20, caption);
              return b;
            };
            button("btnCopyUserId", -135, "IDをコピー").onClick.AddListener([&self] {
              self.OnCopyUserId();
            });
            button("btnCopyPassword", 135, "パスワードをコピー").onClick.AddListener([&self] {
              self.OnCopyPassword();
            });
            engine::Node& done =
                ui::Image(root, "goAnimation", {.pos = {0, -36}, .size = {300, 32}}, nullptr,
                          engine::Color::FromRGBA8(0, 0, 0, 0xA0))
                    .node();
            ui::Label(done, "Text", ui::Fill(), 18, "コピーしました");
            // Hidden from the start; Copy shows it through goAnimation.
            done.SetActive(false);
            self.goAnimation = done;
            return self;
          }};
}
