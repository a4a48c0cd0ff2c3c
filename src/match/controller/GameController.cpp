/*
 * Applies match notices to the shared Game and tells the match screen about each step through
 * queued events. Init must run first, because the other methods use `game` unchecked, while a null
 * scene merely silences the events. A deal leads either straight to StartGame or through
 * TradeCard, which calls StartGame once every trading seat has given. After that, BeginPeriod
 * resets the table that TurnPlayer, DropCard and Pass update. A rejoin runs stored commands
 * through these same methods, with inOchimodori holding the events back while the state is
 * rebuilt.
 */
#include "match/controller/GameController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "match/DaifugoLogic.h"
#include "match/Game.h"
#include "match/GameResult.h"
#include "match/Player.h"
#include "match/controller/DaifugoSceneService.h"
#include "match/notice/SequentialCommands/NoticeBeginPeriod.h"
#include "match/notice/SequentialCommands/NoticeDealCard.h"
#include "match/notice/SequentialCommands/NoticeRanking.h"

namespace mallowfen::daifugo {

using Const = DaifugoConst;

namespace {

// One side of a trade: the cards the seat gave leave its hand, those it got
// come in (neither list is the hand).
void Exchange(Player& seat, const std::vector<int>& gave, const std::vector<int>& got) {
  // The drop and add below run only when ExchangeCards returns false.
  if (DaifugoLogic::ExchangeCards(seat.deck, gave, got)) return;
  seat.DropCard(gave);
  seat.AddCard(got);
}

}  // namespace

template <typename E, typename... Args>
void GameController::Raise(Args&&... args) {
  // Tested before the event is built, so a replay or an unwanted type costs no allocation. State
  // changes must therefore never depend on an event being raised.
  if (inOchimodori || scene == nullptr || !scene->Takes(E::kType)) return;
  scene->EnqueueEvent(std::make_unique<E>(std::forward<Args>(args)...));
}

void GameController::Init(DaifugoSceneService* sceneService) {
  scene = sceneService;
  game = &Game::Instance();
  inOchimodori = false;
}

// A single seat with a trading class is enough; empty seats are skipped.
bool GameController::NeedsTrade(const Game& g) {
  for (int i = 0; i < Game::SEAT_NUM; ++i) {
    const Player* p = g.GetPlayer(i);
    if (p != nullptr && Const::GetTradeCardNum(p->currentClass) > 0) return true;
  }
  return false;
}

void GameController::DealCard(const NoticeDealCard& notice) {
  game->DealCard(notice.deck);
  for (int i = 0; i < Game::SEAT_NUM; ++i) {
    if (Player* p = game->GetPlayer(i)) {
      // TradeCard reads a non-empty `exchange` as "has given", so cards left from the previous
      // game would set off a swap at once.
      p->exchange.clear();
      p->isTraded = false;
    }
  }
  game->currentPlayerIndex = -1;
  game->lastPlayerIndex = -1;
  Raise<EvtDealCard>();
  // Trades happen when some seat has a trading class, whatever the local
  // player's class; a Heimin local player then simply gives nothing.
  if (NeedsTrade(*game)) {
    Raise<EvtStartTrade>();
  } else {
    StartGame();
  }
}

// Runs after the trades because they can move the diamond 3 to another hand. The seat found is
// stored as lastPlayerIndex too, which BeginPeriod copies, so that seat opens the first period.
void GameController::StartGame() {
  int first = -1;
  for (int i = 0; i < Game::SEAT_NUM && first < 0; ++i) {
    const Player* p = game->GetPlayer(i);
    if (p != nullptr && p->HasCard(Const::DIA_3)) first = i;
  }
  game->currentPlayerIndex = first;
  game->lastPlayerIndex = first;
  Raise<EvtStartGame>(first);
}

// The first seat of a pair only records its cards; the second triggers the swap. If seat 0 gives
// first and its partner is seat 3, only EvtReadyTrade(0, 3) is raised. When seat 3 gives,
// EvtReadyTrade(3, 0) follows, both hands change and EvtDoTrade(3, 0) is raised.
void GameController::TradeCard(int who, const std::vector<int>& tradeCardList) {
  Player* giver = game->GetPlayer(who);
  if (giver == nullptr) return;
  // A seat has given once its `exchange` holds cards; `isTraded` belongs to
  // the match screen (the trade has been shown), which skips a seat it
  // finds already set.
  giver->exchange = tradeCardList;
  const Const::Class partner = Const::GetTradePartner(giver->currentClass);
  for (int i = 0; i < Game::SEAT_NUM; ++i) {
    Player* p = game->GetPlayer(i);
    // Without the Unknown test, a giver whose class has no partner would be paired with a seat
    // whose own class is still Unknown.
    if (p == nullptr || p == giver || partner == Const::Class::Unknown ||
        p->currentClass != partner)
      continue;
    Raise<EvtReadyTrade>(who, p->index, tradeCardList);
    if (!p->exchange.empty()) {
      Exchange(*giver, giver->exchange, p->exchange);
      Exchange(*p, p->exchange, giver->exchange);
      Raise<EvtDoTrade>(who, p->index);
    }
  }
  // Seats whose class gives nothing count as having given.
  for (int i = 0; i < Game::SEAT_NUM; ++i) {
    const Player* p = game->GetPlayer(i);
    // Some trading seat has yet to give, so the game can't start; the call for the last such seat
    // falls through to StartGame.
    if (p != nullptr && Const::GetTradeCardNum(p->currentClass) > 0 && p->exchange.empty()) return;
  }
  StartGame();
}

void GameController::BeginPeriod() {
  // The seat that played last opens the new period; passes don't move lastPlayerIndex.
  game->currentPlayerIndex = game->lastPlayerIndex;
  game->handType = HandType::FREE;
  game->handCardNum = 0;
  // The starting bound depends on the order, as in DropCard, which keeps the highest number of a
  // play under kakumei and the lowest otherwise.
  game->handMinNumber = game->isKakumei ? 15 : 0;
  ++game->periodCount;
  game->turnCount = 0;
  game->flagShibari = 0;
  for (int i = 0; i < Game::SEAT_NUM; ++i) {
    if (Player* p = game->GetPlayer(i)) p->isPassed = false;
  }
  game->history_number.fill(0);
  game->history_suite.fill(0);
  // Saves the lists' buffers for later plays; clearing the history alone would free them.
  for (Game::FieldHistory& h : game->fieldHistoryList)
    GiveBack(std::move(h.dropCardList));
  game->fieldHistoryList.clear();
  // Comes after the resets, so the event reports no stairs and no locks, while isKakumei carries
  // over from the last period.
  UpdateSceneState();
  Raise<EvtBeginPeriod>();
}

// Resets nothing: the state event still shows the finished period's hand type and locks, which
// last until BeginPeriod.
void GameController::EndPeriod() {
  Raise<EvtEndPeriod>();
  UpdateSceneState();
}

void GameController::UpdateSceneState() {
  Raise<EvtUpdateState>(game->isKakumei, game->handType == HandType::KAIDAN, game->flagShibari);
}

// The hand type stored here is what DropCard later reads to decide whether a play opens the table.
// turnCount counts the local player's turns only, starting from 0 each period.
void GameController::TurnPlayer(int who, HandType handType, int handCardNum) {
  game->currentPlayerIndex = who;
  game->handType = handType;
  game->handCardNum = handCardNum;
  if (who == game->myPlayerIndex) ++game->turnCount;
  const Player* p = game->GetPlayer(who);
  Raise<EvtTurnPlayer>(who, p != nullptr && p->isPassed);
}

// The mark stays until the next BeginPeriod, and TurnPlayer reports it if the turn reaches this
// seat again.
void GameController::Pass(int who) {
  game->isFirstTurn = false;
  if (Player* p = game->GetPlayer(who)) p->isPassed = true;
  Raise<EvtPass>(who);
}

// Gives each card its number in list order, with jokers standing in for their neighbours. In
// stairs, joker-5-6 gives 4, 5, 6, as the first suited card is at position 1 and 5 - 1 = 4; under
// kakumei the list runs downwards, so joker-5-4 gives 6, 5, 4. In a MULTI play a joker takes the
// shared number. A leading joker with no suited card in the list keeps NUMBER_JOKER.
void GameController::CardNumbers(const std::vector<int>& cards, HandType handType, bool isKakumei,
                                 std::vector<int>& out) {
  out.clear();
  const bool stairs = handType == HandType::KAIDAN;
  const bool multi = handType == HandType::MULTI;
  // Position and number of the first suited card.
  int firstReal = -1;
  for (std::size_t i = 0; i < cards.size() && firstReal < 0; ++i) {
    if (!Const::IsJoker(cards[i])) firstReal = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const int id = cards[i];
    int number = Const::NUMBER_JOKER;
    if (!Const::IsJoker(id)) {
      number = Const::GetCardNum(id);
    } else if (stairs) {
      if (i > 0) {
        // One step on from the previous entry, which is already resolved, so adjacent jokers work
        // too: joker-joker-7 gives 5, then 6, then 7.
        number = out[i - 1] + (isKakumei ? -1 : 1);
      } else if (firstReal >= 0) {
        const int base = Const::GetCardNum(cards[static_cast<std::size_t>(firstReal)]);
        number = isKakumei ? base + firstReal : base - firstReal;
      }
    } else if (multi) {
      if (i > 0) {
        number = out[0];
      } else if (firstReal >= 0) {
        number = Const::GetCardNum(cards[static_cast<std::size_t>(firstReal)]);
      }
    }
    out.push_back(number);
  }
}

void GameController::DropCard(int who, const std::vector<int>& dropCardList, HandType handType,
                              std::uint8_t flagShibari) {
  // Read before handType is overwritten below; afterwards the free table could no longer be
  // recognised.
  const bool opening = game->handType == HandType::FREE;
  const bool stairs = handType == HandType::KAIDAN;
  const bool me = who == game->myPlayerIndex;
  EndSingleGameParam& counters = game->endSingleGameParam;
  game->isFirstTurn = false;
  game->lastPlayerIndex = who;
  game->handType = handType;

  if (Player* p = game->GetPlayer(who)) p->DropCard(dropCardList);
  // Repeats Raise's test so that the list is copied only for an event that will be queued.
  if (!inOchimodori && scene != nullptr && scene->Takes(EvtDropCard::kType)) {
    std::vector<int> shown = SpareList();
    shown.assign(dropCardList.begin(), dropCardList.end());
    Raise<EvtDropCard>(who, std::move(shown));
  }
  std::vector<int> recorded = SpareList();
  recorded.assign(dropCardList.begin(), dropCardList.end());
  // Recorded during a replay as well, so the field history is complete after a rejoin.
  game->fieldHistoryList.push_back({who, std::move(recorded)});

  // The three-play history of the locks.
  bool anyJoker = false;
  std::uint8_t suits = 0;
  // Starting from the opposite extremes lets the first card set both bounds; an empty play never
  // uses them.
  int lowest = std::numeric_limits<int>::max();
  int highest = std::numeric_limits<int>::min();
  for (int id : dropCardList) {
    if (Const::IsJoker(id)) anyJoker = true;
    // One bit per suit, so a pair with suite values 0 and 2 gives binary 101, which is 5.
    suits = static_cast<std::uint8_t>(suits | (1u << Const::GetCardSuite(id)));
    const int number = Const::GetCardNum(id);
    lowest = std::min(lowest, number);
    highest = std::max(highest, number);
  }
  // Index 0 is the newest play and the oldest entry must be overwritten first: 7, 6, 5 followed by
  // an 8 becomes 8, 7, 6.
  game->history_number[2] = game->history_number[1];
  game->history_number[1] = game->history_number[0];
  game->history_suite[2] = game->history_suite[1];
  game->history_suite[1] = game->history_suite[0];
  const bool noCards = dropCardList.empty();
  // A play with a joker, or without cards, is stored as 0, the same value BeginPeriod fills in.
  game->history_number[0] = anyJoker || noCards ? 0 : Const::GetCardNum(dropCardList.front());
  game->history_suite[0] = anyJoker || noCards ? 0 : suits;

  // A joker takes its number from the cards beside it; the others have their own.
  if (anyJoker) CardNumbers(dropCardList, handType, game->isKakumei, numbers_);

  // Any play of four or more cards flips the order, stairs included. The event and counter are
  // chosen by the order before the flip.
  if (dropCardList.size() >= 4) {
    if (game->isKakumei) {
      Raise<EvtKakumeiKaesi>(who);
      if (me) ++counters.kakumeiGaeshiCnt;
    } else {
      Raise<EvtKakumei>(who);
      if (me) ++counters.kakumeiCnt;
    }
    game->isKakumei = !game->isKakumei;
  }
  if (anyJoker) {
    // Uses the order after a possible flip, though the joker numbers were worked out before it.
    // Stairs 5-6-7-joker in normal order are numbered 5 to 8, turn kakumei on and leave 8 as the
    // bound.
    game->handMinNumber = game->isKakumei ? *std::max_element(numbers_.begin(), numbers_.end())
                                          : *std::min_element(numbers_.begin(), numbers_.end());
  } else if (!noCards) {
    game->handMinNumber = game->isKakumei ? highest : lowest;
  }

  if (stairs) {
    // The event marks only stairs that open a free table, while the local counter below goes up
    // for each stairs play.
    if (opening) Raise<EvtKaidan>(who);
    if (me) ++counters.kaidanCnt;
  } else if (handType == HandType::SPADE3 && !noCards && dropCardList.front() == Const::SPADE_3) {
    Raise<EvtSpade3Kaesi>(who);
    if (me) ++counters.spade3Cnt;
  }

  if (flagShibari != game->flagShibari) {
    if (me) {
      // Leaves only the flags that differ. If the number lock was on and this play adds the suit
      // lock, only suitShibariCnt goes up here, and gekiShibariCnt follows because both are now
      // set.
      const std::uint8_t changed = static_cast<std::uint8_t>(flagShibari ^ game->flagShibari);
      if (changed & Const::MASK_SHIBARI_NUMBER) ++counters.numberShibariCnt;
      if (changed & Const::MASK_SHIBARI_SUITE) ++counters.suitShibariCnt;
      if ((flagShibari & Const::MASK_SHIBARI_NUMBER) && (flagShibari & Const::MASK_SHIBARI_SUITE))
        ++counters.gekiShibariCnt;
    }
    game->flagShibari = flagShibari;
    Raise<EvtUpdateShibari>(who, flagShibari);
  }

  // Counts once per play, however many eights it holds.
  if (std::any_of(dropCardList.begin(), dropCardList.end(), Const::IsEight)) {
    if (me) ++counters.hachigiriCnt;
    Raise<EvtHachigiri>(who);
  }
}

// Takes the buffer only if it has one and there is room; otherwise the list stays with the caller.
void GameController::GiveBack(std::vector<int>&& cards) {
  if (cards.capacity() == 0 || spareLists_.size() >= kSpareLists) return;
  cards.clear();
  spareLists_.push_back(std::move(cards));
}

// The list returned is empty but keeps its old capacity, so filling it usually needs no
// allocation.
std::vector<int> GameController::SpareList() {
  if (spareLists_.empty()) return {};
  std::vector<int> list = std::move(spareLists_.back());
  spareLists_.pop_back();
  return list;
}

// Compares each seat's noticed state with its stored one, so going out, a foul or a fall is
// reported once even if later notices repeat it.
void GameController::UpdateRanking(const NoticeRanking& notice) {
  using CAUSE = EvtUpdateRanking::CAUSE;
  auto evt = std::make_unique<EvtUpdateRanking>();
  for (int i = 0; i < Game::SEAT_NUM; ++i) {
    Player* p = game->GetPlayer(i);
    if (p == nullptr) continue;
    const int state = notice.state[static_cast<std::size_t>(i)];
    const int ranking = notice.ranking[static_cast<std::size_t>(i)];
    p->rankingLast = p->ranking;
    bool placeChange = false;
    switch (state) {
      case NoticeRanking::STATE_INPLAY:
        // Places of seats still playing change silently, without an entry in the event.
        p->ranking = ranking;
        break;
      case NoticeRanking::STATE_HANSOKU:
        if (p->state != Player::STATE::HANSOKU) {
          p->state = Player::STATE::HANSOKU;
          p->ranking = ranking;
          evt->Add(i, CAUSE::HANSOKU);
        } else {
          placeChange = true;
        }
        break;
      case NoticeRanking::STATE_AGARI:
        // A repeated AGARI is ignored, place included; the other two final states may still move.
        if (p->state != Player::STATE::AGARI) {
          p->state = Player::STATE::AGARI;
          p->ranking = ranking;
          evt->Add(i, CAUSE::AGARI);
        }
        break;
      case NoticeRanking::STATE_MIYAKOOCHI:
        if (p->state != Player::STATE::MIYAKOOCHI) {
          p->state = Player::STATE::MIYAKOOCHI;
          p->ranking = ranking;
          evt->Add(i, CAUSE::MIYAKOOCHI);
          // Only a replay empties the hand here; in live play the controller leaves it and just
          // adds the entry.
          if (inOchimodori) p->ClearDeck();
        } else {
          placeChange = true;
        }
        break;
      default:
        break;
    }
    // A seat already out by a foul in place 4 that is now listed as 3 gets an UPDATE entry; an
    // unchanged place adds none.
    if (placeChange && ranking != p->ranking) {
      p->ranking = ranking;
      evt->Add(i, CAUSE::UPDATE);
    }
  }
  // Raise would build a new event, so its tests are repeated for the one already filled.
  if (!evt->updateList.empty() && !inOchimodori && scene != nullptr &&
      scene->Takes(EvtUpdateRanking::kType)) {
    evt->Sort();
    scene->EnqueueEvent(std::move(evt));
  }
}

void GameController::EndGame(std::shared_ptr<GameResult> result) {
  Raise<EvtEndGame>(std::move(result));
}

// Returns whether the stored commands include the start of a period; null or empty input returns
// false and changes nothing.
bool GameController::Ochimodori(const OchimodoriSetup* ochimodoriDat) {
  if (ochimodoriDat == nullptr || ochimodoriDat->commandList.empty()) return false;
  const auto& list = ochimodoriDat->commandList;
  const bool begun = std::any_of(list.begin(), list.end(), [](const std::shared_ptr<Command>& c) {
    return dynamic_cast<const NoticeBeginPeriod*>(c.get()) != nullptr;
  });
  // If no period had begun, events stay on and the replayed commands are shown as usual.
  inOchimodori = begun;
  // Leaves out the last command: of five, 0 to 3 run here and 4 is queued below. A list of one
  // runs nothing here.
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    if (!list[i]) continue;
    list[i]->Execute(*this);
    if (const auto* notice = dynamic_cast<const NoticeCommand*>(list[i].get()))
      game->lastCommandIndex = notice->CommandIndex();
  }
  // Must be cleared before the queued last command runs, or its events would be dropped.
  inOchimodori = false;
  // Goes to the front so that it runs before notices already waiting.
  game->noticeCommands.push_front(list.back());
  game->timeLong = ochimodoriDat->remainChoukoTime;
  return begun;
}

}  // namespace mallowfen::daifugo
