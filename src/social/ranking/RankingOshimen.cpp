/*
 * Fills a scroll list with one row per ranked member and passes a tap on a row, or on the return
 * button, to callbacks supplied by the caller. The template builds the fixed nodes and loads the
 * shared medal and team sprites once. Show then clears the old rows, stores the callbacks, adds
 * the new rows and makes the view visible, while Hide empties and hides it again.
 */
#include "social/ranking/RankingOshimen.h"

#include <utility>

#include "data/model/top100.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "social/ranking/RankingOshimenItem.h"
#include "social/ranking/RankingParts.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

void RankingOshimen::Show(std::shared_ptr<IdolRnkingList> list, const std::string& title,
                          OnSelectMember select, OnReturn back) {
  // Clears the rows of an earlier Show first, otherwise the new ones would be appended below them.
  Hide();
  onSelectMember = std::move(select);
  onReturn = std::move(back);
  if (txtEventName) txtEventName->text = CutServerText(title);
  // A null list still opens the view, with its title and no rows.
  if (list) {
    int index = 0;
    // Null entries take no index, so item names stay consecutive across them.
    for (const auto& row : *list)
      if (row) SetItemData(index++, *row);
  }
  node().SetActive(true);
}

void RankingOshimen::SetItemData(int index, const IdolRnking& row) {
  if (!goParent) return;
  RankingOshimenItem& item = engine::Instantiate(RankingOshimenItemTemplate(), *goParent);
  item.node().SetName(ui::ItemName(index));
  // The row's callback holds a Ref and checks it, so a tap that outlives this view does nothing.
  engine::Ref<RankingOshimen> self(this);
  item.SetData(row, spr_rank_icon, spTeamIcon, [self](int memberId) {
    if (self && self->onSelectMember) self->onSelectMember(memberId);
  });
}

void RankingOshimen::Hide() {
  if (goParent) rankingparts::DestroyChildren(*goParent);
  node().SetActive(false);
}

void RankingOshimen::OnClickReturn() {
  popupsound::Button();
  if (onReturn) onReturn();
}

engine::Template<RankingOshimen> RankingOshimenTemplate() {
  return {"RankingOshimen", [](engine::Node& root) -> RankingOshimen& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<RankingOshimen>();
            self.spr_rank_icon = rankingparts::Medals();
            self.spTeamIcon = rankingparts::TeamIcons();
            self.txtEventName =
                popupui::Text(root, "txtEventName", {.pos = {40, 400}, .size = {460, 50}}, 26);
            popupui::CaptionButton(root, "btnReturn", {.pos = {-235, 400}, .size = {90, 50}},
                                   "戻る", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClickReturn(); });
            rankingparts::ScrollList list =
                rankingparts::MakeScrollList(root, "scroll", {.pos = {0, -30}, .size = {560, 820}});
            self.goParent = list.content;
            return self;
          }};
}
