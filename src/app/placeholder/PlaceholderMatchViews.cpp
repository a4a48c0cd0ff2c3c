/*
 * Builds two plain match views on the popup manager's top layer and drives their texts and
 * buttons. Each Create adds the component to a dim full-size panel, and returns null when there is
 * no manager or layer. The matching view is driven from outside through SetEntry, MachingComplete
 * and onCancel. The rejoin view counts frame time itself and offers its button only after the
 * time-out. Neither view removes its own node.
 */
#include "app/placeholder/PlaceholderMatchViews.h"

#include <utility>

#include "engine/canvas/Selectable.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace {

engine::Node* ViewParent() {
  MenuPopup* manager = MenuPopup::Instance();
  return manager ? manager->TopLayer() : nullptr;
}

engine::Node& Panel(engine::Node& parent, const char* name) {
  engine::Node& root = ui::Stretch(parent, name);
  ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::FromRGBA8(0x20, 0x18, 0x30, 0xE0));
  return root;
}

}  // namespace

PlaceholderMatchingView* PlaceholderMatchingView::Create() {
  engine::Node* parent = ViewParent();
  if (!parent) return nullptr;
  engine::Node& root = Panel(*parent, "MatchingView");
  auto& self = root.AddComponent<PlaceholderMatchingView>();
  ui::Label(root, "txtTitle", {.pos = {0, 160}, .size = {560, 60}}, 32, "マッチング中");
  self.txtEntry = &ui::Label(root, "txtEntry", {.pos = {0, 40}, .size = {400, 80}}, 48, "0 / 4");
  engine::Button& cancel =
      ui::Button(root, "btnCancel", {.pos = {0, -200}, .size = {280, 90}}, nullptr);
  ui::Label(cancel.node(), "txt", ui::Fill(), 30, "キャンセル");
  // onCancel is looked up at the tap, so the caller can set it after Create has returned; until
  // then a tap does nothing.
  cancel.onClick.AddListener([&self] {
    if (self.onCancel) self.onCancel();
  });
  self.btnCancel = &cancel.node();
  return &self;
}

// SetEntry(2, 4) shows "2 / 4"; a maximum of zero or less empties the line.
void PlaceholderMatchingView::SetEntry(int entryCur, int entryMax) {
  if (!txtEntry) return;
  txtEntry->text =
      entryMax > 0 ? std::to_string(entryCur) + " / " + std::to_string(entryMax) : std::string();
}

void PlaceholderMatchingView::MachingComplete() {
  if (btnCancel) btnCancel->SetActive(false);
}

PlaceholderOchimodoriView* PlaceholderOchimodoriView::Create(float timeout,
                                                             std::function<void()> onFinish) {
  engine::Node* parent = ViewParent();
  if (!parent) return nullptr;
  engine::Node& root = Panel(*parent, "OchimodoriView");
  auto& self = root.AddComponent<PlaceholderOchimodoriView>();
  self.timeout = timeout;
  self.onFinish = std::move(onFinish);
  self.txtMessage =
      &ui::Label(root, "txtMessage", {.pos = {0, 60}, .size = {560, 160}}, 30, kRejoining);
  engine::Button& ok = ui::Button(root, "btnOK", {.pos = {0, -200}, .size = {240, 90}}, nullptr);
  ui::Label(ok.node(), "txt", ui::Fill(), 30, "OK");
  ok.onClick.AddListener([&self] { self.OnOK(); });
  self.btnOK = &ok.node();
  self.btnOK->SetActive(false);
  return &self;
}

void PlaceholderOchimodoriView::Update() {
  // Latched, so the failure text and the button are set once and not on every later frame.
  if (timedOut_) return;
  elapsed_ += engine::Time::deltaTime();
  // A time-out of 0 fails on the first Update.
  if (elapsed_ < timeout) return;
  timedOut_ = true;
  if (txtMessage) txtMessage->text = kFailed;
  if (btnOK) btnOK->SetActive(true);
}

void PlaceholderOchimodoriView::OnOK() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  // Moved to a local first, because the callback may destroy this view and the function stored in
  // it. A second tap then finds onFinish empty and only plays the sound.
  std::function<void()> finish = std::move(onFinish);
  onFinish = nullptr;
  if (finish) finish();
}
