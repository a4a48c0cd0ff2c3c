/*
 * Shows one event record in a popup with a title, a details text and a scrolling ranking of
 * members. The template builds the empty layout, loads the team emblems and sets the row prefab,
 * all of which ShowSpecialEvent relies on. That method stores the record, drops the rows of an
 * earlier call and adds a row for each ranking entry whose member is in the master data. The info
 * button later reads the stored record for its notice id.
 */
#include "home/specialevent/SpecialEvent.h"

#include <cstddef>
#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/EventRecords.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "home/notice/EventNoticeInfo.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"

namespace {

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace

std::string SpecialEvent::OwnCaption(const std::string& totalCntTitle) {
  static const std::string from = "現在の";
  static const std::string to = "あなたの";
  std::string own;
  std::size_t start = 0;
  // Each pass copies the text between the previous match and this one, then the replacement. For
  // "現在の合計" the match is at 0, so nothing is copied before "あなたの", and "合計" is left for the append
  // after the loop.
  for (std::size_t at = totalCntTitle.find(from); at != std::string::npos;
       at = totalCntTitle.find(from, start)) {
    own.append(totalCntTitle, start, at - start).append(to);
    start = at + from.size();
  }
  // Adds what follows the last match. If there was none, start is still 0 and the caption comes
  // back unchanged.
  own.append(totalCntTitle, start, std::string::npos);
  return own;
}

std::string SpecialEvent::Details(const ::idol13thGen& event) {
  if (!event.endMessage.empty()) return event.endMessage;
  // openDt goes in unparsed, so it must already be text fit for display. The color tags are markup
  // for the text component and wrap only the values, not the captions.
  return "イベント期間：<color=#FF91BC>" + event.openDt + "</color>\n" +
         mallowfen::Format("{0} <color=#FF91BC>{1}</color>\n", event.totalCntTitle,
                           event.totalCnt) +
         mallowfen::Format("{0} <color=#FF91BC>{1}</color>", OwnCaption(event.totalCntTitle),
                           event.ownTotalCnt);
}

engine::SpritePtr SpecialEvent::TeamIcon(int teamType) const {
  // Types 1, 2 and 3 give the indices 0, 1 and 2, while 0, 4 or 99 give 3. The cast happens only
  // after the range check, so a negative type cannot turn into a huge index.
  const std::size_t index =
      teamType >= 1 && teamType <= 3 ? static_cast<std::size_t>(teamType - 1) : 3;
  return index < spTeamIcon.size() ? spTeamIcon[index] : nullptr;
}

void SpecialEvent::ShowSpecialEvent(std::shared_ptr<::idol13thGen> data) {
  this->event = std::move(data);
  // The old rows go before the null check, so null data still empties the ranking. The refs are
  // tested because a row may already be gone.
  for (auto& element : elements_)
    if (element) element->node().Destroy();
  elements_.clear();
  if (!event) return;
  const ::idol13thGen& e = *event;
  if (txtTitle) txtTitle->text = e.title;
  if (txtDetails) txtDetails->text = Details(e);
  // An event without a ranking clears this heading, so one from an earlier call does not stay.
  if (txtRankingTitle) txtRankingTitle->text = e.ranking ? e.ranking->rankingTitle : std::string();
  if (!e.ranking || !e.ranking->idol13ThList || !elementParent) return;
  const auto& members = MasterData::Instance()->mstIdolMemberList;
  // Rows follow the order of the list; nothing here sorts them by points.
  for (const auto& entry : *e.ranking->idol13ThList) {
    if (!entry) continue;
    std::shared_ptr<MstIdolMember> member = members ? members->FindById(entry->memberId) : nullptr;
    // An entry whose member is unknown gets no row. Names count the rows made, not the entries
    // read: with three entries and the second unknown, the rows are item0 and item1.
    if (!member) continue;
    SpecialEventElement& element = engine::Instantiate(prefabElement, *elementParent);
    element.node().SetName(ui::ItemName(static_cast<int>(elements_.size())));
    element.SetData(*member, entry->point, TeamIcon(member->teamType));
    elements_.emplace_back(&element);
  }
}

void SpecialEvent::OnSpecialEventInfo() {
  ButtonSound();
  // The notice needs the id from the stored record, so without one the button only plays its
  // sound.
  if (event) EventNoticeInfo::Open(event->noticeId, true);
}

void SpecialEvent::OnClose() {
  ButtonSound();
  Close();
}

engine::Template<SpecialEvent> SpecialEventTemplate() {
  return {
      "SpecialEvent", [](engine::Node& root) -> SpecialEvent& {
        auto& self = root.AddComponent<SpecialEvent>();
        popupui::Panel(root, {600, 1040});
        self.txtTitle = popupui::Text(root, "txtTitle", {.pos = {0, 470}, .size = {560, 56}}, 32);
        self.txtDetails =
            popupui::Text(root, "txtDetails", {.pos = {0, 360}, .size = {540, 130}}, 24);
        self.txtRankingTitle =
            popupui::Text(root, "txtRankingTitle", {.pos = {0, 268}, .size = {540, 44}}, 28);
        engine::Image& frame = ui::Image(root, "scroll", {.pos = {0, -90}, .size = {560, 660}},
                                         nullptr, engine::Color::FromRGBA8(0xF4, 0xE2, 0xCC));
        // Clips the rows to the frame while the content moves behind it.
        frame.node().AddComponent<engine::Mask>();
        auto& scroll = frame.node().AddComponent<engine::ScrollView>();
        scroll.horizontal = false;
        // Anchored along the frame's top edge with its pivot at the top, the content takes the
        // frame's width and grows downward as rows are added.
        engine::Node& content = ui::Box(frame.node(), "content",
                                        {.size = {0, 0},
                                         .anchor = ui::kTopLeft,
                                         .pivot = ui::kTop,
                                         .anchorMax = ui::kTopRight});
        auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
        // The group only places the rows and leaves them their own size of 540 by 96. Six rows
        // with gaps of 8 take 616 units before padding and fit the 660 of the frame; a seventh
        // makes 720 and needs scrolling.
        column.childForceExpandHeight = false;
        column.childForceExpandWidth = false;
        column.childControlWidth = false;
        column.childControlHeight = false;
        column.childAlignment = engine::TextAnchor::UpperCenter;
        column.spacing = 8;
        column.padding = {0, 0, 10, 10};
        content.AddComponent<engine::ContentSizeFitter>().verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        scroll.content = &content;
        self.elementParent = content;
        self.prefabElement = SpecialEventElementTemplate();
        // TeamIcon indexes this list by position, so the order matters and the fallback emblem
        // must stay fourth.
        self.spTeamIcon = {headerart::Load("event/team_1"), headerart::Load("event/team_2"),
                           headerart::Load("event/team_3"), headerart::Load("event/team_99")};
        popupui::CaptionButton(root, "btnInfo", {.pos = {-140, -470}, .size = {220, 72}},
                               "イベント詳細", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnSpecialEventInfo(); });
        popupui::CaptionButton(root, "btnClose", {.pos = {140, -470}, .size = {220, 72}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
