/*
 * Runs the match scene's set-up, its frame step and the player's input. Start creates the
 * controller and, offline, a local referee; InitScene then prepares the views and arms the INIT
 * phase, which Update leaves once assets and introduction are ready or a time limit expires. From
 * then on each frame plays at most one event from waitingEventList and executes the next notice
 * only when that list is empty and pauseEvent is false. Moves travel the other way, from the views
 * to the socket link online or to localServer offline, and the isDuringSelect flags let each
 * prompt be answered only once.
 */
#include "ingame/DaifugoScene.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/Main.h"
#include "app/SceneChanger.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "engine/canvas/Toggle.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "foundation/Utility.h"
#include "ingame/BgControl.h"
#include "ingame/media/IngameAssets.h"
#include "ingame/media/IngameSound.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/FxView.h"
#include "ingame/views/Introduction/IntroductionView.h"
#include "ingame/views/MemberInfoView.h"
#include "ingame/views/NavigationView.h"
#include "ingame/views/Result1/Result1.h"
#include "ingame/views/ResultGP/Result_gp.h"
#include "ingame/views/ShutampSelect.h"
#include "ingame/views/TimerView.h"
#include "match/client/SocketClientListner.h"
#include "match/notice/SequentialCommands/NoticeCommand.h"
#include "match/notice/nonSequentialCommands/NoticePlayerList.h"
#include "match/notice/nonSequentialCommands/NoticeShakeCyalume.h"
#include "match/notice/nonSequentialCommands/NoticeTalk.h"
#include "match/offline/LocalServer.h"
#include "services/Option.h"
#include "services/audio/AudioManager.h"
#include "ui/MenuPopup.h"

