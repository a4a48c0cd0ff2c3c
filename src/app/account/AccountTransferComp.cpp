/*
 * Tells the player that a data transfer is complete and leads back to the title. The template
 * builds four message rows, hidden and stacked in the same place, and ShowTransferComp then
 * activates one of them according to the transfer type and the current user. OnOK marks the
 * transfer in GameData, clears the open popups and brings up the title.
 */
#include "app/account/AccountTransferComp.h"

#include "app/TitleScene.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

// A loaded user whose userType is 2 gets the member row whatever the type. Without user data the
// type alone decides, so a mail transfer then shows goMail.
void AccountTransferComp::ShowTransferComp(transferType type) {
  const userData* p = GameData::Instance()._userData.get();
  engine::Ref<engine::Node> shown;
  if (p && p->userType == 2) {
    shown = goMember;
  } else {
    switch (type) {
      case transferType::apple:
        shown = goApple;
        break;
      case transferType::line:
        shown = goLine;
        break;
      case transferType::mail:
        shown = goMail;
        break;
    }
  }
  if (shown) shown->SetActive(true);
}

void AccountTransferComp::OnOK() {
  // Nothing here resets answered_, so a second tap cannot restart the title.
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  // Set before ShowTitle, so that whatever the title does on showing already finds the flag.
  GameData::Instance().accountTransfer = true;
  if (MenuPopup* manager = MenuPopup::Instance()) manager->CloseAll();
  if (TitleScene* scene = TitleScene::Instance()) scene->ShowTitle(true);
}

engine::Template<AccountTransferComp> AccountTransferCompTemplate() {
  return {"AccountTransferComp", [](engine::Node& root) -> AccountTransferComp& {
            popupui::Panel(root, {560, 460});
            auto& self = root.AddComponent<AccountTransferComp>();
            popupui::Text(root, "txtTitle", {.pos = {0, 170}, .size = {500, 50}}, 28,
                          "データ引き継ぎ完了");
            auto row = [&root](const char* name, const char* text) -> engine::Node& {
              engine::Node& n = ui::Box(root, name, {.pos = {0, 30}, .size = {500, 180}});
              popupui::Text(n, "Text", ui::Fill(), 24, text);
              n.SetActive(false);
              return n;
            };
            self.goMail =
                &row("goMail", "メールアドレスでの引き継ぎが完了しました。\nタイトルに戻ります。");
            self.goLine =
                &row("goLine", "LINE連携での引き継ぎが完了しました。\nタイトルに戻ります。");
            self.goApple =
                &row("goApple", "Apple IDでの引き継ぎが完了しました。\nタイトルに戻ります。");
            self.goMember = &row(
                "goMember", "メンバーアカウントの引き継ぎが完了しました。\nタイトルに戻ります。");
            popupui::CaptionButton(root, "btnOK", {.pos = {0, -170}, .size = {220, 72}}, "OK")
                .onClick.AddListener([&self] { self.OnOK(); });
            return self;
          }};
}
