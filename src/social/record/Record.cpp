/*
 * Runs a popup of three record pages behind a group of tabs, with one page visible at a time. The
 * template builds the tabs and pages in matching order, so one index serves toggles, recordPages
 * and PAGE_TYPE alike. Show fills the pages from the user's records and returns to the first tab.
 * A tap on a tab goes through OnToggle, which changes the page number and lets UpdatePage switch
 * the nodes.
 */
#include "social/record/Record.h"

#include <string>

#include "data/GameData.h"
#include "data/model/userGameRecord.h"
#include "data/model/userInfo.h"
#include "engine/scene/Node.h"
#include "social/record/RecordPageBase.h"
#include "social/record/RecordPageMulti.h"
#include "social/record/RecordPageSingle.h"
#include "social/record/RecordPageSynthesis.h"
#include "social/record/RecordScreenLayout.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void Record::Show() {
  page = 0;
  const std::shared_ptr<userInfo> info = GameData::Instance()._userInfo;
  const std::shared_ptr<userGameRecordList> list = info ? info->userGameRecordList : nullptr;
  // Record ids start at 1 and pages at 0, so page 0 takes record 1 and page 2 takes record 3.
  // Without user info or a record list, no page is filled.
  for (int i = 0; i < page_max; ++i) {
    // A record type the list lacks leaves its page as it is.
    std::shared_ptr<userGameRecord> record = list ? list->FindById(i + 1) : nullptr;
    if (record && recordPages[static_cast<std::size_t>(i)])
      recordPages[static_cast<std::size_t>(i)]->SetRecordData(*record, static_cast<PAGE_TYPE>(i));
  }
  // Setting the toggle can raise its change event. The flag makes OnToggle ignore it, so opening
  // the popup plays no button sound.
  filling_ = true;
  if (toggles[0]) toggles[0]->SetIsOn(true);
  filling_ = false;
  // Called directly because OnToggle was held off above, and the pages start hidden.
  UpdatePage();
}

void Record::OnToggle(int p) {
  // Ignores the page already shown, so tapping its tab again makes no sound, and rejects an index
  // outside 0 to page_max - 1 before it can become the page.
  if (filling_ || p == page || p < 0 || p >= page_max) return;
  popupsound::Button();
  page = p;
  UpdatePage();
}

void Record::OnClose() {
  popupsound::Button();
  Close();
}

// Goes through all pages and activates only the one matching page, so the previous page needs no
// separate hiding.
void Record::UpdatePage() {
  for (int i = 0; i < page_max; ++i)
    if (RecordPageBase* p = recordPages[static_cast<std::size_t>(i)].get())
      p->node().SetActive(i == page);
}

engine::Template<Record> RecordTemplate() {
  return {"Record", [](engine::Node& root) -> Record& {
            popupui::Panel(root, {600, 1040});
            auto& self = root.AddComponent<Record>();
            popupui::Text(root, "txtTitle", {.pos = {0, 476}, .size = {400, 56}}, 34, "戦績");
            engine::Node& tabs = ui::Box(root, "toggles", {.pos = {0, 408}, .size = {570, 60}});
            auto& group = tabs.AddComponent<engine::ToggleGroup>();
            const char* captions[] = {"総合", "ひとりで", "みんなで"};
            for (int p = 0; p < Record::page_max; ++p) {
              // The tabs are centred at -188, 0 and 188. At 180 wide, that leaves a gap of 8
              // between neighbours.
              engine::Toggle& toggle = recordui::PageToggle(
                  tabs, "toggle" + std::to_string(p),
                  {.pos = {-188.0f + 188.0f * static_cast<float>(p), 0}, .size = {180, 56}},
                  captions[p]);
              toggle.SetGroup(&group);
              toggle.onValueChanged.AddListener([&self, p](bool isOn) {
                // A change of tab also reports the toggle that went off; only the one turned on
                // may select a page.
                if (isOn) self.OnToggle(p);
              });
              self.toggles[static_cast<std::size_t>(p)] = &toggle;
            }
            const ui::Rect area{.pos = {0, -36}, .size = {560, 820}};
            RecordPageBase& synthesis = engine::Instantiate(RecordPageSynthesisTemplate(), root);
            RecordPageBase& single = engine::Instantiate(RecordPageSingleTemplate(), root);
            RecordPageBase& multi = engine::Instantiate(RecordPageMultiTemplate(), root);
            // The pages share one area and start hidden, so nothing overlaps before UpdatePage
            // picks one.
            for (RecordPageBase* p : {&synthesis, &single, &multi}) {
              area.ApplyTo(p->node().rect());
              p->node().SetActive(false);
            }
            // This order must match the captions and PAGE_TYPE, since a tab's index selects the
            // page and the record.
            self.recordPages = {&synthesis, &single, &multi};
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -480}, .size = {220, 56}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
