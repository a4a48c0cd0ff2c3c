/*
 * Fills the event list from a set of rankings and switches between its two pages. Show drops the
 * old rows, puts each entry on a page by the parity of its type, picks the page to open and turns
 * its toggle on; later taps go through OnToggle, and both ways end in UpdatePage, which shows the
 * chosen page and hides the other. Banners can also come after the rows, and SetTexture then finds
 * the rows through eventItems.
 */
#include "social/ranking/RankingEvent.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/scene/Node.h"
#include "social/ranking/RankingParts.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void RankingEvent::Show(const std::vector<std::shared_ptr<Ranking::RequestRankingData>>& list,
                        RankingEventItem::OnSelectDelegate onSelect) {
  Hide();
  // While this is set OnToggle returns at once, so the tab that Show turns on below is not taken
  // for a tap.
  filling_ = true;
  for (auto& t : toggles)
    if (t) t->SetIsOnWithoutNotify(false);
  if (goComment) goComment->SetActive(true);
  page = PAGE_NONE;
  std::array<int, PAGE_MAX> rows{};
  for (const auto& entry : list) {
    if (!entry) continue;
    // A negative type has no page.
    const int p = entry->type % 2;
    // Type 4 gives page 0 and type 5 gives page 1. An entry skipped here is not counted in rows,
    // so the item names stay without gaps.
    if (p < 0 || p >= PAGE_MAX || !content[p]) continue;
    RankingEventItem& item = engine::Instantiate(RankingEventItemTemplate(), *content[p]);
    item.node().SetName(ui::ItemName(rows[p]++));
    item.SetData(entry->openDt, entry->type, entry->isTallying, entry->texture, onSelect);
    item.SetEventName(entry->eventName);
    eventItems.push_back(&item);
    if (p == PAGE_EVENT_NOW) page = PAGE_EVENT_NOW;
  }
  bool any = false;
  for (int p = 0; p < PAGE_MAX; ++p) {
    if (!toggles[p]) continue;
    toggles[p]->SetInteractable(rows[p] > 0);
    any |= rows[p] > 0;
  }
  if (any) {
    if (goComment) goComment->SetActive(false);
    // No current ranking got a row, so the past page opens; a single current one is enough to
    // prefer page 0.
    if (page == PAGE_NONE) page = PAGE_EVENT_OLD;
    if (toggles[page]) toggles[page]->SetIsOn(true);
  }
  filling_ = false;
  // With no rows page is still PAGE_NONE, which matches neither index: both pages are hidden and
  // just the comment is left.
  UpdatePage();
  node().SetActive(true);
}

void RankingEvent::SetTexture(int rankingType, engine::SpritePtr texture) {
  for (const auto& ref : eventItems)
    if (RankingEventItem* item = ref.get(); item && item->rankingType == rankingType)
      item->SetTexture(texture);
}

void RankingEvent::Hide() {
  for (auto& c : content)
    if (c) rankingparts::DestroyChildren(*c);
  eventItems.clear();
  node().SetActive(false);
}

void RankingEvent::OnToggle(int p) {
  if (filling_ || p == page || p < 0 || p >= PAGE_MAX) return;
  popupsound::Button();
  page = p;
  UpdatePage();
}

void RankingEvent::UpdatePage() {
  for (int p = 0; p < PAGE_MAX; ++p)
    if (pageNode[p]) pageNode[p]->SetActive(p == page);
}

engine::Template<RankingEvent> RankingEventTemplate() {
  return {"RankingEvent", [](engine::Node& root) -> RankingEvent& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<RankingEvent>();
            engine::Node& tabs = ui::Box(root, "toggles", {.pos = {0, 400}, .size = {560, 64}});
            auto& group = tabs.AddComponent<engine::ToggleGroup>();
            // Lets the group stand with no tab on, the state Show starts from and keeps for an
            // empty list.
            group.allowSwitchOff = true;
            const char* captions[] = {"開催中", "過去"};
            for (int p = 0; p < RankingEvent::PAGE_MAX; ++p) {
              engine::Toggle& toggle = rankingparts::PageToggle(
                  tabs, "toggle" + std::to_string(p),
                  {.pos = {p == 0 ? -140.0f : 140.0f, 0}, .size = {260, 60}}, captions[p]);
              toggle.SetGroup(&group);
              // A toggle going off is ignored, as the page follows the one going on. p is captured
              // by value because the loop variable does not outlive the build.
              toggle.onValueChanged.AddListener([&self, p](bool isOn) {
                if (isOn) self.OnToggle(p);
              });
              self.toggles[p] = &toggle;
            }
            for (int p = 0; p < RankingEvent::PAGE_MAX; ++p) {
              rankingparts::ScrollList list = rankingparts::MakeScrollList(
                  root, "page" + std::to_string(p), {.pos = {0, -40}, .size = {560, 800}});
              self.pageNode[p] = &list.scroll->node();
              self.scroll[p] = list.scroll;
              self.content[p] = list.content;
              list.scroll->node().SetActive(false);
            }
            engine::Text& comment =
                popupui::Text(root, "goComment", {.pos = {0, 0}, .size = {520, 120}}, 26,
                              "現在開催中のランキングはありません");
            self.goComment = &comment.node();
            return self;
          }};
}
