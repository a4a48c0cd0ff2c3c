/*
 * Referees an offline match and reports each step as a numbered notice appended to
 * game->noticeCommands. Init must come first, then StartGame, which deals and either waits for the
 * card trades or opens the first period. From then on DropCard and Pass drive the match: each
 * accepted call updates the referee's own hands, places and locks, and runs on until it has queued
 * the next turn or the final result. Calls out of turn, during the trades or after the end are
 * ignored without a notice.
 */
#include "match/offline/LocalServer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <utility>

#include "foundation/SmallBlockPool.h"
#include "match/DaifugoLogic.h"
#include "match/Game.h"
#include "match/MatchRandom.h"
#include "match/controller/GameController.h"
#include "match/notice/SequentialCommands/NoticeBeginPeriod.h"
#include "match/notice/SequentialCommands/NoticeDealCard.h"
#include "match/notice/SequentialCommands/NoticeDropCard.h"
#include "match/notice/SequentialCommands/NoticeEndPeriod.h"
#include "match/notice/SequentialCommands/NoticeGameResult.h"
#include "match/notice/SequentialCommands/NoticePassTurn.h"
#include "match/notice/SequentialCommands/NoticeRanking.h"
#include "match/notice/SequentialCommands/NoticeTradeCard.h"
#include "match/notice/SequentialCommands/NoticeTurnPlayer.h"

