// Playing one match event on screen: the dispatch, the timed routines that
// hold the queue while their effects run, and the guide lines they choose.
#include <string>
#include <utility>

#include "data/ConstLanguage.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "foundation/Utility.h"
#include "ingame/BgControl.h"
#include "ingame/DaifugoScene.h"
#include "ingame/media/IngameSound.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/FxView.h"
#include "ingame/views/MemberInfoView.h"
#include "ingame/views/NavigationView.h"
#include "ingame/views/TimerView.h"
#include "match/offline/LocalServer.h"
#include "services/Option.h"

namespace mallowfen::daifugo {

namespace {

using Type = ControllerEvent::EVENT_TYPE;
using Cause = EvtUpdateRanking::CAUSE;
using Class = DaifugoConst::Class;
using HandType = DaifugoConst::HandType;

IngameSound* Sound() {
  return IngameSound::Instance();
}

bool HighClass(Class c) {
  return c == Class::Daifugo || c == Class::Fugo;
}
bool LowClass(Class c) {
  return c == Class::Hinmin || c == Class::Daihinmin;
}

// Spade 2, heart 4, club 8, diamond 16 for each suited card.
std::uint8_t SuitSet(const DaifugoLogic::CardList& cards) {
  // The hundreds digit of a card id is its suit, and the shift turns suits 1 to 4 into bits 2, 4,
  // 8 and 16. Ids 105 and 305 give 2 | 8 = 10. An id with any other hundreds value adds nothing,
  // so the result can be 0.
  std::uint8_t set = 0;
  for (int id : cards) {
    const int suit = id / 100;
    if (suit >= 1 && suit <= 4) set = static_cast<std::uint8_t>(set | (1 << suit));
  }
  return set;
}

bool HasJoker(const DaifugoLogic::CardList& cards) {
  for (int id : cards)
    if (DaifugoConst::IsJoker(id)) return true;
  return false;
}

}  // namespace

void DaifugoScene::Guide(int id) {
  if (NavigationView* v = navigationView.get()) v->SetGuide(id, 0, false);
}

// While auto play is on, guide 100 stays up instead of the standing guide 1, so callers can use
// this to fall back without checking the mode themselves.
void DaifugoScene::RefreshGuide() {
  if (game().autoActive) {
    Guide(100);
    return;
  }
  if (NavigationView* v = navigationView.get()) v->SetGuide(1, "", 0, 0, true);
}

// Checks the seats an event carries before anything is cast or indexed further on. The casts rely
// on the type tag matching the struct. START_GAME falls to the default on purpose of its value
// range: its seat may be -1, and DoStartGame tests it. A new event type that names a seat needs a
// case here, because the PASS handling, for one, uses the player without a null test.
bool DaifugoScene::EventSeatsOk(const ControllerEvent& evt) const {
  switch (evt.type) {
    case Type::READY_TRADE: {
      const auto& e = static_cast<const EvtReadyTrade&>(evt);
      return SeatOk(e.from) && SeatOk(e.to);
    }
    case Type::DO_TRADE: {
      const auto& e = static_cast<const EvtDoTrade&>(evt);
      return SeatOk(e.playerIndex0) && SeatOk(e.playerIndex1);
    }
    case Type::TURN_PLAYER:
      return SeatOk(static_cast<const EvtTurnPlayer&>(evt).who);
    case Type::DROP_CARD:
      return SeatOk(static_cast<const EvtDropCard&>(evt).who);
    case Type::PASS:
      return SeatOk(static_cast<const EvtPass&>(evt).who);
    case Type::UPDATE_SHIBARI:
      return SeatOk(static_cast<const EvtUpdateShibari&>(evt).who);
    case Type::KAIDAN:
      return SeatOk(static_cast<const EvtKaidan&>(evt).who);
    case Type::HACHIGIRI:
      return SeatOk(static_cast<const EvtHachigiri&>(evt).who);
    case Type::KAKUMEI:
      return SeatOk(static_cast<const EvtKakumei&>(evt).who);
    case Type::KAKUMEI_KAESI:
      return SeatOk(static_cast<const EvtKakumeiKaesi&>(evt).who);
    case Type::SPADE3_KAESI:
      return SeatOk(static_cast<const EvtSpade3Kaesi&>(evt).who);
    case Type::UPDATE_RANKING:
      // One bad seat rejects the whole list, since the ranking routines walk all of its entries
      // and not just the one that started them.
      for (const auto& u : static_cast<const EvtUpdateRanking&>(evt).updateList)
        if (!SeatOk(u.who)) return false;
      return true;
    case Type::TALK:
      return SeatOk(static_cast<const EvtTalk&>(evt).who);
    default:
      return true;
  }
}

void DaifugoScene::ExecuteEvent(const ControllerEvent& evt) {
  try {
    // A seat outside the table reaches no view; the queue goes on.
    if (!EventSeatsOk(evt)) return;
    DispatchEvent(evt);
  } catch (...) {
    // What ran before the throw stays in effect; the exception is logged here and does not reach
    // whoever feeds the events.
    Debug::LogCurrentException("daifugo: the rest of match event " +
                               std::to_string(static_cast<int>(evt.type)) + " is dropped");
  }
}

// Timed events set pauseEvent before starting their routine, which holds the queue until the
// routine clears it. Events handled on the spot, such as UPDATE_STATE or TALK, leave the flag
// alone, so the next event can follow directly.
void DaifugoScene::DispatchEvent(const ControllerEvent& evt) {
  switch (evt.type) {
    case Type::START_GAME: {
      pauseEvent = true;
      if (engine::Node* n = exchangeView.get()) n->SetActive(false);
      if (TimerView* v = timerView.get()) v->Show(false);
      StartRoutine(DoStartGame(static_cast<const EvtStartGame&>(evt).startPlayerIndex));
      RefreshGuide();
      phase = PHASE::PLAY;
      break;
    }
    case Type::END_GAME:
      pauseEvent = true;
      game().EndGame();
      StartRoutine(DoEndGame(static_cast<const EvtEndGame&>(evt).result));
      break;
    case Type::DEAL_CARD:
      if (engine::Node* n = waitingView.get()) n->SetActive(false);
      if (game().isOchimodori) {
        if (DeckView* v = deckView.get()) v->StartDealCard(true);
        // This branch lets the queue run on during the deal. The other one holds it and does not
        // release it after starting the deal; without a deck view there is no deal to wait for, so
        // it is released at once.
        pauseEvent = false;
      } else {
        pauseEvent = true;
        if (DeckView* v = deckView.get()) {
          v->StartDealCard(false);
        } else {
          pauseEvent = false;
        }
        DealGuide();
      }
      break;
    case Type::START_TRADE:
      StartTrade();
      break;
    case Type::READY_TRADE: {
      const auto& e = static_cast<const EvtReadyTrade&>(evt);
      Player* from = game().GetPlayer(e.from);
      // isTraded makes a repeated READY_TRADE for the same seat a no-op. The last argument below
      // is true when the local player gives or receives the cards.
      if (!from || from->isTraded) break;
      from->isTraded = true;
      if (DeckView* v = deckView.get())
        v->ReadyTradeCard(e.from, e.tradeCardList, IsMe(e.from) || IsMe(e.to));
      break;
    }
    case Type::DO_TRADE: {
      const auto& e = static_cast<const EvtDoTrade&>(evt);
      if (DeckView* v = deckView.get()) v->DoTradeCard(e.playerIndex0, e.playerIndex1);
      break;
    }
    case Type::BEGIN_PERIOD:
      if (FxView* v = fxView.get()) v->Clear();
      if (TimerView* v = timerView.get()) v->Show(false);
      if (MemberInfoView* v = memberInfoView.get())
        v->RefreshTeban(game().currentPlayerIndex, true);
      // A local player who is no longer in play keeps the guide line already on screen.
      if (const Player* me = Me(); me && me->state == Player::STATE::INPLAY) RefreshGuide();
      break;
    case Type::END_PERIOD:
      if (FxView* v = fxView.get()) v->Clear();
      pauseEvent = true;
      StartRoutine(DoEndPeriod());
      break;
    case Type::TURN_PLAYER: {
      const auto& e = static_cast<const EvtTurnPlayer&>(evt);
      TurnPlayer(e.who, e.isPassed);
      break;
    }
    case Type::DROP_CARD: {
      const auto& e = static_cast<const EvtDropCard&>(evt);
      pauseEvent = true;
      StartRoutine(DoDropCard(e.who, e.dropCardList));
      break;
    }
    case Type::PASS: {
      const int who = static_cast<const EvtPass&>(evt).who;
      Player* p = game().GetPlayer(who);
      // The flag limits the pass effect to one per seat and period; DoEndPeriod clears it again.
      if (p->isShowPassedFx) break;
      p->isShowPassedFx = true;
      pauseEvent = true;
      StartRoutine(DoPass(who));
      break;
    }
    case Type::UPDATE_SHIBARI: {
      const auto& e = static_cast<const EvtUpdateShibari&>(evt);
      pauseEvent = true;
      StartRoutine(DoShibari(e.who, e.flagShibari));
      break;
    }
    case Type::UPDATE_STATE: {
      const auto& e = static_cast<const EvtUpdateState&>(evt);
      // These are the scene's own copies, set before the icons are redrawn. DoKakumei, DoKaidan
      // and DoShibari also write them, so the icons change together with the effect.
      // ShowTebanGuide reads the game's values instead.
      isKakumei = e.isKakumei;
      isKaidan = e.isKaidan;
      flagShibari = e.flagShibari;
      UpdateStateIcons();
      break;
    }
    case Type::KAIDAN:
      pauseEvent = true;
      StartRoutine(DoKaidan(static_cast<const EvtKaidan&>(evt).who));
      break;
    case Type::HACHIGIRI:
      pauseEvent = true;
      StartRoutine(DoHachigiri(static_cast<const EvtHachigiri&>(evt).who));
      break;
    case Type::KAKUMEI:
      pauseEvent = true;
      StartRoutine(DoKakumei(static_cast<const EvtKakumei&>(evt).who));
      break;
    case Type::KAKUMEI_KAESI:
      pauseEvent = true;
      StartRoutine(DoKakumeiKaeshi(static_cast<const EvtKakumeiKaesi&>(evt).who));
      break;
    case Type::SPADE3_KAESI:
      pauseEvent = true;
      StartRoutine(DoSupesanKaeshi(static_cast<const EvtSpade3Kaesi&>(evt).who));
      break;
    case Type::UPDATE_RANKING:
      UpdateRanking(static_cast<const EvtUpdateRanking&>(evt));
      break;
    case Type::TALK: {
      const auto& e = static_cast<const EvtTalk&>(evt);
      if (game().showShutamp) {
        if (MemberInfoView* v = memberInfoView.get()) v->ShowShutamp(e.who, e.shutampId);
      }
      break;
    }
    default:
      break;
  }
}

void DaifugoScene::DealGuide() {
  const Player* me = Me();
  if (!me) return;
  // This test comes first and so outranks the class: it picks 51 when the local seat is not HONNIN
  // but the game reports one present.
  if (me->UserType() != Player::USERTYPE::HONNIN && game().isHonninPresent)
    Guide(51);
  else if (me->currentClass == Class::Daihinmin)
    Guide(50);
  else
    Guide(49);
}

void DaifugoScene::StartTrade() {
  if (engine::Node* n = exchangeView.get()) n->SetActive(true);
  if (TimerView* v = timerView.get()) v->Show(true);
  RefreshGuide();
  phase = PHASE::TRADE_CARD;
  const Player* me = Me();
  if (!me) return;
  const Class c = me->currentClass;
  // A class outside the two high and two low ones has no cards to give. The method ends here with
  // the selection flag untouched and without asking the other seats for a trade.
  if (!HighClass(c) && !LowClass(c)) return;
  // The outermost classes, Daifugo and Daihinmin, trade two cards; Fugo and Hinmin trade one.
  const int num = c == Class::Daifugo || c == Class::Daihinmin ? 2 : 1;
  if (NavigationView* v = navigationView.get())
    v->SetGuide(0, Format(ConstLanguage::DaifugoScene_GuideStartTrade, num), 0, 0, true);
  isDuringSelectTrade = true;
  if (game().autoActive) {
    AutoPlay();
  } else if (DeckView* v = deckView.get()) {
    v->StartSelectTrade();
  }
  // In a local match the other seats decide through ThinkTrade and their cards go straight to the
  // local server. In an online match nothing is sent for them from here.
  if (!game().isOnlineMulti && localServer) {
    for (int seat = 0; seat < Game::SEAT_NUM; ++seat) {
      if (IsMe(seat)) continue;
      if (const Player* p = game().GetPlayer(seat)) localServer->TradingCard(seat, p->ThinkTrade());
    }
  }
}

// Starts a seat's turn without holding the queue. A seat that has already passed does not get the
// turn marker, but it must still answer: the local player passes again at once through
// OnSelectPass, and in a local match another seat still goes through NPCThink.
void DaifugoScene::TurnPlayer(int who, bool isPassed) {
  if (MemberInfoView* v = memberInfoView.get()) {
    v->UpdateRemainingDeck();
    if (!isPassed) v->RefreshTeban(who, false);
  }
  if (TimerView* v = timerView.get()) v->Show(false);
  if (!IsMe(who)) {
    if (!game().isOnlineMulti) StartRoutine(NPCThink(who, NPCWait));
    return;
  }
  // Raised before each of the three ways to answer: the automatic pass, AutoPlay and the manual
  // selection.
  isDuringSelectHand = true;
  if (isPassed) {
    OnSelectPass();
    return;
  }
  if (IngameSound* s = Sound()) s->PlayTeban();
  const Player* me = Me();
  // Found once and used twice, so the cards offered for selection and the guide line chosen from
  // them agree.
  const DaifugoLogic::HandInfoList hands = me->FindSelectableCards(nullptr);
  if (game().autoActive) {
    AutoPlay();
    return;
  }
  if (DeckView* v = deckView.get()) v->StartSelectHand(hands);
  if (Option::Instance().vibe_active) Utility::Vibrate();
  ShowTebanGuide(hands);
}

// Picks one guide line for the local player's turn and returns its id, or 0 when the opening text
// or the standing guide is shown. Candidates are written to g from weakest to strongest, so a
// later assignment wins. Moving a block changes the priority.
int DaifugoScene::ShowTebanGuide(const DaifugoLogic::HandInfoList& hands) {
  const Player* me = Me();
  if (!me) return 0;
  if (game().isFirstTurn) {
    if (NavigationView* v = navigationView.get())
      v->SetGuide(0, ConstLanguage::DaifugoScene_GuideStartGame, 0, 0, false);
    return 0;
  }
  const int n = static_cast<int>(me->deck.size());
  const int jokers = me->CountJoker();
  const Class c = me->currentClass;
  const HandType field = game().handType;

  bool four = false, triple = false, stairs = false, eight = false, lock = false;
  const int h0 = game().history_number[0];
  const int h1 = game().history_number[1];
  for (const DaifugoLogic::HandInfo& h : hands.handList()) {
    const int size = static_cast<int>(h.cardList.size());
    // The hand type is not tested, so a run of four or more cards counts as well as four of a
    // number.
    if (size >= 4) four = true;
    if (h.handType == HandType::MULTI && size == 3) triple = true;
    if (h.handType == HandType::KAIDAN) stairs = true;
    for (int id : h.cardList)
      if (!DaifugoConst::IsJoker(id) && id % 100 == DaifugoConst::NUMBER_8) eight = true;
    // A lock is considered for a single card, or for two or three of one number, without jokers.
    // Such cards share their number, which is why the first card is enough below.
    const bool lockShape =
        !HasJoker(h.cardList) && !h.cardList.empty() &&
        (h.handType == HandType::SINGLE || (h.handType == HandType::MULTI && size <= 3));
    if (!lockShape) continue;
    const int d = h.cardList[0] % 100;
    if ((game().flagShibari & 1) == 0 && h0 != 0 && h1 != 0 && d != 0) {
      // A number lock needs a third step in a row. With 6 on the field and 5 before it, a 7 fits:
      // 7 = 6 + 1 and 7 = 5 + 2. Under kakumei the steps go down, so 8 after 9 is followed by 7. A
      // history value of 0 means there is no play to compare with, and bit 1 of flagShibari means
      // the number lock already holds.
      if (!game().isKakumei && d != 13 && d == h0 + 1 && d == h1 + 2) lock = true;
      if (game().isKakumei && d != 1 && d == h0 - 1 && d == h1 - 2) lock = true;
    }
    // 30 is the sum of the four suit bits, so this runs while no suit lock holds. The suit set
    // must equal both earlier ones: a spade and heart pair is 2 | 4 = 6 and needs 6 twice in the
    // history. The test against 0 keeps an empty history from matching.
    if ((game().flagShibari & 30) == 0) {
      const std::uint8_t suits = SuitSet(h.cardList);
      if (suits != 0 && suits == game().history_suite[0] && suits == game().history_suite[1])
        lock = true;
    }
  }

  int progress = 0;
  if (HighClass(c)) {
    // Fewer cards raise the id: 12 cards give 60, 9 give 61, 6 give 62 and 3 give 63. The low
    // classes use 66 to 69 with the same limits. Other classes, or more than 14 cards, leave it at
    // 0.
    progress = n < 5 ? 63 : n < 8 ? 62 : n < 11 ? 61 : n <= 14 ? 60 : 0;
  } else if (LowClass(c)) {
    progress = n < 5 ? 69 : n < 8 ? 68 : n < 11 ? 67 : n <= 14 ? 66 : 0;
  }

  // With nothing to play, no hint about a hand can apply, so this leaves before the candidates are
  // weighed.
  if (hands.Count() == 0) {
    Guide(72);
    return 72;
  }
  int g = 0;
  if (eight && n >= 2) g = n < 4 ? 59 : 58;
  // A joker replaces the hint for an eight when one of the inner cases matches. With an eight, a
  // joker and 3 cards, g goes from 59 to 57. From 11 cards on the choice depends on the class.
  if (jokers >= 1 && n >= 2) {
    if (n < 8) {
      g = 57;
    } else if (n < 11) {
      g = 56;
    } else if (HighClass(c) || c == Class::Heimin) {
      g = 60;
    } else if (LowClass(c)) {
      g = 66;
    }
  }
  // On a free field three of a number outranks a run, and lock is ignored because there is no play
  // to continue. Otherwise a possible lock replaces the joker and eight hints.
  if (field == HandType::FREE) {
    if (triple)
      g = 54;
    else if (stairs)
      g = 55;
  } else if (lock) {
    g = 71;
  }
  if (four) {
    // Heimin is grouped with the high classes here, although it gets no progress line above.
    const bool up = HighClass(c) || c == Class::Heimin;
    if (up) g = game().isKakumei ? 53 : 52;
    if (LowClass(c)) g = game().isKakumei ? 65 : 64;
  }
  // Placed last so that it overrides all other candidates, provided a second card is left in the
  // hand.
  if (field == HandType::SPADE3 && n >= 2) g = 70;

  if (g != 0) {
    Guide(g);
    return g;
  }
  if (progress != 0) {
    // Keeps the same progress line from showing on two turns running: going from 10 cards to 9
    // gives 61 both times, and the second time the standing guide appears. Lines chosen through g
    // are not remembered, even when their id is 60 or 66.
    if (progress == lastTebanGuideId) {
      RefreshGuide();
      return 0;
    }
    lastTebanGuideId = progress;
    Guide(progress);
    return progress;
  }
  RefreshGuide();
  return 0;
}

// Starts the routine that fits each cause. DoAgari plays the MIYAKOOCHI entry itself once its own
// effect is over, so miyakoHere stops a second start from here. This relies on AGARI standing
// before MIYAKOOCHI in the list. UPDATE entries start nothing; the other routines read them to
// refresh ranks.
void DaifugoScene::UpdateRanking(const EvtUpdateRanking& evt) {
  bool miyakoHere = true;
  for (const auto& u : evt.updateList) {
    switch (u.cause) {
      case Cause::AGARI:
        pauseEvent = true;
        StartRoutine(DoAgari(u.who, evt.updateList));
        miyakoHere = false;
        break;
      case Cause::HANSOKU:
        pauseEvent = true;
        StartRoutine(DoHansoku(u.who, evt.updateList));
        break;
      case Cause::MIYAKOOCHI:
        if (miyakoHere) {
          pauseEvent = true;
          StartRoutine(DoMiyakoOchi(u.who, evt.updateList));
        }
        break;
      case Cause::UPDATE:
        break;
    }
  }
}

// --- routines

engine::Routine DaifugoScene::WaitTableIdle(float limit) {
  float waited = 0;
  while (deckView && deckView->isBusy()) {
    if (limit > 0 && waited >= limit) co_return;
    co_await engine::NextFrame{};
    waited += engine::Time::deltaTime();
  }
}

engine::Routine DaifugoScene::DoStartGame(int startPlayerIndex) {
  pauseEvent = true;
  co_await WaitTableIdle(0);
  // Nobody holds the diamond 3 (-1): no start banner.
  if (game().GetPlayer(startPlayerIndex) && game().myPlayerIndex >= 0) {
    // Turns the starting seat into an offset from the local seat, with 0 for the local player.
    // Seat 1 seen from seat 3 is (1 - 3 + 4) % 4 = 2; adding 4 keeps the remainder from going
    // negative.
    if (FxView* v = fxView.get()) v->ShowStart((startPlayerIndex - game().myPlayerIndex + 4) % 4);
  }
  co_await engine::Wait{2.0f};
  if (FxView* v = fxView.get()) v->Clear();
  pauseEvent = false;
}

engine::Routine DaifugoScene::DoDropCard(int who, std::vector<int> dropCardList) {
  pauseEvent = true;
  if (DeckView* v = deckView.get()) v->DropCard(who, dropCardList);
  co_await engine::Wait{0.3f};
  // The fixed wait is the minimum; the queue then stays held until the table is idle, so the next
  // event does not overlap the card movement.
  co_await WaitTableIdle(0);
  if (MemberInfoView* v = memberInfoView.get()) v->UpdateRemainingDeck();
  if (const Player* p = game().GetPlayer(who); p && p->deck.size() <= 5) {
    if (IngameSound* s = Sound()) s->PlayBgm2();
  }
  pauseEvent = false;
}

engine::Routine DaifugoScene::DoPass(int who) {
  pauseEvent = true;
  if (MemberInfoView* v = memberInfoView.get()) v->ShowPass(who);
  if (IngameSound* s = Sound()) s->PlayPass();
  if (IsMe(who)) Guide(9);
  co_await engine::Wait{0.6f};
  UpdateStateIcons();
  pauseEvent = false;
}

engine::Routine DaifugoScene::DoShibari(int who, std::uint8_t flag) {
  pauseEvent = true;
  flagShibari = flag;
  if (IngameSound* s = Sound()) s->PlayFxShibari();
  // Strict means that the number bit and at least one suit bit are set: 3 (1 | 2) is strict, while
  // 6 (2 | 4) is a suit lock alone.
  const bool strict = (flag & 1) != 0 && (flag & 30) != 0;
  float wait = 1.2f;
  if (IsMe(who)) {
    FxView* fx = fxView.get();
    // The cut-in returns how long it runs, and that becomes the wait. Without an effect view there
    // is nothing to watch, so the wait is 0. For other seats the 1.2 seconds stand.
    wait = fx ? (strict ? fx->ShowCutinGekishiba() : fx->ShowCutinShibari()) : 0;
    Guide(strict ? 11 : 10);
  } else if (MemberInfoView* v = memberInfoView.get()) {
    if (strict)
      v->ShowGekishiba(who);
    else
      v->ShowShibari(who);
  }
  UpdateStateIcons();
  co_await engine::Wait{wait};
  if (FxView* v = fxView.get()) v->Clear();
  pauseEvent = false;
}

engine::Routine DaifugoScene::DoKaidan(int who) {
  pauseEvent = true;
  if (IngameSound* s = Sound()) s->PlayFxKaidan();
  float wait = 1.2f;
  if (IsMe(who)) {
    FxView* fx = fxView.get();
    wait = fx ? fx->ShowCutinKaidan() : 0;
  } else if (MemberInfoView* v = memberInfoView.get()) {
    v->ShowKaidan(who);
  }
  // Set here so that the icon changes with the effect, before the wait and not after it.
  isKaidan = true;
  UpdateStateIcons();
  co_await engine::Wait{wait};
  if (FxView* v = fxView.get()) v->Clear();
  pauseEvent = false;
}

// Plays the effect and changes no rule flag. The field is not cleared here; that happens in
// DoEndPeriod.
engine::Routine DaifugoScene::DoHachigiri(int who) {
  pauseEvent = true;
  float wait = 1.2f;
  if (IsMe(who)) {
    Guide(12);
    if (IngameSound* s = Sound()) s->PlayFx8giri();
    FxView* fx = fxView.get();
    wait = fx ? fx->ShowCutinHachigiri() : 0;
  } else {
    if (IngameSound* s = Sound()) s->PlayFx8giri();
    if (MemberInfoView* v = memberInfoView.get()) v->Show8Giri(who);
  }
  co_await engine::Wait{wait};
  if (FxView* v = fxView.get()) v->Clear();
  pauseEvent = false;
}

engine::Routine DaifugoScene::DoKakumei(int who) {
  pauseEvent = true;
  if (IsMe(who)) Guide(14);
  if (IngameSound* s = Sound()) s->PlayKakumei();
  FxView* fx = fxView.get();
  // Here the effect view serves other seats as well, so the length comes from it in both cases and
  // is 0 without it.
  const float wait = fx ? (IsMe(who) ? fx->ShowCutinKakumei() : fx->ShowOtherRevolution()) : 0;
  if (BgControl* bg = bgControl.get()) bg->Set(true, false);
  isKakumei = true;
  UpdateStateIcons();
  co_await engine::Wait{wait};
  if (FxView* v = fxView.get()) v->Clear();
  pauseEvent = false;
}

// The counterpart of DoKakumei: it puts the background and the flag back to false instead of true.
engine::Routine DaifugoScene::DoKakumeiKaeshi(int who) {
  pauseEvent = true;
  if (IsMe(who)) Guide(15);
  if (IngameSound* s = Sound()) s->PlayKakumei();
  FxView* fx = fxView.get();
  const float wait = fx ? (IsMe(who) ? fx->ShowCutinRevoReturn() : fx->ShowOtherRevoReturn()) : 0;
  if (BgControl* bg = bgControl.get()) bg->Set(false, false);
  isKakumei = false;
  UpdateStateIcons();
  co_await engine::Wait{wait};
  if (FxView* v = fxView.get()) v->Clear();
  pauseEvent = false;
}

engine::Routine DaifugoScene::DoSupesanKaeshi(int who) {
  pauseEvent = true;
  float wait = 1.2f;
  if (IsMe(who)) Guide(13);
  if (IngameSound* s = Sound()) s->PlayFxSpade3();
  if (IsMe(who)) {
    FxView* fx = fxView.get();
    wait = fx ? fx->ShowCutinSupesanKaeshi() : 0;
  } else if (MemberInfoView* v = memberInfoView.get()) {
    v->ShowSupe3(who);
  }
  co_await engine::Wait{wait};
  if (FxView* v = fxView.get()) v->Clear();
  pauseEvent = false;
}

// The list is taken by value because it is read again after the wait, when the event it came from
// may be gone.
engine::Routine DaifugoScene::DoAgari(int who,
                                      std::vector<EvtUpdateRanking::UpdateData> updateList) {
  pauseEvent = true;
  if (IngameSound* s = Sound()) s->PlayAgari();
  if (MemberInfoView* v = memberInfoView.get()) v->ShowAgari(who);
  const Player* p = game().GetPlayer(who);
  if (IsMe(who) && p) {
    // Image 5 covers third and fourth place. Second place gets 3, and so does first place, except
    // that a Daihinmin who comes first gets 4.
    int image = 5;
    if (p->ranking == 2) image = 3;
    if (p->ranking == 1) image = p->currentClass == Class::Daihinmin ? 4 : 3;
    if (NavigationView* v = navigationView.get()) v->SetGuide2(image, 21, 0, false);
  }
  co_await engine::Wait{0.7f};
  if (MemberInfoView* v = memberInfoView.get()) v->ShowJunni(who, p ? p->ranking : 0);
  for (const auto& u : updateList) {
    if (u.cause != Cause::MIYAKOOCHI) continue;
    // Chained here so that the second effect follows this one instead of overlapping it.
    // pauseEvent stays true across the handover.
    StartRoutine(DoMiyakoOchi(u.who, updateList));
    co_return;  // that routine releases the queue
  }
  pauseEvent = false;
}

engine::Routine DaifugoScene::DoHansoku(int who,
                                        std::vector<EvtUpdateRanking::UpdateData> updateList) {
  pauseEvent = true;
  float wait = 1.2f;
  if (IsMe(who)) Guide(16);
  if (IngameSound* s = Sound()) s->PlayHansoku();
  if (IsMe(who)) {
    FxView* fx = fxView.get();
    wait = fx ? fx->ShowCutinHansoku() : 0;
  } else if (MemberInfoView* v = memberInfoView.get()) {
    v->ShowHansoku(who);
  }
  co_await engine::Wait{wait};
  // Fetched after the wait, since a pointer taken before it could be stale. The whole list is
  // walked because one foul can move other seats: the HANSOKU seat gets the finish mark and its
  // rank, UPDATE seats just their rank.
  MemberInfoView* v = memberInfoView.get();
  for (const auto& u : updateList) {
    const Player* p = game().GetPlayer(u.who);
    const int rank = p ? p->ranking : 0;
    if (!v) break;
    if (u.cause == Cause::HANSOKU) {
      v->ShowAgari(u.who);
      v->ShowJunni(u.who, rank);
    } else if (u.cause == Cause::UPDATE) {
      v->ShowJunni(u.who, rank);
    }
  }
  pauseEvent = false;
}

engine::Routine DaifugoScene::DoMiyakoOchi(int who,
                                           std::vector<EvtUpdateRanking::UpdateData> updateList) {
  pauseEvent = true;
  float wait = 1.2f;
  if (IngameSound* s = Sound()) s->PlayHansoku();
  if (IsMe(who)) {
    Guide(91);
    FxView* fx = fxView.get();
    wait = fx ? fx->ShowCutinMiyako() : 0;
  } else if (MemberInfoView* v = memberInfoView.get()) {
    v->ShowMiyakochi(who);
  }
  co_await engine::Wait{wait};
  MemberInfoView* v = memberInfoView.get();
  for (const auto& u : updateList) {
    const Player* p = game().GetPlayer(u.who);
    const int rank = p ? p->ranking : 0;
    if (!v) break;
    // As in DoHansoku, the seat that caused the change gets both marks and the UPDATE seats get a
    // new rank.
    if (u.cause == Cause::MIYAKOOCHI) {
      v->ShowAgari(u.who);
      v->ShowJunni(u.who, rank);
    } else if (u.cause == Cause::UPDATE) {
      v->ShowJunni(u.who, rank);
    }
  }
  pauseEvent = false;
}

// Closes a period in a fixed order: a fallen player's remaining hand is laid out, the pass marks
// go, and then the field is cleared, cards just laid included.
engine::Routine DaifugoScene::DoEndPeriod() {
  pauseEvent = true;
  for (int seat = 0; seat < Game::SEAT_NUM; ++seat) {
    Player* p = game().GetPlayer(seat);
    if (!p || p->state != Player::STATE::MIYAKOOCHI || p->deck.empty()) continue;
    co_await engine::Wait{0.3f};
    if (DeckView* v = deckView.get()) v->DropCard(seat, p->deck);
    // Emptied after the view has been given the cards. The next END_PERIOD then finds an empty
    // deck and skips this seat, so the hand is laid out once.
    p->ClearDeck();
    co_await WaitTableIdle(0);
    co_await engine::Wait{0.5f};
    break;
  }
  for (int seat = 0; seat < Game::SEAT_NUM; ++seat) {
    Player* p = game().GetPlayer(seat);
    if (!p || !p->isShowPassedFx) continue;
    p->isShowPassedFx = false;
    if (MemberInfoView* v = memberInfoView.get()) v->HidePass(seat);
  }
  if (DeckView* v = deckView.get()) v->ClearField();
  co_await WaitTableIdle(0);
  co_await engine::Wait{0.4f};
  pauseEvent = false;
}

// Shows the remaining hands and final ranks, then hands over to the result screen, or to OnEndGame
// when there is no result. It does not release the queue. With an empty field history the closing
// display is skipped.
engine::Routine DaifugoScene::DoEndGame(std::shared_ptr<GameResult> result) {
  pauseEvent = true;
  if (!game().fieldHistoryList.empty()) {
    if (DeckView* v = deckView.get()) v->ClearField();
    // Limited to 2 seconds, unlike the waits during play, so that a table that stays busy cannot
    // keep the match from ending.
    co_await WaitTableIdle(2.0f);
    co_await engine::Wait{1.0f};
    const Player* me = Me();
    if (me && me->ranking == 4) Guide(22);
    for (int seat = 0; seat < Game::SEAT_NUM; ++seat) {
      const Player* p = game().GetPlayer(seat);
      if (!p) continue;
      if (!p->deck.empty()) {
        if (DeckView* v = deckView.get()) v->DropCard(seat, p->deck);
      }
      // A seat still INPLAY has had no finish effect yet, so it gets its mark and rank here. Hands
      // are laid out for any seat that still holds cards.
      if (p->state == Player::STATE::INPLAY) {
        if (IngameSound* s = Sound()) s->PlayAgari();
        if (MemberInfoView* v = memberInfoView.get()) {
          v->ShowAgari(seat);
          v->ShowJunni(seat, p->ranking);
        }
      }
    }
    co_await WaitTableIdle(2.0f);
    co_await engine::Wait{1.0f};
  }
  if (result)
    ShowResult1(std::move(result));
  else
    OnEndGame();
}

}  // namespace mallowfen::daifugo
