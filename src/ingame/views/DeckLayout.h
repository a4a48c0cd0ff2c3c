#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ingame/Trump/CardLayout.h"
#include "match/DaifugoLogic.h"

namespace engine {
class Node;
}

namespace mallowfen::daifugo {

class DeckView;
class Player;
class TrumpCard;

// One seat's hand on the table, laid out as a fan (or a straight row when
// `angle` is 0) around the layout's position. Slot i of `deck` is drawn at
// `cardLayoutList[i]`; during a trade `deck` may hold empty slots.
class DeckLayout : public engine::Component {
 public:
  using OnReadyDrop = std::function<void(std::vector<TrumpCard*> sropCardList)>;

  engine::Ref<engine::Node> node_link;
  engine::Vector3 center{0, 0, 0};
  float card_offset_x = 0.05f;
  float card_offset_z = 0.001f;
  float card_scale = 0.2f;
  float angle = 0;
  bool ura = false;
  float lerpSpeed = 20;
  float lerpSpeedRot = 20;
  std::vector<TrumpCard*> trade;
  std::vector<TrumpCard*> deck;
  std::vector<CardLayout> cardLayoutList;
  DeckView* deckView = nullptr;
  bool isBusy = false;

  virtual void Init(DeckView* owner);
  virtual void SortDeck();
  virtual void DealCard(TrumpCard* card);
  virtual void DropCard(const std::vector<int>& cardIdList, OnReadyDrop onReadyDrop) = 0;
  virtual void UpdateLayout(bool immidiate) = 0;
  virtual void StartSelectHand(const DaifugoLogic::HandInfoList& selectableHandList);
  virtual void StartSelectTrade() {}
  virtual void EndSelect() {}
  virtual void ReadyTrade(const std::vector<int>& cardIdList, bool show, bool isOther);

  void Refresh(const Player& player);
  void InitDeck(const std::vector<int>& cardIdList);
  void RemoveAllCard();
  std::vector<CardLayout> CalcLayout(engine::Vector3 rootPosition, int cardNum) const;
  void TradeCard(const std::vector<TrumpCard*>& tradeCardList, bool show);

  // Hand order: numbers 3 up to 2, then suits spade, heart, club, diamond;
  // jokers after every other card; empty slots last.
  static bool CardBefore(const TrumpCard* a, const TrumpCard* b);

 protected:
  // The slots for `cardNum` cards with pitch taken from `pitchNum` cards.
  std::vector<CardLayout> LayoutSlots(engine::Vector3 rootPosition, int cardNum,
                                      int pitchNum) const;
  // Moves every card toward its slot by this frame's fractions.
  void FollowTargets(bool immidiate, float dt);
  // Each frame: the anchor's position, when set.
  void FollowLink();
};

// An opponent's face-down hand.
class OtherDeckView : public DeckLayout {
 public:
  void DealCard(TrumpCard* card) override;
  void DropCard(const std::vector<int>& cardIdList, OnReadyDrop onReadyDrop) override;
  void UpdateLayout(bool immidiate) override;

 protected:
  void Update() override;
};

}  // namespace mallowfen::daifugo
