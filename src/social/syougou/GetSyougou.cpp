/*
 * Shows a new-title notice with two ways out, both passing through OnClose, which plays the sound,
 * closes the popup and calls the stored callback once. OnChangeSyougou adds a step after that: it
 * opens the title selection through the popup manager. Show has to hand over the callback before a
 * button is pressed, or the close reports to nobody.
 */
#include "social/syougou/GetSyougou.h"

#include <utility>

#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "social/syougou/SyougouSelect.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"

namespace {

void ButtonSE() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace

void GetSyougou::Show(PopupOkDelegate ok) {
  onOK = std::move(ok);
}

void GetSyougou::OnClose() {
  // Either button ends the notice once.
  if (closed_) return;
  closed_ = true;
  ButtonSE();
  // Moved into a local since Close may destroy this popup, and the callback must still run after
  // it.
  PopupOkDelegate ok = std::move(onOK);
  onOK = nullptr;
  Close();
  if (ok) ok();
}

void GetSyougou::OnChangeSyougou() {
  if (closed_) return;
  ButtonSE();
  // Copied before OnClose for the same reason: from there on the function uses locals and no
  // members.
  engine::Template<SyougouSelect> prefab = prefabSyougouSelect;
  OnClose();
  MenuPopup* manager = MenuPopup::Instance();
  // Without a manager or a build function the notice has still closed and reported; just the
  // selection is left out.
  if (!manager || !prefab.build) return;
  if (SyougouSelect* select = manager->AddChild(nullptr, prefab, "SyougouSelect"))
    select->Initialize();
}

engine::Template<GetSyougou> GetSyougouTemplate() {
  return {"GetSyougou", [](engine::Node& root) -> GetSyougou& {
            popupui::Panel(root, {560, 420});
            auto& self = root.AddComponent<GetSyougou>();
            popupui::Text(root, "title", {.pos = {0, 150}, .size = {500, 56}}, 32, "称号獲得");
            ui::Image(root, "imgSyougou", {.pos = {0, 70}, .size = {96, 96}},
                      BuiltinResources::LoadSprite("iconItem/icon_syougou_01"));
            popupui::Text(root, "message", {.pos = {0, -30}, .size = {500, 80}}, 24,
                          "新しい称号を獲得しました！\n称号を変更しますか？");
            popupui::CaptionButton(root, "btnClose", {.pos = {-130, -150}, .size = {220, 72}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            popupui::CaptionButton(root, "btnChange", {.pos = {130, -150}, .size = {220, 72}},
                                   "称号変更")
                .onClick.AddListener([&self] { self.OnChangeSyougou(); });
            self.prefabSyougouSelect = SyougouSelectTemplate();
            return self;
          }};
}
