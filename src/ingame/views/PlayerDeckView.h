#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "ingame/views/DeckLayout.h"
#include "match/DaifugoLogic.h"
#include "match/Player.h"

namespace engine {
class Button;
class Camera;
class Node;
}  // namespace engine

namespace mallowfen::daifugo {

class Game;
class MatchRandom;
class TimerView;

// The local player's hand, face up at the bottom of the table. Besides the
// layout it lets the player choose cards by touch: on the player's turn it
// marks which cards can take part in a legal play, completes a play that has
// only one form, raises the selected cards and sends the chosen play, a pass
// or the trade cards back through the card table. It runs the turn timer,
// passes by itself when nothing can be played and auto pass is on, and
// plays or passes for the player at time-out.
class PlayerDeckView : public DeckLayout {
 public:
  engine::Camera* camera = nullptr;
  engine::Ref<engine::Node> nodeField;
  TimerView* timerView = nullptr;
  engine::Ref<engine::Button> button_drop;
  engine::Ref<engine::Button> button_cancel;
  engine::Ref<engine::Button> button_pass_normal;
  engine::Ref<engine::Button> button_pass_simple;
  engine::Ref<engine::Button> button_exchange;
  std::uint32_t rayhitLayer = 1u << 8;
  float selected_offset = 0.05f;

  bool isSelectingDropCard = false;
  bool isSelectingTradeCard = false;
  std::vector<int> selectedCardList;
  TrumpCard* lastSelectedCard = nullptr;
  DaifugoLogic::HandInfoList selectHandList;
  std::optional<DaifugoLogic::HandInfo> matchedHand;
  std::vector<TrumpCard*> autoCancelList;
  Player::TradeInfo tradeInfo;
  bool enableDrag = false;
  bool isPressed = false;
  bool isDragging = false;
  engine::Vector3 posPressStart, posPressCurrent;
  std::vector<CardLayout> draggingLayout;
  float autoPassTimer = 0;

  void Init(DeckView* owner) override;
  void SortDeck() override;
  void DealCard(TrumpCard* card) override;
  void DropCard(const std::vector<int>& cardIdList, OnReadyDrop onReadyDrop) override;
  void UpdateLayout(bool immidiate) override;
  void StartSelectHand(const DaifugoLogic::HandInfoList& selectableHandList) override;
  void StartSelectTrade() override;
  void EndSelect() override;
  void ReadyTrade(const std::vector<int>& cardIdList, bool show, bool isOther) override;

  void UpdateSelectable(const DaifugoLogic::HandInfoList& list);
  void UpdateSelection();
  void UpdateTradeCardSelect();
  void ClearSelect();
  void OnButtonDrop();
  void OnButtonPass();
  void OnButtonCancel();
  void OnButtonTrade();
  void OnTimeupSelectHand();
  void OnTimeupTrade();
  bool CheckAutoPass();
  void BeginDrag();
  void EndDrag();
  void CancelDrag() { isDragging = false; }
  std::vector<CardLayout> CalcDragLayout(engine::Vector3 rootPosition, int cardNum) const;

 protected:
  void Update() override;

 private:
  Game& G() const;
  Player* Me() const;
  void RefreshSelection();
  void ShowPass(bool on);
  bool cancelUsable_ = false;
};

}  // namespace mallowfen::daifugo
