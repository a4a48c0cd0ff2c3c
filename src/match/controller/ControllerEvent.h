/*
 * Carries what happened in a match from the controller to the match screen, as small heap objects
 * with one subclass per kind. The controller tests a subclass's static kType against the screen's
 * mask before it queues the event, and the constructor stores the same kType in `type`, so the
 * receiver can tell the kind through a base pointer. Ownership moves with the unique_ptr into the
 * screen's queue. An event may wait there while the match state moves on, so it holds its own
 * values.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/SmallBlockPool.h"

namespace mallowfen::daifugo {

class GameResult;

// One thing for the match screen to show, raised by the controller while it
// applies a match notice. Each kind is a subclass that sets `type` and its
// fields; the lists are copies of the notice's. Events come and go by the
// hundred in a match, so their blocks are kept for reuse.
class ControllerEvent {
 public:
  // std::make_unique reaches this through a plain new expression; std::make_shared would place the
  // event inside its own allocation and bypass the pool.
  static void* operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
  // Thanks to the virtual destructor, `size` is that of the real subclass even when the event is
  // deleted through a ControllerEvent pointer, so it matches the size given to Allocate.
  static void operator delete(void* p, std::size_t size) noexcept { SmallBlockPool::Free(p, size); }

  // The values double as bit positions in the screen's 32-bit mask of wanted types, so a new one
  // must stay below 32; PASS = 11, for example, is tested as bit 1 << 11.
  enum class EVENT_TYPE : int {
    UNKNOWN = 0,
    START_GAME = 1,
    END_GAME = 2,
    DEAL_CARD = 3,
    START_TRADE = 4,
    READY_TRADE = 5,
    DO_TRADE = 6,
    BEGIN_PERIOD = 7,
    END_PERIOD = 8,
    TURN_PLAYER = 9,
    DROP_CARD = 10,
    PASS = 11,
    UPDATE_SHIBARI = 12,
    UPDATE_STATE = 13,
    KAIDAN = 14,
    HACHIGIRI = 15,
    KAKUMEI = 16,
    KAKUMEI_KAESI = 17,
    SPADE3_KAESI = 18,
    UPDATE_RANKING = 19,
    TALK = 20,
  };

  ControllerEvent() = default;
  explicit ControllerEvent(EVENT_TYPE type) : type(type) {}
  virtual ~ControllerEvent() = default;

  EVENT_TYPE type = EVENT_TYPE::UNKNOWN;
};

// Raised once the starter is looked up: straight after a deal without trades, otherwise after the
// last trade.
class EvtStartGame : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::START_GAME;
  explicit EvtStartGame(int startPlayerIndex)
      : ControllerEvent(kType), startPlayerIndex(startPlayerIndex) {}
  int startPlayerIndex;  // -1 when nobody holds the diamond 3
};

// Shares ownership of the result, which therefore stays alive while the event waits in the queue.
class EvtEndGame : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::END_GAME;
  explicit EvtEndGame(std::shared_ptr<GameResult> result)
      : ControllerEvent(kType), result(std::move(result)) {}
  std::shared_ptr<GameResult> result;  // none offline
};

// Carries no cards, since the controller gives the deck to Game before raising it.
class EvtDealCard : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::DEAL_CARD;
  EvtDealCard() : ControllerEvent(kType) {}
};

class EvtStartTrade : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::START_TRADE;
  EvtStartTrade() : ControllerEvent(kType) {}
};

// Raised when a giver's partner seat is found, before any cards move. A complete trade gives two
// of these, one in each direction, and then one EvtDoTrade.
class EvtReadyTrade : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::READY_TRADE;
  EvtReadyTrade(int from, int to, std::vector<int> tradeCardList)
      : ControllerEvent(kType), from(from), to(to), tradeCardList(std::move(tradeCardList)) {}
  int from;
  int to;
  std::vector<int> tradeCardList;
};

// playerIndex0 is the seat whose cards completed the pair, playerIndex1 the partner that gave
// earlier. Both hands are already swapped when this is raised.
class EvtDoTrade : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::DO_TRADE;
  EvtDoTrade(int playerIndex0, int playerIndex1)
      : ControllerEvent(kType), playerIndex0(playerIndex0), playerIndex1(playerIndex1) {}
  int playerIndex0;
  int playerIndex1;
};

class EvtBeginPeriod : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::BEGIN_PERIOD;
  EvtBeginPeriod() : ControllerEvent(kType) {}
};

class EvtEndPeriod : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::END_PERIOD;
  EvtEndPeriod() : ControllerEvent(kType) {}
};

class EvtTurnPlayer : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::TURN_PLAYER;
  EvtTurnPlayer(int who, bool isPassed) : ControllerEvent(kType), who(who), isPassed(isPassed) {}
  int who;
  bool isPassed;  // the seat has already passed in this period
};

class EvtDropCard : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::DROP_CARD;
  EvtDropCard(int who, std::vector<int> dropCardList)
      : ControllerEvent(kType), who(who), dropCardList(std::move(dropCardList)) {}
  int who;
  std::vector<int> dropCardList;
};

class EvtPass : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::PASS;
  explicit EvtPass(int who) : ControllerEvent(kType), who(who) {}
  int who;
};

// Raised only when a play changes the lock flags; flagShibari is the complete new set, not the
// difference.
class EvtUpdateShibari : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::UPDATE_SHIBARI;
  EvtUpdateShibari(int who, std::uint8_t flagShibari)
      : ControllerEvent(kType), who(who), flagShibari(flagShibari) {}
  int who;
  std::uint8_t flagShibari;
};

// A snapshot of the table, raised at the start of a period after its resets and at the end of one
// before them.
class EvtUpdateState : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::UPDATE_STATE;
  EvtUpdateState(bool isKakumei, bool isKaidan, std::uint8_t flagShibari)
      : ControllerEvent(kType),
        isKakumei(isKakumei),
        isKaidan(isKaidan),
        flagShibari(flagShibari) {}
  bool isKakumei;
  bool isKaidan;
  std::uint8_t flagShibari;
};

// The five one-seat effects of a play.
class EvtKaidan : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::KAIDAN;
  explicit EvtKaidan(int who) : ControllerEvent(kType), who(who) {}
  int who;
};

class EvtHachigiri : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::HACHIGIRI;
  explicit EvtHachigiri(int who) : ControllerEvent(kType), who(who) {}
  int who;
};

class EvtKakumei : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::KAKUMEI;
  explicit EvtKakumei(int who) : ControllerEvent(kType), who(who) {}
  int who;
};

// Raised in place of EvtKakumei when the order was already reversed before the play.
class EvtKakumeiKaesi : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::KAKUMEI_KAESI;
  explicit EvtKakumeiKaesi(int who) : ControllerEvent(kType), who(who) {}
  int who;
};

class EvtSpade3Kaesi : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::SPADE3_KAESI;
  explicit EvtSpade3Kaesi(int who) : ControllerEvent(kType), who(who) {}
  int who;
};

// Gathers the entries of all seats from one ranking notice, so the screen gets a single event; a
// notice that adds no entry raises none.
class EvtUpdateRanking : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::UPDATE_RANKING;
  // The values are the key Sort uses, so renumbering them changes the order of the entries.
  enum class CAUSE : int {
    AGARI = 0,       // went out
    HANSOKU = 1,     // out by a foul finish
    MIYAKOOCHI = 2,  // former Daifugo dropped to last
    UPDATE = 3,      // place changed
  };
  struct UpdateData {
    int who = 0;
    CAUSE cause = CAUSE::AGARI;
  };

  EvtUpdateRanking() : ControllerEvent(kType) {}

  std::vector<UpdateData> updateList;

  void Add(int who, CAUSE cause) { updateList.push_back({who, cause}); }
  // By cause, smallest first; seats of one cause keep their order.
  void Sort() {
    // Stable, because entries are added in seat order and a plain sort could shuffle equal causes:
    // seat 0 UPDATE, seat 1 AGARI, seat 3 UPDATE becomes 1, 0, 3.
    std::stable_sort(updateList.begin(), updateList.end(),
                     [](const UpdateData& a, const UpdateData& b) { return a.cause < b.cause; });
  }
};

class EvtTalk : public ControllerEvent {
 public:
  static constexpr EVENT_TYPE kType = EVENT_TYPE::TALK;
  EvtTalk(int who, int shutampId) : ControllerEvent(kType), who(who), shutampId(shutampId) {}
  int who;
  int shutampId;
};

}  // namespace mallowfen::daifugo