namespace mallowfen::daifugo {

namespace {

// A reference that resolves to null is skipped, so a scene without one of these nodes still runs.
void Show(engine::Ref<engine::Node>& node, bool on) {
  if (engine::Node* n = node.get()) n->SetActive(on);
}

SocketClientListner* Link() {
  return SocketClientListner::Instance();
}

void ButtonSE() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

void Vibrate() {
  if (Option::Instance().vibe_active) Utility::Vibrate();
}

}  // namespace

DaifugoScene::DaifugoScene() = default;
DaifugoScene::~DaifugoScene() = default;

void DaifugoScene::Awake() {
  // Paired with Withdraw in OnDestroy: the service must not keep pointing at a destroyed scene.
  DaifugoSceneService::Register(this);
}

void DaifugoScene::OnDestroy() {
  DaifugoSceneService::Withdraw(this);
}

bool DaifugoScene::IsMe(int who) const {
  return who == game().myPlayerIndex;
}

Player* DaifugoScene::Me() {
  return game().MyPlayer();
}

void DaifugoScene::ShowFailure() {
  // The callback captures nothing of the scene, so it still works if this object is gone when the
  // button is pressed.
  MenuPopup::ShowDialogOK(
      "", ConstLanguage::DaifugoScene_Exception,
      [] {
        GameData::Instance().selectScene = TitleSceneIds::TITLE;
        Main::LoadMenu();
      },
      false);
}

// --- set-up

void DaifugoScene::Start() {
  // Keeps Update from playing events or notices until StartScene sets it.
  isReady = false;
  gameController = std::make_unique<GameController>();
  GameData::Instance().LoadIngamePref();
  gameController->Init(this);
  // Only an offline match has a referee of its own. The move handlers test isOnlineMulti first and
  // localServer second, so exactly one side receives a move.
  if (!game().isOnlineMulti) {
    localServer = std::make_unique<LocalServer>();
    localServer->Init();
  }
  InitScene();
}

void DaifugoScene::InitScene() {
  try {
    isDuringSelectHand = false;
    isDuringSelectTrade = false;
    if (IngameAssets* assets = IngameAssets::Instance()) assets->Init();
    if (IngameSound* sound = IngameSound::Instance()) sound->Init();
    if (DeckView* v = deckView.get()) v->Init(this);
    if (MemberInfoView* v = memberInfoView.get()) v->Init();
    if (ShutampSelect* v = shutampSelect.get())
      v->Init(this, GameData::Instance().shutampDeck, game().cyalumeDeck);
    if (FxView* v = fxView.get()) v->Init(game().guideMemberId);
    if (NavigationView* v = navigationView.get()) v->Init();
    // A match flagged isOchimodori gets no introduction. The reference then stays null, which the
    // INIT phase counts as ready.
    if (!game().isOchimodori && prefabIntroduction.build && popup_node) {
      IntroductionView& intro = engine::Instantiate(prefabIntroduction, *popup_node);
      instanceIntroduction = intro;
      intro.Init();
    }
    if (TimerView* v = timerView.get()) v->Init(this, navigationView.get());
    Show(exchangeView, false);
    InitUI();
    UpdateStateIcons();
    Show(bonusTime, game().isBonusTime);
    Show(waitingView, game().isOnlineMulti);
    // Upper limit in seconds for the INIT phase, counted down in Update. At 0.02 s a frame it runs
    // out after about 250 frames, and the match then goes on without waiting for the assets.
    initTimeoutTimer = 5;
    phase = PHASE::INIT;
    phase_wait = 0;
  } catch (...) {
    // HALT matches no case in Update's switch and isReady is still false, so the match stands
    // still behind the dialog.
    Debug::LogCurrentException("daifugo: the match scene cannot be set up and halts");
    phase = PHASE::HALT;
    phase_wait = 0;
    if (SceneChanger* changer = SceneChanger::Instance()) changer->Open(true);
    ShowFailure();
  }
}

void DaifugoScene::InitUI() {
  struct Binding {
    engine::Ref<engine::Toggle>& toggle;
    void (DaifugoScene::*handler)(bool);
    bool value;
  };
  const Binding bindings[] = {
      {toggleNavi, &DaifugoScene::OnToggleNavi, game().guideActive},
      {toggleShutamp, &DaifugoScene::OnToggleShutamp, game().showShutamp},
      {toggleAuto, &DaifugoScene::OnToggleAuto, game().autoActive},
      {toggleAutoPass, &DaifugoScene::OnToggleAutoPass, game().autoPassActive},
      {toggleProfile, &DaifugoScene::OnToggleProfile, game().detailProfile},
  };
  for (const Binding& b : bindings) {
    engine::Toggle* t = b.toggle.get();
    if (!t) continue;
    // The listener holds a Ref instead of a bare pointer, so a change arriving after the scene is
    // destroyed is dropped. The handler is copied because the table ends with this function.
    t->onValueChanged.AddListener([self = engine::Ref<DaifugoScene>(this), h = b.handler](bool v) {
      if (DaifugoScene* s = self.get()) (s->*h)(v);
    });
  }
  // The handlers ignore values equal to the flags, so this plays no sound.
  for (const Binding& b : bindings)
    if (engine::Toggle* t = b.toggle.get()) t->SetIsOn(b.value);
  // Needed here because OnToggleNavi returns early on an unchanged value and so never reaches its
  // own UpdateUI call during set-up.
  UpdateUI();
}

void DaifugoScene::UpdateUI() {
  // The active guide hides the four other toggles; its own toggle stays visible, or the player
  // could not switch the guide off again.
  const bool others = !game().guideActive;
  for (engine::Ref<engine::Toggle>* t :
       {&toggleShutamp, &toggleAuto, &toggleAutoPass, &toggleProfile})
    if (engine::Toggle* toggle = t->get()) toggle->node().SetActive(others);
  if (engine::Toggle* toggle = toggleNavi.get()) toggle->node().SetActive(true);
}

void DaifugoScene::OnToggleNavi(bool b) {
  if (b == game().guideActive) return;
  ButtonSE();
  game().guideActive = b;
  UpdateUI();
}

void DaifugoScene::OnToggleShutamp(bool b) {
  if (b == game().showShutamp) return;
  ButtonSE();
  game().showShutamp = b;
}

void DaifugoScene::OnToggleAuto(bool b) {
  if (b == game().autoActive) return;
  ButtonSE();
  // Set before RefreshGuide and AutoPlay so that both run with the new value. Switching on in the
  // middle of a turn also answers the prompt that is already open.
  game().autoActive = b;
  RefreshGuide();
  if (b) AutoPlay();
}

void DaifugoScene::OnToggleAutoPass(bool b) {
  if (b == game().autoPassActive) return;
  ButtonSE();
  game().autoPassActive = b;
}

void DaifugoScene::OnToggleProfile(bool b) {
  if (b == game().detailProfile) return;
  ButtonSE();
  game().detailProfile = b;
}

// --- frame step

void DaifugoScene::Update() {
  try {
    const float dt = engine::Time::deltaTime();
    // Delays the phase, not the event queue below. Once the wait is over the phase's case runs
    // every frame, so a step meant to happen once must change the phase itself, as
    // ShowIntroduction does.
    if (phase_wait > 0) phase_wait -= dt;
    if (phase_wait <= 0) {
      phase_wait = 0;
      switch (phase) {
        case PHASE::TRADE_CARD:
          Show(exchangeView, true);
          break;
        case PHASE::INTRODUCTION:
          ShowIntroduction();
          break;
        case PHASE::INIT: {
          // Holds back events and sequential notices until the introduction has finished or play
          // is resumed below.
          pauseEvent = true;
          initTimeoutTimer -= dt;
          IngameAssets* assets = IngameAssets::Instance();
          const bool assetsReady = !assets || assets->isReady();
          IntroductionView* intro = instanceIntroduction.get();
          const bool introReady = !intro || intro->isReady();
          if (initTimeoutTimer <= 0 || (assetsReady && introReady)) {
            if (game().isOchimodori) {
              // Here the controller brings the match up to date from ochimodoriDat, and play goes
              // on directly without introduction or ready messages.
              if (gameController->Ochimodori(&game().ochimodoriDat)) {
                if (DeckView* v = deckView.get()) v->Refreash();
              }
              if (MemberInfoView* v = memberInfoView.get()) v->Refresh();
              Show(waitingView, false);
              phase = PHASE::PLAY;
              pauseEvent = false;
            } else {
              if (game().isOnlineMulti) {
                // First of two ready messages: this one follows loading, while SendReadyToPlay
                // follows the introduction.
                if (SocketClientListner* link = Link()) link->SendReadyToBeginGame();
              }
              phase = PHASE::INTRODUCTION;
              phase_wait = 1;
            }
            // The scene's copies are read only now because the controller call above may have
            // changed the match state. InitScene drew the icons from the defaults.
            isKakumei = game().isKakumei;
            isKaidan = game().handType == DaifugoConst::HandType::KAIDAN;
            flagShibari = game().flagShibari;
            UpdateStateIcons();
            StartScene();
          }
          break;
        }
        default:
          break;
      }
    }
    // StartScene sets isReady in the INIT case, so this can already run in the same frame. Events
    // go first: a notice may follow in the same frame only if the last event left the queue empty
    // and unpaused.
    if (isReady) {
      ProcessLocalEvents();
      UpdateNetworkCommands();
    }
  } catch (...) {
    Debug::LogCurrentException("daifugo: the match halts in its frame step");
    // Stops running routines first, so that none goes on changing the table after the halt.
    StopAllRoutines();
    isReady = false;
    phase = PHASE::HALT;
    ShowFailure();
    if (SceneChanger* changer = SceneChanger::Instance()) changer->Open(true);
  }
}

void DaifugoScene::StartScene() {
  if (SceneChanger* changer = SceneChanger::Instance()) changer->Open(false);
  // Smallest hand on the table, looked at only for an isOchimodori match; otherwise it stays 15
  // and PlayBgm1 is chosen. Hands of 9, 4, 7 and 11 give 4, which lies within 1 to 5 and picks
  // PlayBgm2.
  int m = 15;
  if (game().isOchimodori) {
    for (int i = 0; i < Game::SEAT_NUM; ++i)
      if (const Player* p = game().GetPlayer(i)) m = std::min(m, static_cast<int>(p->deck.size()));
  }
  if (IngameSound* sound = IngameSound::Instance()) {
    if (m > 0 && m < 6)
      sound->PlayBgm2();
    else
      sound->PlayBgm1();
  }
  if (BgControl* bg = bgControl.get()) bg->Set(game().isKakumei, true);
  isReady = true;
  lastTebanGuideId = 0;
}

void DaifugoScene::ShowIntroduction() {
  // Leaves the INTRODUCTION phase at once, or the next Update would show the introduction again.
  phase = PHASE::HALT;
  pauseEvent = true;
  Show(waitingView, false);
  IntroductionView* intro = instanceIntroduction.get();
  if (!intro) {
    OnFinishIntroduction();
    return;
  }
  // The view is destroyed and its reference reset before play begins. The Ref guards against the
  // scene having gone while the introduction was running.
  intro->Show([self = engine::Ref<DaifugoScene>(this)] {
    DaifugoScene* s = self.get();
    if (!s) return;
    if (IntroductionView* v = s->instanceIntroduction.get()) v->node().Destroy();
    s->instanceIntroduction.reset();
    s->OnFinishIntroduction();
  });
}

void DaifugoScene::OnFinishIntroduction() {
  // Released before the match is started, so the first events can be played. This point is reached
  // with or without an introduction view.
  pauseEvent = false;
  if (game().isOnlineMulti) {
    if (SocketClientListner* link = Link()) link->SendReadyToPlay();
    GameData::Instance().SaveMultiGameInfo();
  } else if (localServer) {
    localServer->StartGame();
  }
}

void DaifugoScene::ProcessLocalEvents() {
  if (pauseEvent || waitingEventList.empty()) return;
  // Taken off the queue before it runs, so an event that throws or enqueues others is not played
  // twice.
  std::unique_ptr<ControllerEvent> evt = std::move(waitingEventList.front());
  waitingEventList.pop_front();
  if (evt) ExecuteEvent(*evt);
}

void DaifugoScene::UpdateNetworkCommands() {
  if (game().noticeCommands.empty()) return;
  // Talk and shake notices are picked from anywhere in the list, even while play is paused. The
  // player's own are skipped because OnSelectShutamp and OnShakeCyalume have already handled them
  // locally.
  while (auto talk = GetCommand<NoticeTalk>())
    if (talk->who != game().myPlayerIndex) ShowShutamp(talk->who, talk->shutampId);
  while (auto shake = GetCommand<NoticeShakeCyalume>())
    if (shake->who != game().myPlayerIndex) ShakeCyalume(shake->who, &shake->cyalumeIdList);
  // Player lists are taken out and dropped; left in place, they would reach the sequential part
  // below and be executed.
  while (GetCommand<NoticePlayerList>()) {
  }
  // Keeps the order of play: the next notice waits until the events of the one before are gone and
  // nothing holds the queue.
  if (!waitingEventList.empty() || pauseEvent || game().noticeCommands.empty()) return;
  std::shared_ptr<Command> head = std::move(game().noticeCommands.front());
  game().noticeCommands.pop_front();
  if (!head) return;
  // Recorded before Execute, so the index is already current while the command runs.
  if (auto* notice = dynamic_cast<NoticeCommand*>(head.get()))
    game().lastCommandIndex = notice->commandIndex;
  head->Execute(*gameController);
}

void DaifugoScene::EnqueueEvent(std::unique_ptr<ControllerEvent> ev) {
  // Events raised while the controller is inside its Ochimodori step are discarded, since that
  // state is shown by refreshing the views and not by playback.
  if (gameController && gameController->inOchimodori) return;
  if (ev) waitingEventList.push_back(std::move(ev));
}

void DaifugoScene::OnError() {
  // Blocks both the event queue and the sequential notices, which test the same flag. Nothing in
  // this method releases it.
  pauseEvent = true;
  StopAllRoutines();
  if (DeckView* v = deckView.get()) v->Clear();
  if (FxView* v = fxView.get()) v->Clear();
  if (MemberInfoView* v = memberInfoView.get()) v->ClearFx();
  SetEnabled(false);
}

void DaifugoScene::OnDealEnd() {
  if (MemberInfoView* v = memberInfoView.get()) v->UpdateRemainingDeck();
  // Lets the queue go on once the deck view reports that the cards are dealt.
  pauseEvent = false;
}

// --- the player's moves

void DaifugoScene::OnSelectHand(const std::vector<int>* dropCardList) {
  // No list or an empty one means a pass, which lets auto play hand over its choice without
  // checking it.
  if (!dropCardList || dropCardList->empty()) {
    OnSelectPass();
    return;
  }
  if (!isDuringSelectHand) return;
  // Cleared before sending, so a second tap or a late auto play for the same prompt is ignored.
  isDuringSelectHand = false;
  // Must come before the send, which carries hayauchiCount.
  CheckHayauchi();
  if (game().isOnlineMulti) {
    if (SocketClientListner* link = Link())
      link->SendDropCard(*dropCardList, game().timeLong, game().hayauchiCount);
  } else if (localServer) {
    localServer->DropCard(game().myPlayerIndex, *dropCardList);
  }
}

void DaifugoScene::OnSelectPass() {
  if (!isDuringSelectHand) return;
  isDuringSelectHand = false;
  if (DeckView* v = deckView.get()) v->EndSelect();
  // A player who has already passed did not make this move by choice, so it does not count as a
  // quick one.
  if (const Player* me = Me(); me && !me->isPassed) CheckHayauchi();
  if (game().isOnlineMulti) {
    if (SocketClientListner* link = Link())
      link->SendPassTurn(game().timeLong, game().hayauchiCount);
  } else if (localServer) {
    localServer->Pass(game().myPlayerIndex);
  }
}

void DaifugoScene::OnSelectTrade(const std::vector<int>& tradeCardList) {
  if (!isDuringSelectTrade) return;
  // Closes the prompt first, then marks the player as traded, shows the cards as ready and puts up
  // the waiting guide before the choice is sent.
  isDuringSelectTrade = false;
  if (Player* me = Me()) me->isTraded = true;
  if (DeckView* v = deckView.get()) v->ReadyTradeCard(game().myPlayerIndex, tradeCardList, true);
  if (NavigationView* v = navigationView.get())
    v->SetGuide(0, ConstLanguage::DaifugoScene_GuideWaitTrade, 0, 0, false);
  if (game().isOnlineMulti) {
    if (SocketClientListner* link = Link()) link->SendTradeCard(tradeCardList);
  } else if (localServer) {
    localServer->TradingCard(game().myPlayerIndex, tradeCardList);
  }
}

void DaifugoScene::CheckHayauchi() {
  if (game().basicEventType != 4) return;
  // Only a move made within HAYAUCHI_LIMIT of the full time base counts. The total is capped by
  // basicEventParam2: with a cap of 3, a count of 2 becomes 3 and then stays there.
  if (Game::DEFAULT_TIME_BASE - game().timeBase > Game::HAYAUCHI_LIMIT) return;
  if (game().hayauchiCount < game().basicEventParam2) ++game().hayauchiCount;
}

// --- stamps and glowsticks

void DaifugoScene::OnSelectShutamp(int shutampId) {
  if (game().isOnlineMulti) {
    if (SocketClientListner* link = Link()) link->SendTalk(shutampId);
  }
  // The stamp is sent even when stamps are hidden here; the setting governs only this player's own
  // display.
  if (game().showShutamp) ShowShutamp(game().myPlayerIndex, shutampId);
}

void DaifugoScene::ShowShutamp(int who, int shutampId) {
  if (!game().showShutamp || !SeatOk(who)) return;
  if (MemberInfoView* v = memberInfoView.get()) v->ShowShutamp(who, shutampId);
}

void DaifugoScene::OnShakeCyalume() {
  if (game().isOnlineMulti) {
    if (SocketClientListner* link = Link()) link->SendShakeCyalume();
  }
  // cyalumeState holds positions in cyalumeDeck while the view wants ids. A state of {2, 0} yields
  // the ids of entries 2 and 0 in that order; positions outside the deck are skipped.
  std::vector<int> lit;
  for (int index : game().cyalumeState)
    if (index >= 0 && index < static_cast<int>(game().cyalumeDeck.size()))
      lit.push_back(game().cyalumeDeck[static_cast<std::size_t>(index)].cyalumeId);
  ShakeCyalume(game().myPlayerIndex, &lit);
}

void DaifugoScene::ShakeCyalume(int who, const std::vector<int>* cyalumeIdList) {
  if (!cyalumeIdList || !SeatOk(who)) return;
  if (MemberInfoView* v = memberInfoView.get()) v->ShakeCyalume(who, *cyalumeIdList);
}

void DaifugoScene::OnSwitchCyalume(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(game().cyalumeDeck.size())) return;
  CyalumeInfo& entry = game().cyalumeDeck[static_cast<std::size_t>(index)];
  const int id = entry.cyalumeId;
  if (id == 0) return;
  // State 0 means not yet used, and only the first switch spends one. Entries with the same id
  // share a stock: two of them at count 3 both drop to 2. Later switches move between 1 (lit) and
  // 2 (off) and cost nothing.
  if (entry.state == 0) {
    if (game().isOnlineMulti) {
      for (CyalumeInfo& c : game().cyalumeDeck)
        if (c.cyalumeId == id && c.cyalumeCnt > 0) --c.cyalumeCnt;
    }
    if (ShutampSelect* v = shutampSelect.get()) v->OnUpdateInfo();
    Vibrate();
  }
  auto& lit = game().cyalumeState;
  if (on) {
    entry.state = 1;
    lit.push_back(index);
  } else {
    entry.state = 2;
    lit.erase(std::remove(lit.begin(), lit.end(), index), lit.end());
  }
  if (game().isOnlineMulti) {
    if (SocketClientListner* link = Link()) link->SendSwitchCyalume(index, on);
  }
}

