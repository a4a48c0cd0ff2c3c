#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "api/ClientBase.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Template.h"
#include "ingame/views/DaifugoSceneCallbacks.h"
#include "match/DaifugoLogic.h"
#include "match/Game.h"
#include "match/controller/ControllerEvent.h"
#include "match/controller/DaifugoSceneService.h"
#include "match/controller/GameController.h"

namespace engine {
class Node;
class Toggle;
}  // namespace engine

namespace mallowfen::protocol {
class endSingleGame;
}

namespace mallowfen::daifugo {

class BgControl;
class Command;
class DeckView;
class FxView;
class GameResult;
class IntroductionView;
class LocalServer;
class MemberInfoView;
class NavigationView;
class Result1;
class Result2;
class Result_gp;
class ShutampSelect;
class TimerView;
struct EndSingleGameParam;

// The conductor of one match on screen, at the root of the "daifugo" scene.
// It owns the views, the controller and, offline, the referee; it executes
// the waiting match notices one at a time, each only after every event of the
// one before has been played, takes the player's moves and toggles to the
// referee or the match server, and leads from the introduction through play
// to the results and back to the menu.
class DaifugoScene : public engine::Singleton<DaifugoScene, engine::Component, engine::Keep::Scene>,
                     public DaifugoSceneService,
                     public DaifugoSceneCallbacks {
 public:
  enum class PHASE : int {
    HALT = -1,
    INIT = 0,
    INTRODUCTION = 1,
    DEAL_CARD = 2,  // not entered
    TRADE_CARD = 3,
    PLAY = 4,
    RESULT = 5,
    FINISH = 6,  // not entered
  };

  // The loaded match scene (not the seam's Instance()).
  using engine::Singleton<DaifugoScene, engine::Component, engine::Keep::Scene>::Instance;

  // --- scene references
  engine::Ref<FxView> fxView;
  engine::Ref<DeckView> deckView;
  engine::Ref<MemberInfoView> memberInfoView;
  engine::Ref<NavigationView> navigationView;
  engine::Ref<ShutampSelect> shutampSelect;
  engine::Ref<TimerView> timerView;
  engine::Ref<BgControl> bgControl;
  engine::Ref<engine::Node> exchangeView;
  engine::Ref<engine::Node> waitingView;
  engine::Ref<engine::Node> popup_node;
  engine::Template<IntroductionView> prefabIntroduction;
  engine::Template<Result1> prefabResult1;
  engine::Template<Result2> prefabResult2;
  engine::Template<Result_gp> prefabResultGP;
  engine::Ref<engine::Node> bonusTime;
  engine::Ref<engine::Node> rule_kakumei_on;
  engine::Ref<engine::Node> rule_kakumei_off;
  engine::Ref<engine::Node> rule_kaidan_on;
  engine::Ref<engine::Node> rule_kaidan_off;
  engine::Ref<engine::Node> rule_sibari_suuji_on;
  engine::Ref<engine::Node> rule_sibari_suuji_off;
  engine::Ref<engine::Node> rule_sibari_suite_on;
  engine::Ref<engine::Node> rule_sibari_suite_off;
  engine::Ref<engine::Node> rule_sibari_suite_spade;
  engine::Ref<engine::Node> rule_sibari_suite_diamond;
  engine::Ref<engine::Node> rule_sibari_suite_heart;
  engine::Ref<engine::Node> rule_sibari_suite_club;
  engine::Ref<engine::Toggle> toggleNavi;
  engine::Ref<engine::Toggle> toggleShutamp;
  engine::Ref<engine::Toggle> toggleAuto;
  engine::Ref<engine::Toggle> toggleAutoPass;
  engine::Ref<engine::Toggle> toggleProfile;

  float NPCWait = 0.8f;
  std::unique_ptr<LocalServer> localServer;
  std::unique_ptr<GameController> gameController;
  PHASE phase = PHASE::HALT;
  float phase_wait = 0;
  bool isReady = false;
  std::deque<std::unique_ptr<ControllerEvent>> waitingEventList;
  bool pauseEvent = false;
  int lastTebanGuideId = 0;
  float initTimeoutTimer = 5;
  bool isDuringSelectHand = false;
  bool isDuringSelectTrade = false;
  bool isKakumei = false;
  bool isKaidan = false;
  std::uint8_t flagShibari = 0;
  engine::Ref<IntroductionView> instanceIntroduction;

  DaifugoScene();
  ~DaifugoScene() override;

  // --- DaifugoSceneService
  void EnqueueEvent(std::unique_ptr<ControllerEvent> ev) override;
  void OnError() override;

  // --- DaifugoSceneCallbacks (from the views)
  void OnDealEnd() override;
  void OnSelectHand(const std::vector<int>* dropCardList) override;
  void OnSelectHand(const std::vector<int>& dropCardList) { OnSelectHand(&dropCardList); }
  void OnSelectPass() override;
  void OnSelectTrade(const std::vector<int>& tradeCardList) override;
  void OnSelectShutamp(int shutampId) override;
  void OnShakeCyalume() override;
  void OnSwitchCyalume(int index, bool on) override;
  void OnToggleNavi(bool b);
  void OnToggleShutamp(bool b);
  void OnToggleAuto(bool b);
  void OnToggleAutoPass(bool b);
  void OnToggleProfile(bool b);
  void UpdateStateIcons();
  void RefreshGuide();
  void AutoPlay();

  // The first waiting notice of type T, taken off the list; null for none.
  template <class T>
  std::shared_ptr<T> GetCommand();

  // --- playback (one event) and the end of the match
  void ExecuteEvent(const ControllerEvent& evt);
  void OnEndGame();
  void SendEndMahjong(int retryCount, const EndSingleGameParam& param);
  // The report's reply: a timed-out one is sent again (four times at most),
  // a successful one shows its result.
  void OnEndSingleGame(ClientBase::RESULTTYPE result,
                       std::shared_ptr<protocol::endSingleGame> message, int retryCount,
                       EndSingleGameParam param);
  void ShowResult1(std::shared_ptr<GameResult> result);
  void ShowResult2(std::shared_ptr<GameResult> result);
  void ShowResultGp(std::shared_ptr<GameResult> result);
  void Exit();

  // The guide line of the player's own turn for these legal hands (the turn
  // is not passed and auto play is off). Shows it; the id or 0 for a free
  // text or the empty line.
  int ShowTebanGuide(const DaifugoLogic::HandInfoList& hands);

  // The number of endSingleGame requests sent for the current result.
  int endSingleGameSends = 0;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InitScene();
  void InitUI();
  void UpdateUI();
  void StartScene();
  void ShowIntroduction();
  void OnFinishIntroduction();
  void ProcessLocalEvents();
  void UpdateNetworkCommands();
  void ShowShutamp(int who, int shutampId);
  void ShakeCyalume(int who, const std::vector<int>* cyalumeIdList);
  void CheckHayauchi();
  void ShowFailure();
  bool SeatOk(int who) const;
  // Whether the result can be shown: its places name the four seats, each
  // once and each with a player, and a grand-prix event comes with a class
  // entry.
  bool ResultShowable(const GameResult& result) const;
  bool EventSeatsOk(const ControllerEvent& evt) const;
  void DispatchEvent(const ControllerEvent& evt);
  void StartTrade();
  void TurnPlayer(int who, bool isPassed);
  void UpdateRanking(const EvtUpdateRanking& evt);
  void DealGuide();
  void Guide(int id);

  engine::Routine DoStartGame(int startPlayerIndex);
  engine::Routine DoEndGame(std::shared_ptr<GameResult> result);
  engine::Routine DoEndPeriod();
  engine::Routine DoDropCard(int who, std::vector<int> dropCardList);
  engine::Routine DoPass(int who);
  engine::Routine DoShibari(int who, std::uint8_t flag);
  engine::Routine DoKaidan(int who);
  engine::Routine DoHachigiri(int who);
  engine::Routine DoKakumei(int who);
  engine::Routine DoKakumeiKaeshi(int who);
  engine::Routine DoSupesanKaeshi(int who);
  engine::Routine DoAgari(int who, std::vector<EvtUpdateRanking::UpdateData> updateList);
  engine::Routine DoHansoku(int who, std::vector<EvtUpdateRanking::UpdateData> updateList);
  engine::Routine DoMiyakoOchi(int who, std::vector<EvtUpdateRanking::UpdateData> updateList);
  engine::Routine NPCThink(int who, float wait);
  engine::Routine waitAutoPlay();
  engine::Routine WaitTableIdle(float limit);

  bool IsMe(int who) const;
  Player* Me();

  // The match state, looked up at each use.
  static Game& game() { return Game::Instance(); }

  bool exited_ = false;
};

template <class T>
std::shared_ptr<T> DaifugoScene::GetCommand() {
  auto& list = game().noticeCommands;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (auto hit = std::dynamic_pointer_cast<T>(*it)) {
      list.erase(it);
      return hit;
    }
  }
  return nullptr;
}

}  // namespace mallowfen::daifugo
