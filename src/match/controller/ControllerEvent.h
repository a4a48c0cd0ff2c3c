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
  static void* operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { SmallBlockPool::Free(p, size); }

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

class EvtStartGame : public ControllerEvent {
 public:
  explicit EvtStartGame(int startPlayerIndex)
      : ControllerEvent(EVENT_TYPE::START_GAME), startPlayerIndex(startPlayerIndex) {}
  int startPlayerIndex;  // -1 when nobody holds the diamond 3
};

class EvtEndGame : public ControllerEvent {
 public:
  explicit EvtEndGame(std::shared_ptr<GameResult> result)
      : ControllerEvent(EVENT_TYPE::END_GAME), result(std::move(result)) {}
  std::shared_ptr<GameResult> result;  // none offline
};

class EvtDealCard : public ControllerEvent {
 public:
  EvtDealCard() : ControllerEvent(EVENT_TYPE::DEAL_CARD) {}
};

class EvtStartTrade : public ControllerEvent {
 public:
  EvtStartTrade() : ControllerEvent(EVENT_TYPE::START_TRADE) {}
};

class EvtReadyTrade : public ControllerEvent {
 public:
  EvtReadyTrade(int from, int to, std::vector<int> tradeCardList)
      : ControllerEvent(EVENT_TYPE::READY_TRADE),
        from(from),
        to(to),
        tradeCardList(std::move(tradeCardList)) {}
  int from;
  int to;
  std::vector<int> tradeCardList;
};

class EvtDoTrade : public ControllerEvent {
 public:
  EvtDoTrade(int playerIndex0, int playerIndex1)
      : ControllerEvent(EVENT_TYPE::DO_TRADE),
        playerIndex0(playerIndex0),
        playerIndex1(playerIndex1) {}
  int playerIndex0;
  int playerIndex1;
};

class EvtBeginPeriod : public ControllerEvent {
 public:
  EvtBeginPeriod() : ControllerEvent(EVENT_TYPE::BEGIN_PERIOD) {}
};

class EvtEndPeriod : public ControllerEvent {
 public:
  EvtEndPeriod() : ControllerEvent(EVENT_TYPE::END_PERIOD) {}
};

class EvtTurnPlayer : public ControllerEvent {
 public:
  EvtTurnPlayer(int who, bool isPassed)
      : ControllerEvent(EVENT_TYPE::TURN_PLAYER), who(who), isPassed(isPassed) {}
  int who;
  bool isPassed;  // the seat has already passed in this period
};

class EvtDropCard : public ControllerEvent {
 public:
  EvtDropCard(int who, std::vector<int> dropCardList)
      : ControllerEvent(EVENT_TYPE::DROP_CARD), who(who), dropCardList(std::move(dropCardList)) {}
  int who;
  std::vector<int> dropCardList;
};

class EvtPass : public ControllerEvent {
 public:
  explicit EvtPass(int who) : ControllerEvent(EVENT_TYPE::PASS), who(who) {}
  int who;
};

class EvtUpdateShibari : public ControllerEvent {
 public:
  EvtUpdateShibari(int who, std::uint8_t flagShibari)
      : ControllerEvent(EVENT_TYPE::UPDATE_SHIBARI), who(who), flagShibari(flagShibari) {}
  int who;
  std::uint8_t flagShibari;
};

class EvtUpdateState : public ControllerEvent {
 public:
  EvtUpdateState(bool isKakumei, bool isKaidan, std::uint8_t flagShibari)
      : ControllerEvent(EVENT_TYPE::UPDATE_STATE),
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
  explicit EvtKaidan(int who) : ControllerEvent(EVENT_TYPE::KAIDAN), who(who) {}
  int who;
};

class EvtHachigiri : public ControllerEvent {
 public:
  explicit EvtHachigiri(int who) : ControllerEvent(EVENT_TYPE::HACHIGIRI), who(who) {}
  int who;
};

class EvtKakumei : public ControllerEvent {
 public:
  explicit EvtKakumei(int who) : ControllerEvent(EVENT_TYPE::KAKUMEI), who(who) {}
  int who;
};

class EvtKakumeiKaesi : public ControllerEvent {
 public:
  explicit EvtKakumeiKaesi(int who) : ControllerEvent(EVENT_TYPE::KAKUMEI_KAESI), who(who) {}
  int who;
};

class EvtSpade3Kaesi : public ControllerEvent {
 public:
  explicit EvtSpade3Kaesi(int who) : ControllerEvent(EVENT_TYPE::SPADE3_KAESI), who(who) {}
  int who;
};

class EvtUpdateRanking : public ControllerEvent {
 public:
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

  EvtUpdateRanking() : ControllerEvent(EVENT_TYPE::UPDATE_RANKING) {}

  std::vector<UpdateData> updateList;

  void Add(int who, CAUSE cause) { updateList.push_back({who, cause}); }
  // By cause, smallest first; seats of one cause keep their order.
  void Sort() {
    std::stable_sort(updateList.begin(), updateList.end(),
                     [](const UpdateData& a, const UpdateData& b) { return a.cause < b.cause; });
  }
};

class EvtTalk : public ControllerEvent {
 public:
  EvtTalk(int who, int shutampId)
      : ControllerEvent(EVENT_TYPE::TALK), who(who), shutampId(shutampId) {}
  int who;
  int shutampId;
};

}  // namespace mallowfen::daifugo
