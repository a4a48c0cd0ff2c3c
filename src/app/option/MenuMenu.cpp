/*
 * Offers the settings menu: a column of buttons, each tied to one handler. Handlers that open
 * another menu popup close this one first, while the terms, the privacy policy and the web link
 * leave it open. The template makes the buttons from a table of name, caption and member function,
 * and Start decides whether the member label is shown.
 */
#include "app/option/MenuMenu.h"

#include <string>

#include "app/TitleScene.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "data/model/userData.h"
#include "foundation/Utility.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void MenuMenu::Start() {
  const userData* p = GameData::Instance()._userData.get();
  // Without user data the label is hidden too, as the null test makes the whole condition false.
  if (registrationMember) registrationMember->SetActive(p && p->userType != 1);
}

void MenuMenu::OnClose() {
  popupsound::Button();
  Close();
}

void MenuMenu::OnOptin() {
  popupsound::Button();
  Close();
  MenuPopup::ShowOption();
}

void MenuMenu::OnAccountRegistration() {
  popupsound::Button();
  Close();
  MenuPopup::ShowAccountRegistrationEntrance();
}

void MenuMenu::OnAccountTransfer() {
  popupsound::Button();
  Close();
  // A null callback, as this menu is already closed and has nothing to do with the result.
  MenuPopup::ShowAccountTransferEntrance(nullptr);
}

void MenuMenu::OnHelpedia() {
  popupsound::Button();
  Close();
  MenuPopup::ShowHelp();
}

void MenuMenu::OnSupport() {
  popupsound::Button();
  Close();
  MenuPopup::ShowSupport();
}

void MenuMenu::OnTwitter() {
  popupsound::Button();
  MasterData* master = MasterData::Instance();
  // The address comes from the master data. With no master data or no URL list it is empty, and
  // the tap then does nothing beyond its sound.
  std::string url = master && master->mstUrlList ? master->mstUrlList->GetUrl(MstUrl::TWITTER) : "";
  if (!url.empty()) mallowfen::Utility::OpenWeb(url);
}

void MenuMenu::OnTitle() {
  popupsound::Button();
  // Does not call Close itself and passes false, where the completed transfer passes true.
  if (TitleScene* scene = TitleScene::Instance()) scene->ShowTitle(false);
}

void MenuMenu::OnRiyoukiyaku() {
  popupsound::Button();
  MenuPopup::ShowRiyoukiyaku(false, nullptr);
}

void MenuMenu::OnPrivacyPolicy() {
  popupsound::Button();
  MenuPopup::ShowPrivacyPolicy(false, nullptr);
}

engine::Template<MenuMenu> MenuMenuTemplate() {
  return {"MenuMenu", [](engine::Node& root) -> MenuMenu& {
            popupui::Panel(root, {600, 980});
            auto& self = root.AddComponent<MenuMenu>();
            popupui::Text(root, "txtTitle", {.pos = {0, 440}, .size = {540, 50}}, 30, "メニュー");
            struct Entry {
              const char* name;
              const char* caption;
              void (MenuMenu::*handler)();
            };
            // Order in the table is order on screen. A new button needs just a row here, with a
            // handler that takes no arguments and returns nothing.
            const Entry entries[] = {
                {"btnOption", "オプション", &MenuMenu::OnOptin},
                {"btnAccountRegistration", "アカウント連携", &MenuMenu::OnAccountRegistration},
                {"btnAccountTransfer", "データ引き継ぎ", &MenuMenu::OnAccountTransfer},
                {"btnHelp", "ヘルプ", &MenuMenu::OnHelpedia},
                {"btnSupport", "お問い合わせ", &MenuMenu::OnSupport},
                {"btnTwitter", "公式SNS", &MenuMenu::OnTwitter},
                {"btnRiyoukiyaku", "利用規約", &MenuMenu::OnRiyoukiyaku},
                {"btnPrivacyPolicy", "プライバシーポリシー", &MenuMenu::OnPrivacyPolicy},
                {"btnTitle", "タイトルへ", &MenuMenu::OnTitle},
            };
            float y = 350;
            for (const Entry& e : entries) {
              popupui::CaptionButton(root, e.name, {.pos = {0, y}, .size = {420, 72}}, e.caption)
                  .onClick.AddListener([&self, h = e.handler] { (self.*h)(); });
              // Buttons are 72 high, so a step of 84 leaves a gap of 12; the nine entries run from
              // 350 down to -322.
              y -= 84;
            }
            // Placed from the y left by the loop: 350 - 9 * 84 = -406, plus 10 gives -396. It
            // moves down when an entry is added.
            engine::Node& member =
                ui::Box(root, "registrationMember", {.pos = {0, y + 10}, .size = {540, 40}});
            popupui::Text(member, "Text", ui::Fill(), 20, "メンバーアカウント");
            member.SetActive(false);
            self.registrationMember = &member;
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -440}, .size = {220, 72}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
