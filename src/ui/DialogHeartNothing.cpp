/*
 * Tells the player that hearts have run out and leads to the shop if wanted. The two buttons share
 * answered_, so a quick press on both acts on the first alone.
 */
#include "ui/DialogHeartNothing.h"

#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/TitleSceneService.h"

void DialogHeartNothing::OnClose() {
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  Close();
}

void DialogHeartNothing::OnShop() {
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  // Clears the whole stack, not just this dialog, so no popup is left lying over the shop. This
  // object may be destroyed here, and the line after it uses no members.
  if (MenuPopup* manager = MenuPopup::Instance()) manager->CloseAll();
  // Outside the title scene there is no service, and the popups just close.
  if (TitleSceneService* title = TitleSceneService::Instance()) title->ShowShop();
}

engine::Template<DialogHeartNothing> DialogHeartNothingTemplate() {
  return {"DialogHeartNothing", [](engine::Node& root) -> DialogHeartNothing& {
            popupui::Panel(root, {560, 420});
            auto& self = root.AddComponent<DialogHeartNothing>();
            popupui::Text(root, "txtMessage", {.pos = {0, 50}, .size = {500, 280}}, 24,
                          "ハートが足りません。\n\nショップでハートを\n購入できます。");
            popupui::CaptionButton(root, "btnClose", {.pos = {-130, -150}, .size = {220, 72}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            popupui::CaptionButton(root, "btnShop", {.pos = {130, -150}, .size = {220, 72}},
                                   "ショップへ")
                .onClick.AddListener([&self] { self.OnShop(); });
            return self;
          }};
}
