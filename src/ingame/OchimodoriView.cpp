/*
 * Runs a countdown behind the rejoin message. Show sets the time and hides the OK button, Update
 * counts down and at zero swaps the text and shows the button, and OnOK hands control back through
 * the stored callback. timeOutTimer doubles as the state: above zero means still waiting.
 */
#include "ingame/OchimodoriView.h"

#include <utility>

#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"

namespace mallowfen::daifugo {

void OchimodoriView::Show(float timeout, OnFinish finish) {
  onFinish = std::move(finish);
  timeOutTimer = timeout;
  if (engine::Text* t = text_desc.get()) t->text = kRejoining;
  if (engine::Node* b = btn_ok.get()) b->SetActive(false);
}

void OchimodoriView::Update() {
  // Zero marks a countdown that has ended or was never started, so the failure text is set once
  // and not on each later frame.
  if (timeOutTimer <= 0) return;
  timeOutTimer -= engine::Time::deltaTime();
  if (timeOutTimer > 0) return;
  timeOutTimer = 0;
  if (engine::Text* t = text_desc.get()) t->text = kFailed;
  if (engine::Node* b = btn_ok.get()) b->SetActive(true);
}

void OchimodoriView::OnOK() {
  if (!onFinish) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  // The callback is moved out and the member cleared before the call, so a second press finds
  // nothing to run, and a callback that calls Show can store a new one without losing it.
  OnFinish finish = std::move(onFinish);
  onFinish = nullptr;
  finish();
}

engine::Template<OchimodoriView> OchimodoriViewTemplate() {
  return {"OchimodoriView", [](engine::Node& root) -> OchimodoriView& {
            ui::Fill().ApplyTo(root.rect());
            ui::Image(root, "bg", ui::Fill(), nullptr,
                      engine::Color::FromRGBA8(0x20, 0x18, 0x30, 0xE0));
            auto& self = root.AddComponent<OchimodoriView>();
            self.text_desc = ui::Label(root, "text_desc", {.pos = {0, 60}, .size = {560, 160}}, 30,
                                       OchimodoriView::kRejoining);
            engine::Button& ok =
                ui::CaptionButton(root, "btn_ok", {.pos = {0, -200}, .size = {240, 90}}, "OK",
                                  engine::Color::white(), {.fontSize = 30, .textName = "txt"});
            ok.onClick.AddListener([&self] { self.OnOK(); });
            self.btn_ok = ok.node();
            self.btn_ok->SetActive(false);
            return self;
          }};
}

}  // namespace mallowfen::daifugo
