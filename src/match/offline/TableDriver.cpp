/*
 * Plays whole matches by pumping two queues: the notices waiting in Game and the events that
 * running a notice raises through the controller. Run takes a notice only when no event is
 * waiting, and the answers to trade and turn events go to the LocalServer, whose calls append
 * further notices, so the loop feeds itself until the end event. SetUp has to come before Run;
 * PlayMatch does both and carries the classes on. SetUp leaves stats alone, so the counts add up
 * over matches.
 */
#include "match/offline/TableDriver.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

#include "match/Game.h"
#include "match/GameSetup.h"
#include "match/Player.h"
#include "match/notice/Command.h"
#include "match/notice/SequentialCommands/NoticeDropCard.h"

namespace mallowfen::daifugo {

using Type = ControllerEvent::EVENT_TYPE;

TableDriver::TableDriver(Options options) : options_(std::move(options)), random_(options_.seed) {
  // server is declared before random_, so it starts out on the default source and is bound to the
  // seeded one only here. It refers to this object's random_, so the driver must stay where it was
  // built.
  server = LocalServer(random_);
  for (int i = 0; i < 4; ++i) {
    SeatInfo seat;
    // Keeps the ids distinct whichever seat is local: with localSeat 2 the seats get 1, 2, 0, 4.
    seat.playerId = i == options_.localSeat ? 0 : i + 1;
    seat.playerName = "seat " + std::to_string(i);
    setup_.memberInfoList.push_back(std::move(seat));
  }
}

namespace {
constexpr std::uint32_t TypeBit(Type type) {
  return std::uint32_t{1} << static_cast<unsigned>(type);
}

// What the table answers or counts; a hook sees every type.
constexpr std::uint32_t kUsedTypes =
    TypeBit(Type::START_TRADE) | TypeBit(Type::TURN_PLAYER) | TypeBit(Type::END_GAME) |
    TypeBit(Type::KAKUMEI) | TypeBit(Type::KAKUMEI_KAESI) | TypeBit(Type::HACHIGIRI) |
    TypeBit(Type::UPDATE_SHIBARI) | TypeBit(Type::SPADE3_KAESI) | TypeBit(Type::UPDATE_RANKING);
}  // namespace

void TableDriver::EnqueueEvent(std::unique_ptr<ControllerEvent> evt) {
  // Without a hook that watches the order, an event the table only counts
  // is done with at once; the others wait until their notice has run.
  if (!onEvent && !Acts(evt->type)) {
    Tally(*evt);
    return;
  }
  events_.push_back(std::move(evt));
}

bool TableDriver::Acts(ControllerEvent::EVENT_TYPE type) {
  return type == Type::START_TRADE || type == Type::TURN_PLAYER || type == Type::END_GAME;
}

void TableDriver::SetUp(const std::array<Class, 4>& seatClasses) {
  for (int i = 0; i < 4; ++i) {
    const int c = static_cast<int>(seatClasses[static_cast<std::size_t>(i)]);
    // The two scales run in opposite directions: class 1 becomes 5 and class 5 becomes 1. Anything
    // outside 1 to 5 becomes 0.
    setup_.memberInfoList[static_cast<std::size_t>(i)].fugoType = c >= 1 && c <= 5 ? 6 - c : 0;
  }
  static const MatchUserData kNoUserData;
  Game& game = Game::Instance();
  game.InitSinglePlay(setup_, kNoUserData);
  // A match that stopped early can leave events behind, and they must not be handled in the new
  // one.
  events_.clear();
  nextEvent_ = 0;
  ended_ = false;
  controller.Init(this);
  // Comes after InitSinglePlay, because the referee takes each seat's class from the players of
  // the game.
  server.Init();
}

bool TableDriver::PlayMatch() {
  SetUp(classes);
  server.StartGame();
  const bool ok = Run();
  ++stats.matches;
  const Game& game = Game::Instance();
  for (int i = 0; i < 4; ++i) {
    const Player* p = game.GetPlayer(i);
    const int place = p != nullptr ? p->ranking : 0;
    // Indexed by place, with slot 0 as filler: second gives Fugo, third Hinmin. A seat without a
    // player, or with no place from 1 to 4, goes into the next match as Unknown.
    constexpr Class kByPlace[5] = {Class::Unknown, Class::Daifugo, Class::Fugo, Class::Hinmin,
                                   Class::Daihinmin};
    classes[static_cast<std::size_t>(i)] =
        place >= 1 && place <= 4 ? kByPlace[place] : Class::Unknown;
  }
  return ok;
}

bool TableDriver::Run() {
  Game& game = Game::Instance();
  int notices = 0;
  while (!ended_) {
    if (nextEvent_ < events_.size()) {
      // The reference is to the heap object, not to the vector slot, so it stays good if handling
      // the event queues another one and the vector grows.
      ControllerEvent& evt = *events_[nextEvent_++];
      if (onEvent) onEvent(evt);
      if (Acts(evt.type)) {
        Act(evt);
      } else {
        Tally(evt);
      }
      continue;
    }
    events_.clear();
    nextEvent_ = 0;
    if (game.noticeCommands.empty()) return false;
    // The count starts afresh in each Run. With a limit of 4000, the 4001st notice stays in the
    // queue and the run fails.
    if (++notices > options_.noticeLimit) return false;
    std::shared_ptr<Command> notice = std::move(game.noticeCommands.front());
    game.noticeCommands.pop_front();
    ++stats.notices;
    if (onNotice) onNotice(*notice);
    if (options_.digest) Fold(*notice);
    // Chosen anew for each notice, before Execute raises its events, so a hook set between notices
    // counts from the next one.
    TakeOnly(onEvent ? ~std::uint32_t{0} : kUsedTypes);
    notice->Execute(controller);
    // A play's list, once its notice is done with, takes the next choice.
    // The same type has the same type_info here; should a copy ever differ,
    // the list is simply not reused.
    Command& done = *notice;
    // Being the sole owner means nobody else can see the notice lose its list.
    if (notice.use_count() == 1 && &typeid(done) == &typeid(NoticeDropCard))
      playList_ = std::move(static_cast<NoticeDropCard&>(done).dropCardList);
  }
  return true;
}

// A running 64-bit FNV-1a hash that goes on from the last digest, so the order of notices matters.
// The cast keeps bytes above 127 from being sign-extended.
void TableDriver::Fold(const Command& notice) {
  for (char ch : notice.Dump()) {
    stats.digest ^= static_cast<unsigned char>(ch);
    stats.digest *= 1099511628211ull;
  }
  // Marks the end of a notice; without it "ab", "c" and "a", "bc" would give the same digest.
  stats.digest ^= '\n';
  stats.digest *= 1099511628211ull;
}

void TableDriver::Act(const ControllerEvent& evt) {
  switch (evt.type) {
    case Type::START_TRADE:
      AnswerTrade();
      break;
    case Type::TURN_PLAYER:
      AnswerTurn(static_cast<const EvtTurnPlayer&>(evt));
      break;
    case Type::END_GAME:
      ended_ = true;
      break;
    default:
      break;
  }
}

void TableDriver::AnswerTrade() {
  const Game& game = *controller.game;
  for (int i = 0; i < 4; ++i) {
    if (i == options_.localSeat) continue;
    if (const Player* p = game.GetPlayer(i)) server.TradingCard(i, p->ThinkTrade());
  }
  if (const Player* me = game.GetPlayer(options_.localSeat)) {
    server.TradingCard(options_.localSeat,
                       options_.localTrade ? options_.localTrade(*me) : me->ThinkTrade());
  }
}

void TableDriver::AnswerTurn(const EvtTurnPlayer& turn) {
  const Player* p = controller.game->GetPlayer(turn.who);
  if (p == nullptr) return;
  if (turn.isPassed) {
    server.Pass(turn.who);
    return;
  }
  std::vector<int> cards;
  if (turn.who == options_.localSeat && options_.localPlay) {
    cards = options_.localPlay(*p);
  } else {
    // The list may arrive with the cards of an earlier play, so Think has to replace the contents
    // rather than append.
    cards = std::move(playList_);
    p->Think(cards);
  }
  if (cards.empty()) {
    playList_ = std::move(cards);
    server.Pass(turn.who);
  } else {
    ++stats.plays;
    server.DropCard(turn.who, std::move(cards));
  }
}

void TableDriver::Tally(ControllerEvent& evt) {
  switch (evt.type) {
    case Type::DROP_CARD:
      // The shown copy of a play goes back to the controller for the next one.
      controller.GiveBack(std::move(static_cast<EvtDropCard&>(evt).dropCardList));
      break;
    case Type::KAKUMEI:
    case Type::KAKUMEI_KAESI:
      ++stats.revolutions;
      break;
    case Type::HACHIGIRI:
      ++stats.hachigiri;
      break;
    case Type::UPDATE_SHIBARI:
      ++stats.locks;
      break;
    case Type::SPADE3_KAESI:
      ++stats.spade3;
      break;
    case Type::UPDATE_RANKING:
      // One event can place several seats, so this counts fouling seats, not events.
      for (const auto& u : static_cast<const EvtUpdateRanking&>(evt).updateList) {
        if (u.cause == EvtUpdateRanking::CAUSE::HANSOKU) ++stats.fouls;
      }
      break;
    default:
      break;
  }
}

}  // namespace mallowfen::daifugo
