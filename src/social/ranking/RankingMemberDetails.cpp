/*
 * Builds a popup with a fixed explanation of the member ranking; its one button plays the sound
 * and closes it through AbstractPopup.
 */
#include "social/ranking/RankingMemberDetails.h"

#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void RankingMemberDetails::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<RankingMemberDetails> RankingMemberDetailsTemplate() {
  return {"RankingMemberDetails", [](engine::Node& root) -> RankingMemberDetails& {
            popupui::Panel(root, {540, 520});
            auto& self = root.AddComponent<RankingMemberDetails>();
            popupui::Text(root, "txtTitle", {.pos = {0, 210}, .size = {480, 50}}, 28, "詳細");
            // Says that members with a panel are within the selection, so the wording depends on
            // which rows RankingMemberItem::PanelOf gives a panel.
            popupui::Text(root, "txtMsg", {.pos = {0, 20}, .size = {480, 300}}, 22,
                          "パネルのついたメンバーは\n選抜圏内です。\n\n順位は集計期間中の\n"
                          "ポイントの合計で決まります。");
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -200}, .size = {220, 64}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
