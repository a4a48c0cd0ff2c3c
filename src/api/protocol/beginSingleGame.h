#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Starts an offline match: spends the hearts and tickets and returns the transaction id and the
// four seats.
class beginSingleGame : public Protocol {
 public:
  // One seat of the match.
  class MemberInfo {
   public:
    int playerId = 0;
    int cardId = 0;
    int syogoId = 0;
    int syogoCnt = 0;
    int iconId = 0;
    int playerRank = 0;
    std::string playerName;
    int userType = 0;
    float issuiRyoku = 0;
    int fugoType = 0;
    int spoofingType = 0;
    std::string deck;

    bool ParseJSON(const JSONObjectPtr& json);
  };

  beginSingleGame();

  int64_t gameTransactionId = 0;
  bool timeBonusFlg = false;
  std::shared_ptr<std::vector<std::shared_ptr<MemberInfo>>> memberInfoList;
  int guideMemberId = 0;

  using Protocol::Create;
  bool Create(int heartCnt, int coinUpTicketId, int cardExpUpTicketId, int spoofingType,
              int cardDeckId, bool isRetry);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
