/*
 * Shows one card in a grid cell that is used again and again for different cards. SetCardData
 * first clears the cell through Initialize, then takes one of two paths: an owned card fills the
 * card widget, the level text and the deck mark, while a card not owned gets the back and caption
 * of its season. The season picture arrives through a callback, so it is checked against the fill
 * counter before it is shown. The icon setters change one mark each and must be called after
 * SetCardData, which hides both marks first.
 */
#include "collection/card/CardItem.h"

#include <utility>

#include "data/master/MstIdolCard.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "services/image/ImageLoder.h"
#include "ui/Layout.h"
#include "ui/card/CardPctgText.h"

namespace {

void SetActive(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* p = n.get()) p->SetActive(on);
}

}  // namespace

// Writes two lines of rich text, each with its own colour. With maxLevel 80, a card at level 80
// shows MAX in maxColor and one at level 79 shows 79 in normalColor. With maxLevel 0 the number is
// shown at any level. A rate of zero or less becomes a dash instead of a percentage. Without a
// text or a card nothing changes, so userIdolCard has to be set first.
void CardItem::CardData::SetTextData(int maxLevel) {
  engine::Text* t = txt.get();
  if (!t || !userIdolCard) return;
  const bool max = maxLevel > 0 && userIdolCard->level >= maxLevel;
  const std::string level =
      max ? std::string("MAX") : mallowfen::Format("{0}", userIdolCard->level);
  const int pctg = userIdolCard->suicidePctgNum;
  const std::string rate = pctg > 0 ? CardPctgText(pctg) + "％" : std::string("ー");
  t->text = std::string("<color=#") + (max ? maxColor : normalColor) + ">" + level +
            "</color>\n<color=#FFFFFFFF>" + rate + "</color>";
  t->node().SetActive(true);
  SetActive(nodeText, true);
}

// Returns the cell to a blank state in which both looks are hidden. It is called at the start of
// each SetCardData, so nothing from the previous card stays visible, and raising fill_ makes
// pending picture loads outdated.
void CardItem::Initialize() {
  ++fill_;
  cardData.userIdolCard.reset();
  SetActive(cardData.node, false);
  if (engine::Text* t = cardData.txt.get()) {
    t->text.clear();
    t->node().SetActive(false);
  }
  SetActive(cardData.nodeText, false);
  SetActive(cardData.imgLock, false);
  SetActive(cardData.imgSet, false);
  // The card widget is created on the first fill and kept for later ones, so scrolling does not
  // instantiate it again. Without a parent node or a usable template the cell simply has no
  // picture.
  if (!cardData.common_card) {
    if (engine::Node* at = cardData.node.get(); at && cardData.prefabCommon_Card.build) {
      Common_Card& widget = engine::Instantiate(cardData.prefabCommon_Card, *at);
      widget.node().SetAsFirstSibling();  // under the text and the marks
      cardData.common_card = widget;
    }
  }
  if (engine::Text* t = noHaveCardData.txt.get()) {
    t->text.clear();
    t->node().SetActive(false);
  }
  if (engine::Image* back = noHaveCardData.imgBack.get()) back->node().SetActive(false);
}