void DaifugoScene::UpdateStateIcons() {
  // Each rule has an on and an off node, and exactly one of the two is shown. In flagShibari bit 1
  // is the number lock and 30 (2+4+8+16) covers the four suits: a value of 5 shows the number,
  // suit and heart icons.
  Show(rule_kakumei_on, isKakumei);
  Show(rule_kakumei_off, !isKakumei);
  Show(rule_kaidan_on, isKaidan);
  Show(rule_kaidan_off, !isKaidan);
  Show(rule_sibari_suuji_on, (flagShibari & 1) != 0);
  Show(rule_sibari_suuji_off, (flagShibari & 1) == 0);
  Show(rule_sibari_suite_on, (flagShibari & 30) != 0);
  Show(rule_sibari_suite_off, (flagShibari & 30) == 0);
  Show(rule_sibari_suite_spade, (flagShibari & 2) != 0);
  Show(rule_sibari_suite_heart, (flagShibari & 4) != 0);
  Show(rule_sibari_suite_club, (flagShibari & 8) != 0);
  Show(rule_sibari_suite_diamond, (flagShibari & 16) != 0);
}

// Guards the view calls that index by seat; an unknown seat from a notice is logged and ignored.
bool DaifugoScene::SeatOk(int who) const {
  if (game().GetPlayer(who)) return true;
  Debug::LogWarning("daifugo: no player at seat ", who);
  return false;
}

}  // namespace mallowfen::daifugo
