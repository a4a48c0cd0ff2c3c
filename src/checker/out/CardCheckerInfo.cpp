/*
 * Shows one card in a popup, with its texts, its picture, the picture before evolution and a
 * zoomed view, and pages through the list it was opened with. Show stores the card and list and
 * finds the card's position; OnCardChange moves that position, and both then redraw through
 * SetCardInfo. Which of btnBefore and btnAfter is active doubles as the record of which picture is
 * on display, and OnCardZoom reads it. The template at the end builds the nodes and wires the
 * buttons to these handlers.
 */
#include "checker/out/CardCheckerInfo.h"

#include <string>
#include <utility>

#include "collection/card/CardView.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/card/Common_Card.h"

namespace OutGameChecker {

namespace {

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
  if (node) node->SetActive(active);
}

bool IsActive(const engine::Ref<engine::Node>& node) {
  return node && node->activeSelf();
}

void SetText(engine::Text* text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace

// The position is found by cardId, not by pointer, and the first match wins. A card that is not in
// the list is still shown with mstIndex -1: next then goes to entry 0, while previous computes -2
// and does nothing.
void CardCheckerInfo::Show(std::shared_ptr<MstIdolCard> card,
                           std::vector<std::shared_ptr<MstIdolCard>> cards) {
  mstIdolCard = std::move(card);
  mstIdolCards = std::move(cards);
  if (!mstIdolCard) return;
  mstIndex = -1;
  for (std::size_t i = 0; i < mstIdolCards.size(); ++i) {
    if (mstIdolCards[i] && mstIdolCards[i]->cardId == mstIdolCard->cardId) {
      mstIndex = static_cast<int>(i);
      break;
    }
  }
  SetCardInfo();
}

// Needs a non-null mstIdolCard, which Show and OnCardChange check before calling.
void CardCheckerInfo::SetCardInfo() {
  SetCardImg();
  SetCardProfile();
  // Only a card of even rarity (evolved) with a positive beforeEvolveCardId offers the earlier
  // picture: rarity 4 with id 120 shows the button, rarity 3 does not.
  SetActive(btnBefore, mstIdolCard->rarityType % 2 == 0 && mstIdolCard->beforeEvolveCardId > 0);
  // Each newly drawn card starts on its own picture, so a switch made on the previous card must
  // not carry over.
  SetActive(btnAfter, false);
}

void CardCheckerInfo::SetCardImg() {
  // The picture component is made once and reused for later cards. Without a parent node or
  // template nothing is made, and the next call tries again.
  if (!common_card) {
    if (!cardNode || !prefabCommonCard.build) return;
    common_card = &engine::Instantiate(prefabCommonCard, *cardNode);
    common_card->SetCardData(mstIdolCard, nullptr, nullptr, nullptr, false);
    return;
  }
  common_card->ChangeCardImage(mstIdolCard->cardId, mstIdolCard, false);
}

void CardCheckerInfo::SetCardProfile() {
  SetText(txtName, mstIdolCard->cardName);
  SetText(txtCardId, mallowfen::Format("{0}", mstIdolCard->cardId));
  SetText(txtCardGet, mstIdolCard->takingWay);
  SetText(txtSkillPeriod, mstIdolCard->sucidePeriod);
}

void CardCheckerInfo::OnCardBefore() {
  popupsound::Button();
  if (!mstIdolCard) return;
  // The buttons swap as a pair. An active btnAfter means the picture before evolution is showing.
  SetActive(btnBefore, false);
  SetActive(btnAfter, true);
  if (common_card) common_card->ChangeCardImage(mstIdolCard->beforeEvolveCardId, nullptr, false);
}

void CardCheckerInfo::OnCardAfter() {
  popupsound::Button();
  if (!mstIdolCard) return;
  SetActive(btnAfter, false);
  SetActive(btnBefore, true);
  if (common_card) common_card->ChangeCardImage(mstIdolCard->cardId, nullptr, false);
}

void CardCheckerInfo::OnCardZoom() {
  popupsound::Button();
  std::shared_ptr<MstIdolCard> target = mstIdolCard;
  // Zoom follows the picture on display, so the earlier card is looked up in the master data. If
  // it is not found, no view opens.
  if (target && IsActive(btnAfter)) {
    MasterData* master = MasterData::Instance();
    target = master && master->mstIdolCardList
                 ? master->mstIdolCardList->FindByCardId(target->beforeEvolveCardId)
                 : nullptr;
  }
  if (!target) return;
  MenuPopup* manager = MenuPopup::Instance();
  CardView* view = manager && prefabCardView.build
                       ? manager->AddPlaced(prefabCardView, PopupPlace::unstacked, "CardView")
                       : nullptr;
  if (!view) return;
  // The callbacks hold a Ref and check it on each call, so they do nothing once this popup is
  // gone.
  engine::Ref<CardCheckerInfo> self(this);
  view->SetCardData(
      target,
      [self] {
        if (CardCheckerInfo* info = self.get()) SetActive(info->goDark, false);
      },
      [self] {
        if (CardCheckerInfo* info = self.get()) SetActive(info->goDark, true);
      });
}

void CardCheckerInfo::OnCardChange(bool isNext) {
  // With three cards and mstIndex 2, next gives 3 and returns before the sound, leaving card and
  // position unchanged.
  const int index = mstIndex + (isNext ? 1 : -1);
  if (index < 0 || index >= static_cast<int>(mstIdolCards.size())) return;
  std::shared_ptr<MstIdolCard> card = mstIdolCards[static_cast<std::size_t>(index)];
  if (!card) return;
  popupsound::Button();
  mstIdolCard = std::move(card);
  mstIndex = index;
  SetCardInfo();
}

void CardCheckerInfo::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<CardCheckerInfo> CardCheckerInfoTemplate() {
  return {
      "CardCheckerInfo", [](engine::Node& root) -> CardCheckerInfo& {
        popupui::Panel(root, {620, 1040});
        auto& self = root.AddComponent<CardCheckerInfo>();
        self.prefabCommonCard = Common_CardTemplate(Common_Card_Base::card_middle);
        self.prefabCardView = CardViewTemplate();
        self.cardNode = &ui::Box(root, "cardNode", {.pos = {0, 240}, .size = {320, 448}});
        auto text = [&root](const char* name, float y, float size) {
          return &popupui::Text(root, name, {.pos = {0, y}, .size = {560, 48}}, size);
        };
        self.txtName = text("txtName", -20, 30);
        self.txtCardId = text("txtCardId", -72, 24);
        self.txtCardGet = text("txtCardGet", -124, 24);
        self.txtSkillPeriod = text("txtSkillPeriod", -176, 24);
        auto button = [&root](const char* name, float x, float y, const char* caption) -> auto& {
          return popupui::CaptionButton(root, name, {.pos = {x, y}, .size = {170, 64}}, caption);
        };
        engine::Button& before = button("btnBefore", -190, -260, "進化前");
        before.onClick.AddListener([&self] { self.OnCardBefore(); });
        self.btnBefore = &before.node();
        // Shares btnBefore's position, so the two must not be active together.
        engine::Button& after = button("btnAfter", -190, -260, "進化後");
        after.onClick.AddListener([&self] { self.OnCardAfter(); });
        self.btnAfter = &after.node();
        after.node().SetActive(false);
        button("btnZoom", 190, -260, "拡大").onClick.AddListener([&self] { self.OnCardZoom(); });
        button("btnPrev", -190, -360, "前へ").onClick.AddListener([&self] {
          self.OnCardChange(false);
        });
        button("btnNext", 190, -360, "次へ").onClick.AddListener([&self] {
          self.OnCardChange(true);
        });
        popupui::CaptionButton(root, "btnClose", {.pos = {0, -460}, .size = {240, 64}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        // Black at 60% opacity, hidden until a zoom view callback turns it on.
        engine::Image& dark =
            ui::Image(root, "goDark", ui::Fill(), nullptr, engine::Color{0, 0, 0, 0.6f});
        dark.node().SetActive(false);
        self.goDark = &dark.node();
        return self;
      }};
}

}  // namespace OutGameChecker