void CardItem::SetCardData(std::shared_ptr<MstIdolCard> mst, std::shared_ptr<::userIdolCard> card,
                           bool isSet, OnClickDelegate onClick) {
  Initialize();
  cardData.userIdolCard = card;
  if (card) {
    if (Common_Card* widget = cardData.common_card.get()) {
      std::shared_ptr<::userIdolCard> held = card;
      widget->SetCardData(
          mst,
          [held, onClick](std::shared_ptr<MstIdolCard> tapped) {
            // A card missing from the table taps with no record.
            const int tappedId = tapped ? tapped->cardId : 0;
            const int want = tapped ? held->cardId : 0;
            // The tap counts only if the record reported by the widget belongs to the card held
            // here: a cell filled with card 12 ignores a tap that reports card 15. Without a
            // record both ids are 0, so the tap passes. The sound comes after this check, so
            // ignored taps are silent.
            if (tappedId != want || !onClick) return;
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
            onClick(held);
          },
          nullptr, nullptr, false);
    }
    SetActive(cardData.node, true);
    cardData.SetTextData(mst ? mst->maxLevel : 0);
    SetActive(cardData.imgSet, isSet);
    return;
  }
  if (!mst || mst->seasonId < 1) return;
  // Four backs and colours repeat over the seasons: seasonId 4 gives (3 % 4) + 1 = 4, and seasonId
  // 5 gives (4 % 4) + 1 = 1. Subtracting 1 first keeps the result within 1 to 4, and seasonId
  // below 1 has already returned.
  const int season = ((mst->seasonId - 1) % 4) + 1;
  const SeseasonTextColor* entry = nullptr;
  for (const SeseasonTextColor& c : colorSeseason) {
    if (c.seseason == season) {
      entry = &c;
      break;
    }
  }
  if (!entry) return;
  // The cell may be destroyed or refilled before the sprite arrives. The Ref covers the first case
  // and the copied counter the second.
  engine::Ref<CardItem> self(this);
  const int fill = fill_;
  ImageLoder::Ensure().LoadLocalSprite(
      "cardList", mallowfen::Format("season{0}", season),
      [self, fill](engine::SpritePtr sp) {
        CardItem* item = self.get();
        if (!item || item->fill_ != fill) return;
        if (engine::Image* back = item->noHaveCardData.imgBack.get()) {
          back->SetSprite(std::move(sp));
          back->node().SetActive(true);
        }
      },
      true);
  if (engine::Text* t = noHaveCardData.txt.get()) {
    // The caption uses the real season number, not the repeated one: seasonId 5 reads "Season 5"
    // in the colour of entry 1. It does not wait for the picture.
    t->text = mallowfen::Format("Season {0}", mst->seasonId);
    t->SetColor(entry->color);
    t->node().SetActive(true);
  }
}

void CardItem::ActiveSetIcon(bool on) {
  SetActive(cardData.imgSet, on);
}

void CardItem::ActiveLockIcon(bool on) {
  SetActive(cardData.imgLock, on);
}

engine::Template<CardItem> CardItemTemplate() {
  return {"CardItem", [](engine::Node& root) -> CardItem& {
            using engine::Color;
            ui::Rect{.size = {kCardItemWidth, kCardItemHeight}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<CardItem>();
            const ui::Rect picture{.size = {kCardItemWidth, kCardItemHeight}};

            engine::Image& back = ui::Image(root, "imgBack", picture, nullptr);
            back.node().SetActive(false);
            self.noHaveCardData.imgBack = back;
            engine::Text& season =
                ui::Label(root, "txtSeason", {.pos = {0, -60}, .size = {128, 36}}, 22);
            season.node().SetActive(false);
            self.noHaveCardData.txt = season;

            engine::Node& node = ui::Box(root, "node", picture);
            self.cardData.node = node;
            self.cardData.prefabCommon_Card =
                Common_CardTemplate(Common_Card_Base::card_small, picture);
            // Two lines: the level (or MAX) over the rate.
            engine::Image& text = ui::Image(node, "nodeText", {.pos = {0, -59}, .size = {128, 64}},
                                            nullptr, Color::FromRGBA8(0x10, 0x10, 0x18, 0xC8));
            engine::Text& txt = ui::Label(text.node(), "txt", ui::Fill(), 19);
            txt.lineSpacing = 0.85f;
            txt.verticalOverflow = engine::VerticalWrapMode::Overflow;
            self.cardData.nodeText = text.node();
            self.cardData.txt = txt;
            engine::Image& set = ui::Image(node, "imgSet", {.pos = {-40, 70}, .size = {48, 30}},
                                           nullptr, Color::FromRGBA8(0x30, 0xA0, 0xE0));
            ui::Label(set.node(), "caption", ui::Fill(), 18, "SET");
            self.cardData.imgSet = set.node();
            engine::Image& lock = ui::Image(node, "imgLock", {.pos = {44, 70}, .size = {36, 30}},
                                            nullptr, Color::FromRGBA8(0x40, 0x40, 0x48, 0xE0));
            ui::Label(lock.node(), "caption", ui::Fill(), 18, "鍵");
            self.cardData.imgLock = lock.node();
            node.SetActive(false);

            // The keys must cover 1 to 4, the values SetCardData computes. A season without an
            // entry here would leave the cell blank, with neither picture nor caption.
            self.colorSeseason = {{1, Color::FromRGBA8(0xC0, 0x30, 0x60)},
                                  {2, Color::FromRGBA8(0x20, 0x60, 0xA0)},
                                  {3, Color::FromRGBA8(0x90, 0x60, 0x10)},
                                  {4, Color::FromRGBA8(0x30, 0x80, 0x30)}};
            return self;
          }};
}
