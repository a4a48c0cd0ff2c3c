/*
 * Builds a popup with three hidden pages, shows the one asked for and reports the player's answer.
 * ShowConfirm stores the callback and clears isFinish; the first button handler to run sets
 * isFinish, which turns later presses into no-ops until ShowConfirm runs again. The page nodes sit
 * in goPages at their HEART_RECOVER value, which is how ShowConfirm finds them.
 */
#include "ui/header/UseHeartItemConfirm.h"

#include <string>
#include <utility>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "foundation/TextFormat.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void UseHeartItemConfirm::ShowConfirm(HEART_RECOVER recover, OnFinish onFinish) {
  this->recover = recover;
  this->onFinish = std::move(onFinish);
  // The popup may have been shown before, so every page is hidden first and the last one cannot
  // stay visible under the new one.
  for (auto& page : goPages)
    if (page) page->SetActive(false);
  // Stays 0 while no user data is loaded. Holding 3 items shows 3 before and 2 after; this is
  // display only, the held count is not changed here.
  int items = 0;
  if (const auto& user = GameData::Instance()._userData) items = user->heartItemCnt;
  if (text_num_before) text_num_before->text = mallowfen::Format("{0}", items);
  if (text_num_after) text_num_after->text = mallowfen::Format("{0}", items - 1);
  const int page = static_cast<int>(recover);
  if (page >= 0 && page < MAX_PAGE && goPages[page]) goPages[page]->SetActive(true);
  isFinish = false;
}

void UseHeartItemConfirm::OnOK() {
  if (isFinish) return;
  // Set before the sound, Close and the callback, so a second press arriving during any of them is
  // ignored.
  isFinish = true;
  popupsound::Button();
  // The local copy keeps the callback callable whatever happens to this popup's fields during
  // Close. The popup is closed first, so the callback may open another one.
  OnFinish callback = onFinish;
  Close();
  if (callback) callback(true);
}

void UseHeartItemConfirm::OnCancel() {
  if (isFinish) return;
  isFinish = true;
  popupsound::Cancel();
  OnFinish callback = onFinish;
  Close();
  if (callback) callback(false);
}

void UseHeartItemConfirm::OnClose() {
  if (isFinish) return;
  isFinish = true;
  popupsound::Button();
  Close();
}

namespace {

// Pages start hidden; ShowConfirm activates one.
engine::Node& Page(engine::Node& root, const char* name, const char* message) {
  engine::Node& page = ui::Stretch(root, name);
  page.SetActive(false);
  popupui::Text(page, "txtMessage", {.pos = {0, 90}, .size = {500, 180}}, 26, message);
  return page;
}

}  // namespace

engine::Template<UseHeartItemConfirm> UseHeartItemConfirmTemplate() {
  return {
      "UseHeartItemConfirm", [](engine::Node& root) -> UseHeartItemConfirm& {
        popupui::Panel(root, {560, 460});
        auto& self = root.AddComponent<UseHeartItemConfirm>();
        popupui::Text(root, "txtTitle", {.pos = {0, 190}, .size = {500, 48}}, 30, "ハート回復");

        engine::Node& full = Page(root, "HEART_FULL", "ハートは満タンです。");
        // The listeners capture the component itself, not a local copy, so it has to live as long
        // as the buttons under its root.
        popupui::CaptionButton(full, "btnClose", {.pos = {0, -160}, .size = {240, 72}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        self.goPages[UseHeartItemConfirm::HEART_FULL] = full;

        engine::Node& confirm =
            Page(root, "HEART_CONFIRM", "ハート回復アイテムを1つ使って\nハートを全回復しますか？");
        popupui::Text(confirm, "txtHeld", {.pos = {-60, -20}, .size = {200, 40}}, 22, "所持数");
        self.text_num_before =
            popupui::Text(confirm, "text_num_before", {.pos = {40, -20}, .size = {80, 40}}, 26);
        popupui::Text(confirm, "txtArrow", {.pos = {100, -20}, .size = {40, 40}}, 26, "→");
        self.text_num_after =
            popupui::Text(confirm, "text_num_after", {.pos = {160, -20}, .size = {80, 40}}, 26);
        popupui::CaptionButton(confirm, "btnOK", {.pos = {130, -160}, .size = {220, 72}}, "使う")
            .onClick.AddListener([&self] { self.OnOK(); });
        popupui::CaptionButton(confirm, "btnCancel", {.pos = {-130, -160}, .size = {220, 72}},
                               "キャンセル", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        self.goPages[UseHeartItemConfirm::HEART_CONFIRM] = confirm;

        engine::Node& none = Page(
            root, "NO_HEART", "ハート回復アイテムを\n持っていません。\n\nショップで購入できます。");
        // Shares OnOK with the confirm page, so onFinish(true) alone does not tell "use" from "to
        // the shop"; that depends on the page that was requested.
        popupui::CaptionButton(none, "btnOK", {.pos = {130, -160}, .size = {220, 72}}, "ショップへ")
            .onClick.AddListener([&self] { self.OnOK(); });
        popupui::CaptionButton(none, "btnCancel", {.pos = {-130, -160}, .size = {220, 72}},
                               "閉じる", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        self.goPages[UseHeartItemConfirm::NO_HEART] = none;
        return self;
      }};
}
