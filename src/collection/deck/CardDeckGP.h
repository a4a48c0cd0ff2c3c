#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class CardDeckItemUI;
class userIdolCardDeck;

namespace engine {
class Node;
class Text;
}  // namespace engine

// The grand-prix deck panel of the event popup: one of the player's saved
// decks (not the working copy) of the panel's kind, each card's grand-prix
// rate and their plain sum, the event's bonus card and the current favourite
// member; paging stays in the panel until the popup asks IsChanged.
class CardDeckGP : public engine::Component {
 public:
  struct DeckNum {
    engine::Ref<engine::Text> txtNow;
    engine::Ref<engine::Text> txtMax;
    int now = 0;
    int max = 0;
    int deckId = 0;
    bool isNormal = true;

    void Initialize(bool isNormal);
    void SetDeckNum(int now, int max);
  };

  DeckNum deckNum;
  engine::Ref<engine::Text> txtComment;
  engine::Template<CardDeckItemUI> prefabCardDeckItemUI;
  std::vector<engine::Ref<CardDeckItemUI>> deckCards;
  std::array<engine::Ref<engine::Node>, 5> goDeckItemUINode;
  engine::Ref<engine::Text> txtOshiMemberName;
  engine::Ref<engine::Text> txtTotalGP;
  std::shared_ptr<userIdolCardDeck> selectDeck;
  bool isNormal = true;

  void Initialize(const std::string& cardName);
  void SetData(bool isNormal);
  void Hide();
  void OnChangeDeck(bool next);
  // (true, the deck shown) when it differs from deckId and holds a card;
  // else (false, 0).
  std::pair<bool, int> IsChanged(int deckId) const;

  // "12.5" of 1245 hundredths: one decimal, half up, in integers.
  static std::string TotalText(int64_t hundredths);

 private:
  void Rebuild();
};

engine::Template<CardDeckGP> CardDeckGPTemplate(bool isNormal);