namespace mallowfen::daifugo {

using Const = DaifugoConst;

namespace {
constexpr int kSeats = 4;
// SendRanking copies these values straight into NoticeRanking, so they must stay equal to the
// constants of that class.
constexpr int STATE_INPLAY = 0;
constexpr int STATE_HANSOKU = 1;
constexpr int STATE_AGARI = 2;
constexpr int STATE_MIYAKOOCHI = 3;

// The pack before the shuffle, each suit from 3 to 2 from the spade on, then
// the two jokers, as the bits of DaifugoLogic::HandMask.
const std::array<std::uint8_t, Const::ALLCARD_NUM>& PackBits() {
  // Built once, on first use. Each card is stored as the index of the one bit HandMask sets for
  // it, so a shuffled card goes into a hand's mask with a single shift.
  static const std::array<std::uint8_t, Const::ALLCARD_NUM> bits = [] {
    std::array<std::uint8_t, Const::ALLCARD_NUM> pack{};
    std::size_t k = 0;
    const auto add = [&](int id) {
      pack[k++] = static_cast<std::uint8_t>(std::countr_zero(DaifugoLogic::HandMask({&id, 1})));
    };
    for (int suit = Const::SUIT_SPADE; suit <= Const::SUIT_DIA; ++suit) {
      for (int n = Const::NUMBER_3; n <= Const::NUMBER_2; ++n)
        add(suit * 100 + n);
    }
    add(Const::JOKER_1);
    add(Const::JOKER_2);
    return pack;
  }();
  return bits;
}

// One side of a trade: the cards the seat gave leave its hand, those it
// got come in.
void Exchange(LocalServer::PlayerState& seat, const std::vector<int>& gave,
              const std::vector<int>& got) {
  // True means the whole exchange is done. Otherwise it is made in two steps, which count on the
  // hand still being as it was.
  if (DaifugoLogic::ExchangeCards(seat.deck, gave, got)) return;
  seat.DropCard(gave);
  seat.AddCard(got);
}

// A notice and its count in one block kept for reuse.
template <class T, class... Args>
std::shared_ptr<T> MakeNotice(Args&&... args) {
  return std::allocate_shared<T>(SmallBlockAllocator<T>{}, std::forward<Args>(args)...);
}
}  // namespace

void LocalServer::PlayerState::Init() {
  state = STATE_INPLAY;
  ranking = 0;
  deck.clear();
  exchange.reset();
}

void LocalServer::PlayerState::AddCard(const std::vector<int>& list) {
  if (DaifugoLogic::ExchangeCards(deck, {}, list)) return;
  deck.insert(deck.end(), list.begin(), list.end());
  DaifugoLogic::SortCards(deck);
}

// Removes one card for each listed id and leaves the rest in order, so a sorted hand stays sorted.
// An id that is not in the hand is skipped.
void LocalServer::PlayerState::DropCard(const std::vector<int>& list) {
  for (int id : list) {
    const auto it = std::find(deck.begin(), deck.end(), id);
    if (it != deck.end()) deck.erase(it);
  }
}

LocalServer::LocalServer() : LocalServer(MatchRandom::Shared()) {}

// Only the address is kept, so the generator must outlive the referee.
LocalServer::LocalServer(MatchRandom& random) : random_(&random) {}

void LocalServer::Init() {
  game = &Game::Instance();
  currentPlayer = 0;
  lastPlayer = 0;
  winnerCnt = 0;
  LoserCnt = 0;
  inplayCnt = kSeats;
  handType = HandType::FREE;
  handCardNum = 0;
  isKakumei = false;
  flagShibari = 0;
  history_number.fill(0);
  history_suite.fill(0);
  isWaitingTradeCard = false;
  commandIndex_ = 0;
  ended_ = false;
  for (int i = 0; i < kSeats; ++i) {
    PlayerState& s = playerState[static_cast<std::size_t>(i)];
    std::vector<int>& store = exchangeStore_[static_cast<std::size_t>(i)];
    // Saves the larger buffer of the last match's trade before s.Init() drops it, so that
    // TradingCard can fill it again without allocating.
    if (s.exchange && s.exchange->capacity() > store.capacity()) store = std::move(*s.exchange);
    s.Init();
    const Player* p = game->GetPlayer(i);
    s.currentClass = p != nullptr ? p->currentClass : Const::Class::Unknown;
  }
}

void LocalServer::InitDeck() {
  // Fisher-Yates: every order of the pack equally likely. The pack is
  // shuffled as card bits, so that each hand is read from its mask in hand
  // order.
  std::array<std::uint8_t, Const::ALLCARD_NUM> pack = PackBits();
  // Range must exclude its upper bound: i + 1 lets a card stay where it is, while a result of i +
  // 1 on the first step would lie past the end of the pack.
  for (int i = static_cast<int>(pack.size()) - 1; i > 0; --i) {
    std::swap(pack[static_cast<std::size_t>(i)],
              pack[static_cast<std::size_t>(random_->Range(0, i + 1))]);
  }
  std::array<std::uint64_t, kSeats> hands{};
  // Cards go round the table one at a time, so of 54 cards seats 0 and 1 get 14 and seats 2 and 3
  // get 13.
  for (std::size_t k = 0; k < pack.size(); ++k)
    hands[k % kSeats] |= std::uint64_t{1} << pack[k];
  for (std::size_t i = 0; i < kSeats; ++i)
    DaifugoLogic::CardsOfMask(hands[i], playerState[i].deck);
}

void LocalServer::StartGame() {
  if (game == nullptr) return;
  // Preset hands are used only when all four seats have one; a single missing hand means the whole
  // deal is shuffled.
  const bool preset = std::all_of(game->singleDeck.begin(), game->singleDeck.end(),
                                  [](const auto& d) { return d.has_value(); });
  if (preset) {
    for (int i = 0; i < kSeats; ++i) {
      PlayerState& s = playerState[static_cast<std::size_t>(i)];
      s.deck = *game->singleDeck[static_cast<std::size_t>(i)];
      DaifugoLogic::SortCards(s.deck);
    }
  } else {
    InitDeck();
  }
  // The notice gets its own copy, because the referee's hands change with the trades and plays
  // while the notice waits in the queue.
  std::array<std::vector<int>, 4> hands;
  for (int i = 0; i < kSeats; ++i)
    hands[static_cast<std::size_t>(i)] = playerState[static_cast<std::size_t>(i)].deck;
  game->noticeCommands.push_back(MakeNotice<NoticeDealCard>(NextIndex(), std::move(hands)));

  if (GameController::NeedsTrade(*game)) {
    // A seat whose class gives nothing has given nothing; the controller
    // counts it the same way.
    for (PlayerState& s : playerState) {
      // An empty list counts as given. Without it the test for all seats at the end of TradingCard
      // would never pass.
      if (Const::GetTradeCardNum(s.currentClass) == 0) s.exchange = std::vector<int>{};
    }
    isWaitingTradeCard = true;
  } else {
    BeginFirstPeriod();
  }
}

void LocalServer::TradingCard(int who, const std::vector<int>& tradeCardList) {
  if (!isWaitingTradeCard || who < 0 || who >= kSeats) return;
  // The conditions are tested before this call so that a refused trade costs no copy.
  TradingCard(who, std::vector<int>(tradeCardList));
}

void LocalServer::TradingCard(int who, std::vector<int>&& tradeCardList) {
  if (!isWaitingTradeCard || who < 0 || who >= kSeats) return;
  PlayerState& giver = playerState[static_cast<std::size_t>(who)];
  // A seat trades once; a second list is ignored.
  if (giver.exchange) return;
  // The referee's copy goes into the storage of the seat's last trade.
  std::vector<int>& kept = exchangeStore_[static_cast<std::size_t>(who)];
  // The copy must be made before the caller's list is moved into the notice below.
  kept.assign(tradeCardList.begin(), tradeCardList.end());
  giver.exchange = std::move(kept);
  game->noticeCommands.push_back(
      MakeNotice<NoticeTradeCard>(NextIndex(), who, std::move(tradeCardList)));
  const Const::Class partner = Const::GetTradePartner(giver.currentClass);
  if (partner != Const::Class::Unknown) {
    for (int i = 0; i < kSeats; ++i) {
      PlayerState& p = playerState[static_cast<std::size_t>(i)];
      // Cards change hands only when the second of two partners gives. If the first seat gives
      // now, its partner has no list yet and is skipped; the partner's own call then finds both
      // lists and swaps them.
      if (i == who || p.currentClass != partner || !p.exchange) continue;
      Exchange(giver, *giver.exchange, *p.exchange);
      Exchange(p, *p.exchange, *giver.exchange);
    }
  }
  if (std::all_of(playerState.begin(), playerState.end(),
                  [](const PlayerState& s) { return s.exchange.has_value(); })) {
    BeginFirstPeriod();
  }
}

void LocalServer::BeginFirstPeriod() {
  isWaitingTradeCard = false;
  // Searched after the trades, since the 3 of diamonds may have changed hands. Its holder leads
  // the first period; if no hand has it, seat 0 from Init leads.
  for (int i = 0; i < kSeats; ++i) {
    const std::vector<int>& deck = playerState[static_cast<std::size_t>(i)].deck;
    if (std::find(deck.begin(), deck.end(), Const::DIA_3) != deck.end()) {
      currentPlayer = i;
      lastPlayer = i;
      break;
    }
  }
  BeginPeriod();
}

// Clears what belongs to one period and announces the leader, so currentPlayer must be set before
// the call. isKakumei is left alone: a revolution outlasts the period.
void LocalServer::BeginPeriod() {
  history_number.fill(0);
  history_suite.fill(0);
  flagShibari = 0;
  handType = HandType::FREE;
  handCardNum = 0;
  game->noticeCommands.push_back(MakeNotice<NoticeBeginPeriod>(NextIndex()));
  TurnPlayer();
}

void LocalServer::TurnPlayer() {
  int seat = currentPlayer;
  // Starts at currentPlayer itself and moves on only past seats that are out, so a leader who has
  // just gone out hands the lead to the next seat in play.
  for (int step = 0; step < kSeats && !InPlay(seat); ++step)
    seat = (seat + 1) % kSeats;
  // The announced seat is the one to move.
  currentPlayer = seat;
  game->noticeCommands.push_back(
      MakeNotice<NoticeTurnPlayer>(NextIndex(), seat, handType, handCardNum));
}

// Moves to the next seat in play after the current one. The fourth step is the current seat again,
// so false means that no other seat is in play.
bool LocalServer::NextPlayer() {
  for (int step = 1; step <= kSeats; ++step) {
    const int seat = (currentPlayer + step) % kSeats;
    if (InPlay(seat)) {
      currentPlayer = seat;
      return step < kSeats;
    }
  }
  return false;
}

void LocalServer::EndPeriod() {
  game->noticeCommands.push_back(MakeNotice<NoticeEndPeriod>(NextIndex()));
  BeginPeriod();
}

void LocalServer::Pass(int who) {
  if (ended_ || isWaitingTradeCard || who != currentPlayer) return;
  // Declining to answer a lone joker ends the period without a pass notice, and the lead returns
  // to the seat that played the joker or, if it is out, to the next seat in play.
  if (handType == HandType::SPADE3) {
    currentPlayer = lastPlayer;
    if (!InPlay(currentPlayer)) NextPlayer();
    EndPeriod();
    return;
  }
  game->noticeCommands.push_back(MakeNotice<NoticePassTurn>(NextIndex(), who));
  for (int step = 1; step <= kSeats; ++step) {
    const int seat = (who + step) % kSeats;
    // Tested before InPlay, because the period must also end when the turn comes back to a seat
    // that went out with its last play. If seat 1 went out and seat 0 passes, seat 1 matches here
    // and NextPlayer gives the lead to seat 2.
    if (seat == lastPlayer) {
      currentPlayer = lastPlayer;
      if (!InPlay(currentPlayer)) NextPlayer();
      EndPeriod();
      return;
    }
    if (InPlay(seat)) {
      currentPlayer = seat;
      TurnPlayer();
      return;
    }
  }
}

void LocalServer::DropCard(int who, const std::vector<int>& dropCardList) {
  if (ended_ || isWaitingTradeCard || who != currentPlayer) return;
  // The list is copied only here, after the turn checks; the overload below moves it instead.
  Drop(who, dropCardList);
}

void LocalServer::DropCard(int who, std::vector<int>&& dropCardList) {
  if (ended_ || isWaitingTradeCard || who != currentPlayer) return;
  Drop(who, std::move(dropCardList));
}

// Applies a play in a fixed order: hand and hand type, going out, period end, revolution and
// locks, then the notices. The callers have checked the turn, but the cards themselves are not
// checked against the field here. An empty list is a pass.
void LocalServer::Drop(int who, std::vector<int> cards) {
  if (cards.empty()) {
    Pass(who);
    return;
  }
  PlayerState& seat = playerState[static_cast<std::size_t>(who)];
  lastPlayer = who;
  seat.DropCard(cards);
  // Only the first play of a period sets the type and count; later plays keep them.
  if (handType == HandType::FREE) {
    handType = DaifugoLogic::CheckHandType(cards);
    handCardNum = static_cast<int>(cards.size());
  }
  const int first = cards.front();
  bool anyJoker = false;
  bool anyEight = false;
  for (int id : cards) {
    anyJoker = anyJoker || Const::IsJoker(id);
    anyEight = anyEight || Const::IsEight(id);
  }

  // Going out.
  bool wentOut = false;
  bool gameEnd = false;
  if (seat.deck.empty()) {
    wentOut = true;
    // Uses the order from before this play, as isKakumei is flipped further down. Going out with
    // four 3s in the normal order is therefore no foul, although 3 is the strongest number
    // afterwards.
    const int strongest = isKakumei ? Const::NUMBER_3 : Const::NUMBER_2;
    const bool foul =
        anyJoker || anyEight ||
        std::any_of(cards.begin(), cards.end(),
                    [strongest](int id) { return Const::GetCardNum(id) == strongest; }) ||
        (handType == HandType::SPADE3 && first == Const::SPADE_3);
    if (foul) {
      // The newest foul takes place 4 and pushes earlier last places up by one: a seat that fouled
      // first moves from 4 to 3.
      for (PlayerState& s : playerState) {
        if (s.state == STATE_HANSOKU || s.state == STATE_MIYAKOOCHI) --s.ranking;
      }
      seat.state = STATE_HANSOKU;
      seat.ranking = 4;
    } else {
      ++winnerCnt;
      seat.ranking = winnerCnt;
      // Set before the search below, so that a Daifugo who goes out himself is not found as still
      // in play.
      seat.state = STATE_AGARI;
      for (int i = 0; i < kSeats; ++i) {
        PlayerState& d = playerState[static_cast<std::size_t>(i)];
        if (d.state != STATE_INPLAY || d.currentClass != Const::Class::Daifugo) continue;
        // The dropped Daifugo takes place 4 and earlier fouls move up. With seat 3 out by a foul,
        // a finish by seat 1 while Daifugo seat 0 still plays gives seat 1 place 1, seat 3 place 3
        // and seat 0 place 4; inplayCnt falls to 1, and EndGame gives seat 2 place 2.
        for (PlayerState& s : playerState) {
          if (s.state == STATE_HANSOKU) --s.ranking;
        }
        d.state = STATE_MIYAKOOCHI;
        d.ranking = 4;
        --inplayCnt;
        break;
      }
    }
    --inplayCnt;
    gameEnd = inplayCnt < 2;
  }

  // Period end by the play.
  bool periodEnd = false;
  bool spade3Given = false;
  // An 8 ends the period whatever the hand type. currentPlayer stays on this seat, so it leads
  // again unless it went out.
  if (anyEight) {
    periodEnd = true;
  } else if (handType == HandType::SPADE3 && first == Const::SPADE_3) {
    periodEnd = true;
    if (!InPlay(currentPlayer)) NextPlayer();
  } else if (handType == HandType::SINGLE && Const::IsJoker(first)) {
    // A lone joker: the spade 3 may answer it, held by a seat still in play.
    int holder = -1;
    for (int i = 0; i < kSeats && holder < 0; ++i) {
      // A seat that is out can still hold cards, as a dropped Daifugo does, so an empty hand is no
      // substitute for InPlay. The joker's own player cannot answer it.
      if (i == who || !InPlay(i)) continue;
      const std::vector<int>& deck = playerState[static_cast<std::size_t>(i)].deck;
      if (std::find(deck.begin(), deck.end(), Const::SPADE_3) != deck.end()) holder = i;
    }
    if (holder >= 0) {
      currentPlayer = holder;
      // Changed before the drop notice is built, so an answerable joker is reported as SPADE3 and
      // not as SINGLE.
      handType = HandType::SPADE3;
      spade3Given = true;
    } else {
      periodEnd = true;
    }
  } else if (handType == HandType::MULTI && cards.size() >= 2 && Const::IsJoker(cards[0]) &&
             Const::IsJoker(cards[1])) {
    periodEnd = true;
  }

  if (!gameEnd) {
    // Any play of four or more cards flips the order, stairs included, and a second one flips it
    // back.
    if (cards.size() >= 4) isKakumei = !isKakumei;
    if (!periodEnd &&
        (handType == HandType::SINGLE || (handType == HandType::MULTI && cards.size() <= 3))) {
      // Zero stands for no number and no suits, so a multiple with a joker breaks both a number
      // run and a suit run. The cleared history of a new period works the same way, so a lock
      // needs at least three plays.
      int b = anyJoker ? 0 : Const::GetCardNum(first);
      std::uint8_t bits = 0;
      if (!anyJoker) {
        for (int id : cards)
          bits = static_cast<std::uint8_t>(bits | (1u << Const::GetCardSuite(id)));
      }
      const int old0 = history_number[0];
      const int old1 = history_number[1];
      const std::uint8_t suit0 = history_suite[0];
      const std::uint8_t suit1 = history_suite[1];
      history_number = {b, old0, old1};
      history_suite = {bits, suit0, suit1};
      // Three plays one step apart set the number lock: 5, 6, 7 normally, or 7, 6, 5 in a
      // revolution. A run that ends on the strongest number, 2 or in a revolution 3, sets none.
      if ((flagShibari & Const::MASK_SHIBARI_NUMBER) == 0 && old1 != 0 && old0 != 0 && b != 0) {
        const bool run = isKakumei ? (b == old0 - 1 && b == old1 - 2 && b != Const::NUMBER_3)
                                   : (b == old0 + 1 && b == old1 + 2 && b != Const::NUMBER_2);
        if (run) flagShibari = static_cast<std::uint8_t>(flagShibari | Const::FLAG_SHIBARI_NUMBER);
      }
      // The suit sets of three plays in a row must be identical. Three pairs of spade and heart
      // lock both suits, but a different suit in one of them prevents the lock.
      if ((flagShibari & Const::MASK_SHIBARI_SUITE) == 0 && bits != 0 && suit0 == bits &&
          suit1 == bits) {
        flagShibari = static_cast<std::uint8_t>(flagShibari | bits);
      }
    }
  }

  // The play is queued before the ranking, period or turn notices that follow from it. The cards
  // are moved away here, so nothing below may read them.
  game->noticeCommands.push_back(
      MakeNotice<NoticeDropCard>(NextIndex(), who, static_cast<int>(seat.deck.size()),
                                 std::move(cards), handType, flagShibari));
  if (wentOut) SendRanking();

  // The end of the match comes before the end of the period: a final play with an 8 queues no
  // end-period notice.
  if (gameEnd) {
    EndGame();
  } else if (periodEnd) {
    EndPeriod();
  } else {
    // The spade 3 holder has already been made the current player; NextPlayer would skip past it.
    if (!spade3Given) NextPlayer();
    TurnPlayer();
  }
}

void LocalServer::SendRanking() {
  std::array<int, 4> state{};
  std::array<int, 4> ranking{};
  for (std::size_t i = 0; i < playerState.size(); ++i) {
    state[i] = playerState[i].state;
    ranking[i] = playerState[i].ranking;
  }
  game->noticeCommands.push_back(MakeNotice<NoticeRanking>(NextIndex(), state, ranking));
}

void LocalServer::EndGame() {
  for (PlayerState& s : playerState) {
    // At most one seat still has no place, and it comes right after the clean finishers: with two
    // finishers and one foul it is third. There is none when the last two seats left together, one
    // finishing and the Daifugo dropping.
    if (s.ranking == 0) {
      s.ranking = winnerCnt + 1;
      SendRanking();
    }
  }
  game->noticeCommands.push_back(MakeNotice<NoticeGameResult>(NextIndex()));
  // From here on Pass and DropCard ignore every call until Init.
  ended_ = true;
}

}  // namespace mallowfen::daifugo
