#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// Play statistics of one record type (record pages 1 to 3).
class userGameRecord : public mallowfen::IJsonBasedObject {
 public:
  static constexpr int pastRankCnt = 10;

  int recordType = 0;
  int playCnt = 0;
  // Percentages as whole-number texts (the text before the first ".").
  std::string ave1st;
  std::string ave2nd;
  std::string ave3rd;
  std::string ave4th;
  std::string aveRank;
  int useHeartCnt = 0;
  int narisumashiFugoCnt = 0;
  int narisumashiDaifugoCnt = 0;
  int suitShibariCnt = 0;
  int numberShibariCnt = 0;
  int gekiShibariCnt = 0;
  int kaidanCnt = 0;
  int hachigiriCnt = 0;
  int kakumeiCnt = 0;
  int kakumeiGaeshiCnt = 0;
  int hansokuAgariCnt = 0;
  int spade3Cnt = 0;
  int gekokujyoCnt = 0;
  int maxStraightRank1Cnt = 0;
  std::vector<int> pastRankList;  // places of the last ten matches, always ten after a read

  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userGameRecord>;
class userGameRecordList : public mallowfen::JSonBasedList<userGameRecord> {
 public:
  userGameRecordList() : JSonBasedList("userGameRecordList") {}
  std::shared_ptr<userGameRecord> FindById(int recordType) const;
};

// One past match of the history pages.
class userGameRecordHistory : public mallowfen::IJsonBasedObject {
 public:
  std::string elapsedDt;
  int fugoType = 0;
  int heartCnt = 0;
  int spoofingType = 0;
  int coinUpTicketId = 0;
  int cardExpUpTicketId = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userGameRecordHistory>;
class userGameRecordHistoryList : public mallowfen::JSonBasedList<userGameRecordHistory> {
 public:
  userGameRecordHistoryList() : JSonBasedList("userGameRecordHistoryList") {}
};
