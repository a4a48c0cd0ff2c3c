#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/card/Common_Card.h"

class MstIdolCard;
class userIdolCard;
namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// A card cell of the card list and the archive: an owned card with its level
// (or MAX), its rate and the in-deck and home-lock marks, or a card not owned
// as its season's back with the season's caption.
class CardItem : public engine::Component {
 public:
  using OnClickDelegate = std::function<void(std::shared_ptr<userIdolCard> card)>;

  struct CardData {
    static constexpr const char* normalColor = "FFFFFFFF";
    static constexpr const char* maxColor = "FFF000FF";
    engine::Ref<engine::Node> node;
    engine::Template<Common_Card> prefabCommon_Card;
    engine::Ref<Common_Card> common_card;
    engine::Ref<engine::Node> imgLock;
    engine::Ref<engine::Node> imgSet;
    engine::Ref<engine::Text> txt;
    engine::Ref<engine::Node> nodeText;
    std::shared_ptr<::userIdolCard> userIdolCard;
    // The level (or MAX at maxLevel; 0: the card's maximum is not known) and
    // the rate, in the text.
    void SetTextData(int maxLevel);
  };
  struct NoHaveCardData {
    engine::Ref<engine::Image> imgBack;
    engine::Ref<engine::Text> txt;
  };
  struct SeseasonTextColor {
    int seseason = 0;
    engine::Color color;
  };

  CardData cardData;
  NoHaveCardData noHaveCardData;
  std::vector<SeseasonTextColor> colorSeseason;

  std::shared_ptr<::userIdolCard> userIdolCard() const { return cardData.userIdolCard; }

  void Initialize();
  // Owned when `card` is given. A master card missing (outside the member's
  // cards) shows an owned card on the placeholder picture with its level and
  // no MAX; a card not owned without its master record stays empty.
  void SetCardData(std::shared_ptr<MstIdolCard> mstIdolCard, std::shared_ptr<::userIdolCard> card,
                   bool isSet, OnClickDelegate onClickDelegate);
  void ActiveSetIcon(bool on);
  void ActiveLockIcon(bool on);

 private:
  // Numbers the fills: a season picture answering for an earlier one (the
  // grid reuses its cells) is dropped.
  int fill_ = 0;
};

// "CardItem" (placeholder art): the owned look "node" (picture, "imgSet",
// "imgLock", "nodeText" with "txt") and the season look "imgBack" with "txt".
engine::Template<CardItem> CardItemTemplate();
// The cell's size in the grids.
inline constexpr float kCardItemWidth = 132;
inline constexpr float kCardItemHeight = 186;
