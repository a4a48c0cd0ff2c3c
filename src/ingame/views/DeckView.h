#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "ingame/views/ViewLog.h"
#include "match/DaifugoLogic.h"

namespace mallowfen::daifugo {

class DaifugoSceneCallbacks;
class DeckLayout;
class FieldDeck;
class TrumpCard;

// The card table: every card object of the match, the four seat hands (view
// 0 the local player's, 1 to 3 the opponents' face down, counted from the
// local seat) and the field pile. The scene calls it for every card
// movement and waits while `isBusy`. It notes each call (ViewLog) for the
// tests and the headless runs.
class DeckView : public engine::Component, public ViewLog {
 public:
  // Makes one card object under `parent`; the table has no cards without it.
  std::function<TrumpCard*(engine::Node& parent)> prefabTrumpCard;
  std::array<DeckLayout*, 4> views{};
  FieldDeck* field = nullptr;
  // The card objects of the match, one per id (101 .. 413, 1001, 1002).
  std::vector<TrumpCard*> cards;

  void Init(DaifugoSceneCallbacks* scene);
  bool isBusy() const { return busy_; }

  TrumpCard* CreateCard(int cardId);
  // The first card with this id; null for an id no card shows.
  TrumpCard* GetCard(int cardId) const;

  void Refreash();
  void Clear();
  void ClearField();
  // With `immidiate` (a rejoin) the hands show at once.
  void StartDealCard(bool immidiate);
  void ReadyTradeCard(int seat, const std::vector<int>& cards, bool show);
  void DoTradeCard(int a, int b);
  void DropCard(int seat, const std::vector<int>& cards);
  void StartSelectHand(const DaifugoLogic::HandInfoList& hands);
  void StartSelectTrade();
  void EndSelect();

  // The player's choices from the hand, relayed to the scene.
  void OnSelectHand(const std::vector<int>& dropCardIdList);
  void OnSelectPass();
  void EndSelectTradeCard(const std::vector<int>& cardList);

  // The view index of a seat, counted from the local player.
  int ViewOf(int seat) const;

 protected:
  void Update() override;

 private:
  DeckLayout* View(int seat) const;
  void StackCard();
  engine::Routine DoDeal();
  engine::Routine DoTrade(DeckLayout* a, DeckLayout* b);
  engine::Routine WaitField(bool skipFirst);

  DaifugoSceneCallbacks* scene_ = nullptr;
  bool dealPending_ = false;
  bool busy_ = false;
};

}  // namespace mallowfen::daifugo
