#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/highlow/HighAndLowCardOpenAnimation.h"
#include "home/highlow/HighAndLowSerif.h"
#include "home/highlow/HighAndLowWinAnimation.h"
#include "ui/AbstractPopup.h"

class highLowInfo;
class ImageNumber;
class HomePanel;
namespace mallowfen::protocol {
class selectHighLow;
class payBackHighLow;
}  // namespace mallowfen::protocol

// High & Low: the player stakes event chips and guesses whether the next
// card is high or low; the server draws, judges and keeps the streak.
class HighAndLow : public AbstractPopup {
 public:
  struct Bet {
    engine::Ref<engine::Node> parent;
    std::vector<engine::Ref<engine::Button>> btnBet;
  };
  struct HaL {
    engine::Ref<engine::Node> parent;
    std::vector<engine::Ref<engine::Node>> btnHaL;
  };
  struct Ready {
    engine::Ref<engine::Node> parent;
    engine::Ref<engine::Text> totalChip;
  };
  struct Playing {
    engine::Ref<engine::Node> parent;
    engine::Ref<engine::Node> playingBG;
    engine::Ref<engine::Button> btnPayOut;
    engine::Ref<engine::Text> totalChip;
    engine::Ref<engine::Text> getChip;
    engine::Ref<engine::Node> parentWin;
    engine::Ref<ImageNumber> winCount;
    engine::Ref<ImageNumber> winCountShadow;
  };
  struct Card {
    engine::Ref<engine::Node> back;
    engine::Ref<engine::Image> imgCard;
  };

  // Fields in the game's order.
  engine::Ref<engine::Text> txtDetails;
  engine::Ref<engine::Node> btnGamePlay;
  engine::Ref<engine::Node> btnAgain;
  Bet bet;
  HaL hal;
  Ready ready;
  Playing playing;
  Card card;
  engine::Ref<HighAndLowWinAnimation> highAndLowWinAnimation;
  engine::Ref<HighAndLowCardOpenAnimation> highAndLowCardOpenAnimation;
  engine::Ref<HighAndLowSerif> highAndLowSerif;
  std::shared_ptr<::highLowInfo> highLowInfo;
  int betCnt = 0;
  HomePanel* home = nullptr;
  std::vector<engine::SpritePtr> cards;
  int chipCnt = 0;
  int consecutiveWinCnt = 0;
  bool isClickHL = false;
  bool isClickPayBack = false;

  // Draws r in 0..99 for the choice of lines; uniform by default, replaced
  // by tests.
  std::function<int()> random;

  // The stakes of the bet buttons, in order: button i stakes 10^i.
  static constexpr int kBetButtons = 4;

  // The face number of a card id (0..51), -1 for an id outside the 52.
  static int FaceOf(int resultCardId);

  void ShowHighAndLow(std::shared_ptr<::highLowInfo> info);
  void SetPlayData();
  void ShowReady();
  void ShowPlaying();
  void SetCard(int resultCardId, bool isSuccess);
  void OpenedCard(bool isSuccess);
  void PayBack();

  // Buttons.
  void OnBet(int stake);
  void OnHighAndLow(bool high);
  void OnPayout();
  void OnAgain();
  void OnGamePlay();
  void OnHighAndLowInfo();
  void OnClose();

 protected:
  void Awake() override;

 private:
  void OnSelect(ClientBase::RESULTTYPE result,
                std::shared_ptr<mallowfen::protocol::selectHighLow> message, int stake);
  void OnPayBack(ClientBase::RESULTTYPE result,
                 std::shared_ptr<mallowfen::protocol::payBackHighLow> message);
  void Say(int id);
  int Draw();
};

// The popup "HighAndLow": "txtDetails", "btnGamePlay", "btnAgain", "bet"
// ("btnBet0".."btnBet3"), "hal" ("btnHigh", "btnLow"), "ready"
// ("totalChip"), "playing" ("playingBG", "btnPayOut", "totalChip",
// "getChip", "parentWin" with "winCountShadow" and "winCount"), "card"
// ("imgCard", "back"), "serif" ("imgMember", "txtSerif"), "win", "btnInfo",
// "btnClose".
engine::Template<HighAndLow> HighAndLowTemplate();
