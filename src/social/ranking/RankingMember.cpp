/*
 * Shows a member ranking as one scrolling list. Show clears the old rows, keeps the return
 * callback and the details flag, and makes a RankingMemberItem for each entry, handing it the
 * sprite sets that the template loaded once for the whole list. The two buttons lead out of the
 * list: one calls the stored callback, the other opens the details popup.
 */
#include "social/ranking/RankingMember.h"

#include <utility>

#include "data/model/top100.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "social/ranking/RankingMemberDetails.h"
#include "social/ranking/RankingMemberItem.h"
#include "social/ranking/RankingParts.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

void RankingMember::Show(std::shared_ptr<OnlyIdolRankingList> list, const std::string& title,
                         bool details, int withinType, OnReturn back) {
  Hide();
  onReturn = std::move(back);
  // Set before the rows are made, because SetItemData reads it to choose each row's theme.
  isDetails = details;
  if (btnDetails) btnDetails->node().SetActive(isDetails);
  if (txtEventName) txtEventName->text = CutServerText(title);
  // A null list still shows the screen with its title, just without rows.
  if (list) {
    int index = 0;
    for (const auto& row : *list)
      if (row) SetItemData(index++, *row, withinType);
  }
  node().SetActive(true);
}

void RankingMember::SetItemData(int index, const OnlyIdolRanking& row, int withinType) {
  if (!goParent) return;
  RankingMemberItem& item = engine::Instantiate(RankingMemberItemTemplate(), *goParent);
  item.node().SetName(ui::ItemName(index));
  // The result is not needed: for an unknown member SetData returns false and the row stays
  // inactive, as its template made it, though it has used up an item number.
  item.SetData(row, isDetails, withinType, spr_rank_icon, spTeamIcon, spThemes);
}

void RankingMember::Hide() {
  if (goParent) rankingparts::DestroyChildren(*goParent);
  node().SetActive(false);
}

void RankingMember::OnClickReturn() {
  popupsound::Button();
  if (onReturn) onReturn();
}

void RankingMember::OnRankingMemberDetails() {
  popupsound::Button();
  // Without a popup manager the tap makes its sound and opens nothing.
  if (MenuPopup* manager = MenuPopup::Instance())
    manager->AddChild(nullptr, RankingMemberDetailsTemplate());
}

engine::Template<RankingMember> RankingMemberTemplate() {
  return {"RankingMember", [](engine::Node& root) -> RankingMember& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<RankingMember>();
            self.spr_rank_icon = rankingparts::Medals();
            self.spTeamIcon = rankingparts::TeamIcons();
            // The order is fixed by RankingMemberItem, which takes index 0 with details and 1
            // without.
            self.spThemes = {rankingparts::Art("theme_0"), rankingparts::Art("theme_1")};
            self.txtEventName =
                popupui::Text(root, "txtEventName", {.pos = {0, 400}, .size = {360, 50}}, 26);
            popupui::CaptionButton(root, "btnReturn", {.pos = {-235, 400}, .size = {90, 50}},
                                   "戻る", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClickReturn(); });
            engine::Button& details = popupui::CaptionButton(
                root, "btnDetails", {.pos = {235, 400}, .size = {90, 50}}, "詳細");
            details.onClick.AddListener([&self] { self.OnRankingMemberDetails(); });
            self.btnDetails = details;
            // Hidden until Show decides by its details argument.
            details.node().SetActive(false);
            rankingparts::ScrollList list =
                rankingparts::MakeScrollList(root, "scroll", {.pos = {0, -30}, .size = {560, 820}});
            self.goParent = list.content;
            return self;
          }};
}
