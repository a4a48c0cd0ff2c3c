/*
 * Fills the challenge popup from one record and lists its ranking as rows. ShowChallenge keeps the
 * shared record because OnChallengeInfo reads the notice id from it later. The template supplies
 * the parent node, the row template and the crown, so it must have built the popup before
 * ShowChallenge can add rows.
 */
#include "home/challenge/Challenge.h"

#include <cstddef>
#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/EventRecords.h"
#include "data/model/top100.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "home/notice/EventNoticeInfo.h"
#include "home/specialevent/SpecialEvent.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"

namespace {

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace

// A non-empty end message replaces the whole text, period and counts included. Otherwise the
// total's title is used twice: as it stands before the total, and through OwnCaption before the
// player's own count. With totals of 1200 and 30, {3} becomes 1200 and {5} becomes 30.
std::string Challenge::Details(const ::minChalleInfo& info) {
  if (!info.endMessage.empty()) return info.endMessage;
  return mallowfen::Format(
      "{0}<color=#FBFF8E>{1}</color>\n{2}:<color=#FBFF8E>{3}</color>　{4}:<color=#FBFF8E>{5}</"
      "color>",
      "イベント期間：", info.openDt, info.totalCntTitle, info.totalCnt,
      SpecialEvent::OwnCaption(info.totalCntTitle), info.ownTotalCnt);
}

void Challenge::ShowChallenge(std::shared_ptr<::minChalleInfo> info) {
  // 1. Keep the record; the title.
  minChalleInfo = std::move(info);
  // The old rows go before the null check below, so a second call never mixes two rankings and a
  // null record still empties the list. In that case the title and details keep their earlier
  // text.
  for (auto& item : items_)
    if (item) item->node().Destroy();
  items_.clear();
  if (!minChalleInfo) return;
  const ::minChalleInfo& c = *minChalleInfo;
  if (txtTitle) txtTitle->text = "みんなで" + c.title;
  // 2, 3. The details.
  if (txtDetails) txtDetails->text = Details(c);
  // 4. A row per ranked player whose favourite member the master knows.
  if (!c.ranking || !c.ranking->top100List || !goParent) return;
  const auto& members = MasterData::Instance()->mstIdolMemberList;
  for (const auto& entry : *c.ranking->top100List) {
    if (!entry) continue;
    // An entry whose member is not found gets no row, and a missing member list therefore gives no
    // rows at all. The rank comes from the entry and not from the row's position: if the second of
    // ranks 1, 2, 3 is skipped, the list reads 1, 3.
    std::shared_ptr<MstIdolMember> member = members ? members->FindById(entry->memberId) : nullptr;
    if (!member) continue;
    ChallengeItem& item = engine::Instantiate(prefabChallengeItem, *goParent);
    // The size is read before the row is appended, so the names count from 0 without gaps, even
    // after skipped entries.
    item.node().SetName(ui::ItemName(static_cast<int>(items_.size())));
    // Each entry ranked 1 gets the crown, so tied winners all wear it. If the crown picture is
    // null, SetData falls back to the number.
    item.SetData(*entry, member->memberName, entry->ranking == 1 ? spr_rank_icon : nullptr);
    items_.emplace_back(&item);
  }
}

void Challenge::OnChallengeInfo() {
  ButtonSound();
  // Without a record the button only makes its sound.
  if (minChalleInfo) EventNoticeInfo::Open(minChalleInfo->noticeId, true);
}

void Challenge::OnClose() {
  ButtonSound();
  Close();
}

engine::Template<Challenge> ChallengeTemplate() {
  return {
      "Challenge", [](engine::Node& root) -> Challenge& {
        auto& self = root.AddComponent<Challenge>();
        popupui::Panel(root, {600, 1040});
        self.txtTitle = popupui::Text(root, "txtTitle", {.pos = {0, 470}, .size = {560, 56}}, 32);
        // The counts' colour is a pale yellow: the details stand on a dark band.
        ui::Image(root, "detailsBack", {.pos = {0, 366}, .size = {560, 130}}, nullptr,
                  engine::Color::FromRGBA8(0x4A, 0x2E, 0x5A));
        self.txtDetails =
            popupui::Text(root, "txtDetails", {.pos = {0, 366}, .size = {540, 116}}, 22);
        self.txtDetails->SetColor(engine::Color::white());
        ui::ScrollList list =
            ui::VerticalScrollView(root, "scroll", {.pos = {0, -64}, .size = {560, 700}});
        list.frame.SetColor(engine::Color::FromRGBA8(0xF4, 0xE2, 0xCC));
        auto& column = list.content.AddComponent<engine::VerticalLayoutGroup>();
        // The group neither stretches nor sizes its children, so each row keeps the 540 by 140 set
        // in ChallengeItemTemplate. With a spacing of 8, a row starts 148 below the one before.
        column.childForceExpandHeight = false;
        column.childForceExpandWidth = false;
        column.childControlWidth = false;
        column.childControlHeight = false;
        column.childAlignment = engine::TextAnchor::UpperCenter;
        column.spacing = 8;
        column.padding = {0, 0, 10, 10};
        self.goParent = list.content;
        self.prefabChallengeItem = ChallengeItemTemplate();
        self.spr_rank_icon = headerart::Load("event/challenge_crown");
        popupui::CaptionButton(root, "btnInfo", {.pos = {-140, -470}, .size = {220, 72}},
                               "イベント詳細", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnChallengeInfo(); });
        popupui::CaptionButton(root, "btnClose", {.pos = {140, -470}, .size = {220, 72}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
