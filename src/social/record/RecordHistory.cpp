/*
 * Asks for both match histories when the popup opens and turns the single reply into rows on two
 * tabbed pages. Show selects the online tab and sends the request; the reply handler fills each
 * page through FillPage, and UpdatePage shows the chosen one. Tab presses only change which page
 * node is active, so they work before the reply and cost no further request. Two flags guard the
 * callbacks: filling_ for toggles set by code, closed_ for a repeated close.
 */
#include "social/record/RecordHistory.h"

#include <string>
#include <utility>

#include "api/Client.h"
#include "api/protocol/getGameRecordHistory.h"
#include "data/model/userGameRecord.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "social/record/RecordScreenLayout.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

using mallowfen::protocol::getGameRecordHistory;

// The finish callback is stored first, so OnClose can still run it when there is no client or the
// request fails.
void RecordHistory::Show(OnFinish finish) {
  onFinish = std::move(finish);
  page = page_multi;
  // Setting a toggle from code can fire its listener; while this flag is set, OnToggle ignores the
  // call and plays no button sound.
  filling_ = true;
  if (toggles[page]) toggles[page]->SetIsOn(true);
  filling_ = false;
  Client* client = Client::Instance();
  if (!client) return;
  // The indicator appears only when the client reports that the request was taken.
  if (client->GetGameRecordHistory(IndicatorReply(this, &RecordHistory::OnGameRecordHistory)))
    Indicator::Show(1.0f);
}

void RecordHistory::OnGameRecordHistory(ClientBase::RESULTTYPE result,
                                        std::shared_ptr<getGameRecordHistory> message) {
  if (result != ClientBase::SUCCESS || !message) {
    // The popup stays open without rows.
    MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
    return;
  }
  FillPage(page_single, message->userSingleGameRecordHistoryList);
  FillPage(page_multi, message->userMultiGameRecordHistoryList);
  UpdatePage();
}

// Maps 1..5 to elements 0..4. For 0 or 6 the result is null, and SetData then hides the row's
// class picture.
engine::SpritePtr RecordHistory::ClassSprite(int fugoType) const {
  if (fugoType < 1 || fugoType > static_cast<int>(spClasses.size())) return nullptr;
  return spClasses[static_cast<std::size_t>(fugoType - 1)];
}

void RecordHistory::FillPage(int p, const std::shared_ptr<userGameRecordHistoryList>& list) {
  // A list absent from the reply leaves its page as it is.
  if (!list) return;
  engine::Node* parent = goScroll[static_cast<std::size_t>(p)].get();
  if (!parent) return;
  // Rows belong under the scroll view's content; the scroll node itself is the fallback when there
  // is none.
  if (auto* scroll = parent->GetComponent<engine::ScrollView>(); scroll && scroll->content)
    parent = scroll->content.get();
  // Old rows go first, so filling a page again replaces its rows and does not append to them.
  recordui::DestroyChildren(*parent);
  // Counts rows made, not list positions: for a match, a null entry and another match, the rows
  // get the names for 0 and 1.
  int index = 0;
  for (const auto& match : *list) {
    if (!match) continue;
    // A copy, so that naming the row leaves the shared prefab's own name untouched.
    engine::Template<RecordHistoryItem> named = prefabRecordHistoryItem;
    named.name = ui::ItemName(index++);
    RecordHistoryItem& item = engine::Instantiate(named, *parent);
    item.SetData(*match, ClassSprite(match->fugoType));
  }
  // Set either way, so the notice also disappears again when a later list has entries.
  if (engine::Node* nothing = goNothing[static_cast<std::size_t>(p)].get())
    nothing->SetActive(list->empty());
}

void RecordHistory::OnToggle(int p) {
  // Pressing the current tab does nothing, not even a sound. An index out of range is refused
  // because UpdatePage would then match no page and hide both.
  if (filling_ || p == page || p < 0 || p >= page_max) return;
  page = p;
  popupsound::Button();
  UpdatePage();
}

void RecordHistory::UpdatePage() {
  for (int i = 0; i < page_max; ++i)
    if (engine::Node* n = goParent[static_cast<std::size_t>(i)].get()) n->SetActive(i == page);
}

void RecordHistory::OnClose() {
  if (closed_) return;
  // Set before the callback runs, so a second press or a callback that calls OnClose again cannot
  // finish the popup twice.
  closed_ = true;
  popupsound::Button();
  if (onFinish) onFinish();
  Close();
}

engine::Template<RecordHistory> RecordHistoryTemplate() {
  return {"RecordHistory", [](engine::Node& root) -> RecordHistory& {
            popupui::Panel(root, {600, 1000});
            auto& self = root.AddComponent<RecordHistory>();
            popupui::Text(root, "txtTitle", {.pos = {0, 456}, .size = {400, 56}}, 34, "対戦履歴");
            // The order matters: ClassSprite finds a sprite by position, so class 1 has to be
            // pushed first.
            for (int fugo = 1; fugo <= 5; ++fugo)
              self.spClasses.push_back(recordui::Art("class_" + std::to_string(fugo)));
            engine::Node& tabs = ui::Box(root, "toggles", {.pos = {0, 388}, .size = {560, 60}});
            auto& group = tabs.AddComponent<engine::ToggleGroup>();
            const char* captions[] = {"ひとりで", "みんなで"};
            for (int p = 0; p < RecordHistory::page_max; ++p) {
              engine::Toggle& toggle = recordui::PageToggle(
                  tabs, "toggle" + std::to_string(p),
                  {.pos = {p == 0 ? -140.0f : 140.0f, 0}, .size = {260, 56}}, captions[p]);
              toggle.SetGroup(&group);
              toggle.onValueChanged.AddListener([&self, p](bool isOn) {
                // A change of tab can notify the toggle switched off as well; only the one
                // switched on chooses the page.
                if (isOn) self.OnToggle(p);
              });
              self.toggles[static_cast<std::size_t>(p)] = &toggle;
            }
            for (int p = 0; p < RecordHistory::page_max; ++p) {
              engine::Node& pageNode =
                  ui::Box(root, "page" + std::to_string(p), {.pos = {0, -30}, .size = {560, 780}});
              recordui::ScrollList list =
                  recordui::MakeScrollList(pageNode, "goScroll", {.size = {560, 780}});
              engine::Text& nothing = popupui::Text(pageNode, "goNothing", {.size = {520, 120}}, 26,
                                                    "対戦履歴はありません");
              // Hidden until the reply, so that waiting or a failed request is not presented as an
              // empty history.
              nothing.node().SetActive(false);
              // Until the reply: the online page, the one shown first.
              pageNode.SetActive(p == RecordHistory::page_multi);
              self.goParent[static_cast<std::size_t>(p)] = &pageNode;
              // The node is kept rather than the content, and FillPage looks up the ScrollView on
              // it.
              self.goScroll[static_cast<std::size_t>(p)] = &list.scroll->node();
              self.goNothing[static_cast<std::size_t>(p)] = &nothing.node();
            }
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -456}, .size = {220, 56}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
