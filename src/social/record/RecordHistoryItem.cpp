/*
 * Shows one match as a row of texts, a class picture and up to three item icons. The template
 * builds the row with its optional pictures hidden, and SetData fills it in. Icons arrive through
 * a load callback, so each is given its slot when requested and becomes visible only once its
 * sprite is there.
 */
#include "social/record/RecordHistoryItem.h"

#include <string>
#include <utility>

#include "data/model/userGameRecord.h"
#include "engine/scene/Node.h"
#include "services/image/ImageLoder.h"
#include "social/record/RecordScreenLayout.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

void RecordHistoryItem::SetData(const userGameRecordHistory& match, engine::SpritePtr classSprite) {
  if (txtTime) txtTime->text = CutServerText(match.elapsedDt);
  if (imgRank) {
    imgRank->SetSprite(classSprite);
    // The node is switched both ways, so a row filled again with a valid class gets its picture
    // back.
    imgRank->node().SetActive(classSprite != nullptr);
  }
  if (txtHeart) txtHeart->text = std::to_string(match.heartCnt);

  // Slots are hidden up front, so icons from an earlier call do not stay when the new match used
  // fewer items.
  for (const auto& image : imgTickets)
    if (image) image->node().SetActive(false);
  // Slots are handed out in request order, whatever order the loads finish in. With spoofingType
  // 2, no coin-up ticket and cardExpUpTicketId 3, slot 0 gets icon_narisumasi_01, slot 1 gets
  // icon_gticket_3_01 and slot 2 stays hidden.
  std::size_t next = 0;
  auto load = [&](const std::string& icon) {
    if (next >= imgTickets.size()) return;
    // The callback holds its own copy of this reference, because next and the other locals may be
    // gone by the time it runs.
    engine::Ref<engine::Image> slot = imgTickets[next++];
    ImageLoder::Ensure().LoadLocalSprite(
        folderIconItemPath, icon,
        [slot](engine::SpritePtr sp) {
          // A picture that does not load leaves its slot hidden.
          if (!slot || !sp) return;
          slot->SetSprite(std::move(sp));
          slot->node().SetActive(true);
        },
        true);
  };
  // The picture numbers run opposite to the type values: type 1 uses _02 and type 2 uses _01. At
  // most one of the two lines applies.
  if (match.spoofingType == 1) load("icon_narisumasi_02");
  if (match.spoofingType == 2) load("icon_narisumasi_01");
  if (match.coinUpTicketId != 0)
    load("icon_cticket_" + std::to_string(match.coinUpTicketId) + "_01");
  if (match.cardExpUpTicketId != 0)
    load("icon_gticket_" + std::to_string(match.cardExpUpTicketId) + "_01");
}

engine::Template<RecordHistoryItem> RecordHistoryItemTemplate() {
  return {
      "RecordHistoryItem", [](engine::Node& root) -> RecordHistoryItem& {
        root.rect().sizeDelta = {520, 96};
        ui::Image(root, "bg", ui::Fill(), recordui::Art("history_row"));
        auto& self = root.AddComponent<RecordHistoryItem>();
        engine::Text& time =
            popupui::Text(root, "txtTime", {.pos = {-130, 24}, .size = {240, 34}}, 20);
        time.alignment = engine::TextAnchor::MiddleLeft;
        self.txtTime = &time;
        engine::Image& rank =
            ui::Image(root, "imgRank", {.pos = {-180, -18}, .size = {120, 48}}, nullptr);
        rank.node().SetActive(false);
        self.imgRank = &rank;
        ui::Image(root, "imgHeartIcon", {.pos = {-70, -18}, .size = {36, 36}},
                  recordui::Art("heart"));
        engine::Text& heart =
            popupui::Text(root, "txtHeart", {.pos = {-20, -18}, .size = {60, 36}}, 24);
        heart.alignment = engine::TextAnchor::MiddleLeft;
        self.txtHeart = &heart;
        engine::Node& tickets = ui::Box(root, "imgTickets", {.pos = {140, 0}, .size = {216, 72}});
        // Three slots suffice: one for the impersonation and one for each kind of ticket. Their
        // centres lie at x = -72, 0 and 72.
        for (int i = 0; i < 3; ++i) {
          engine::Image& slot = ui::Image(
              tickets, "imgTicket" + std::to_string(i),
              {.pos = {-72.0f + 72.0f * static_cast<float>(i), 0}, .size = {64, 64}}, nullptr);
          slot.node().SetActive(false);
          self.imgTickets[static_cast<std::size_t>(i)] = &slot;
        }
        return self;
      }};
}
