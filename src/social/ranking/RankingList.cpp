/*
 * Shows a player ranking on two tabbed pages, the top list and the places around the player. Show
 * rebuilds both pages from one block, noting how many rows each got and which row is the player's
 * own, then chooses the page to open. UpdatePage uses those two numbers to scroll the second page
 * to the player, both after a fill and after a tap on its tab. The filling_ flag keeps OnToggle
 * quiet while Show sets the toggles itself.
 */
#include "social/ranking/RankingList.h"

#include <utility>

#include "data/model/top100.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/canvas/UiSystem.h"
#include "engine/scene/Node.h"
#include "social/ranking/RankingItem.h"
#include "social/ranking/RankingParts.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

namespace {
constexpr const char* kCumulativeTitle = "累計1位回数：";
}  // namespace

void RankingList::Show(std::shared_ptr<mallowfen::protocol::getGameRanking::gameRanking> block,
                       const std::string& title, OnReturn back) {
  Hide();
  filling_ = true;
  onReturn = std::move(back);
  myNo = 0;
  rows_ = {};
  if (btnReturn) btnReturn->node().SetActive(onReturn != nullptr);
  if (txtEventName) txtEventName->text = CutServerText(title);
  for (auto& t : toggles)
    if (t) t->SetIsOnWithoutNotify(false);
  page = PAGE_NONE;
  // Must be set before any row is made, since SetItemData reads it to choose the point sprite or
  // title.
  pointType_ = block ? block->pointType : 0;
  if (block && block->top100List && content[PAGE_TOP100]) {
    for (const auto& line : *block->top100List)
      if (line) SetItemData(*content[PAGE_TOP100], rows_[PAGE_TOP100]++, *line);
    // Chosen even when the list is there but has no rows; the page == p test below then keeps its
    // tab usable.
    page = PAGE_TOP100;
  }
  if (block && block->containsOwnList && content[PAGE_CONTAINS_OWN]) {
    int index = 0;
    for (const auto& line : *block->containsOwnList) {
      if (!line) continue;
      // index moves on for non-null lines alone, so it equals the row's place on the page and not
      // its place in the list. With no own line myNo stays 0, the top row.
      if (line->isSelf) myNo = index;
      SetItemData(*content[PAGE_CONTAINS_OWN], rows_[PAGE_CONTAINS_OWN]++, *line);
      ++index;
    }
    // The top page has precedence when both lists came.
    if (page == PAGE_NONE) page = PAGE_CONTAINS_OWN;
  }
  for (int p = 0; p < PAGE_MAX; ++p)
    if (toggles[p]) toggles[p]->SetInteractable(rows_[p] > 0 || page == p);
  // Neither list: an empty first page with no tab on.
  if (page == PAGE_NONE) {
    page = PAGE_TOP100;
  } else if (toggles[page]) {
    toggles[page]->SetIsOn(true);
  }
  filling_ = false;
  // Activated before UpdatePage, so that the layout pass there works on an active tree.
  node().SetActive(true);
  UpdatePage();
}

// Point type 1 takes the first point sprite, 4 the second, and 2 the cumulative title. Any other
// type, or a missing sprite, leaves both empty and the row shows the bare number.
void RankingList::SetItemData(engine::Node& parent, int index, const RankingLine& line) {
  RankingItem& item = engine::Instantiate(RankingItemTemplate(), parent);
  item.node().SetName(ui::ItemName(index));
  engine::SpritePtr sprite;
  const char* title = nullptr;
  if (pointType_ == 1 && !spPts.empty()) sprite = spPts[0];
  if (pointType_ == 4 && spPts.size() > 1) sprite = spPts[1];
  if (pointType_ == 2) title = kCumulativeTitle;
  item.SetData(line, spr_rank_icon, sprite, title);
}

void RankingList::Hide() {
  for (auto& c : content)
    if (c) rankingparts::DestroyChildren(*c);
  // Without this UpdatePage would go on scrolling by the count of rows that are gone.
  rows_ = {};
  node().SetActive(false);
}

void RankingList::OnToggle(int p) {
  if (filling_ || p == page || p < 0 || p >= PAGE_MAX) return;
  popupsound::Button();
  page = p;
  UpdatePage();
}

void RankingList::UpdatePage() {
  for (int p = 0; p < PAGE_MAX; ++p)
    if (pageNode[p]) pageNode[p]->SetActive(p == page);
  const int n = rows_[PAGE_CONTAINS_OWN];
  // Also keeps the division below from meeting a zero row count.
  if (page != PAGE_CONTAINS_OWN || n <= 0 || !scroll[PAGE_CONTAINS_OWN]) return;
  // The rows must have their places before the position means anything.
  engine::detail::EnsureLayout(node());
  // The top row gives 1. With 20 rows and myNo 5 the result is 1 - 5/20 = 0.75, and the last row
  // gives 0.05, not 0. The casts matter: as integers 5/20 would be 0 and the list would stay at
  // the top.
  scroll[PAGE_CONTAINS_OWN]->SetVerticalNormalizedPosition(1.0f - static_cast<float>(myNo) /
                                                                      static_cast<float>(n));
}

void RankingList::OnClickReturn() {
  popupsound::Button();
  if (onReturn) onReturn();
}

engine::Template<RankingList> RankingListTemplate() {
  return {"RankingList", [](engine::Node& root) -> RankingList& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<RankingList>();
            self.spr_rank_icon = rankingparts::Medals();
            // The order counts: SetItemData picks index 0 for point type 1 and index 1 for type 4.
            self.spPts = {rankingparts::Art("pt_0"), rankingparts::Art("pt_1")};
            self.txtEventName =
                popupui::Text(root, "txtEventName", {.pos = {40, 400}, .size = {460, 50}}, 26);
            engine::Button& back =
                popupui::CaptionButton(root, "btnReturn", {.pos = {-235, 400}, .size = {90, 50}},
                                       "戻る", popupui::kButtonQuiet);
            back.onClick.AddListener([&self] { self.OnClickReturn(); });
            self.btnReturn = back;
            engine::Node& tabs = ui::Box(root, "toggles", {.pos = {0, 340}, .size = {560, 60}});
            auto& group = tabs.AddComponent<engine::ToggleGroup>();
            // Show turns both tabs off before a fill and leaves them so when neither list came,
            // which the group has to permit.
            group.allowSwitchOff = true;
            const char* captions[] = {"TOP100", "自分の順位"};
            for (int p = 0; p < RankingList::PAGE_MAX; ++p) {
              engine::Toggle& toggle = rankingparts::PageToggle(
                  tabs, "toggle" + std::to_string(p),
                  {.pos = {p == 0 ? -140.0f : 140.0f, 0}, .size = {260, 56}}, captions[p]);
              toggle.SetGroup(&group);
              toggle.onValueChanged.AddListener([&self, p](bool isOn) {
                if (isOn) self.OnToggle(p);
              });
              self.toggles[p] = &toggle;
            }
            for (int p = 0; p < RankingList::PAGE_MAX; ++p) {
              rankingparts::ScrollList list = rankingparts::MakeScrollList(
                  root, "page" + std::to_string(p), {.pos = {0, -70}, .size = {560, 750}});
              self.pageNode[p] = &list.scroll->node();
              self.scroll[p] = list.scroll;
              self.content[p] = list.content;
              list.scroll->node().SetActive(false);
            }
            return self;
          }};
}
