#pragma once

#include <vector>

namespace mallowfen::daifugo {

// The counters of an offline match, reported with endSingleGame. They count
// the local player's own plays; the match state makes a new one per match.
struct EndSingleGameParam {
  struct SeatRanking {
    int ranking = 0;
    bool isHansokuAgari = false;  // finished by a foul
  };
  struct ConsumeCyalume {
    int cyalumeId = 0;
    int cnt = 0;
  };

  std::vector<SeatRanking> seatRankingList;
  int suitShibariCnt = 0;
  int numberShibariCnt = 0;
  int gekiShibariCnt = 0;
  int kaidanCnt = 0;
  int hachigiriCnt = 0;
  int kakumeiCnt = 0;
  int kakumeiGaeshiCnt = 0;
  int spade3Cnt = 0;
  std::vector<ConsumeCyalume> ConsumeCyalumeList;

  void ClearSeatRanking() { seatRankingList.clear(); }
  void AddSeatRanking(int ranking, bool isHansokuAgari) {
    seatRankingList.push_back({ranking, isHansokuAgari});
  }
  void UseCyalume(int cyalumeId) {
    for (ConsumeCyalume& c : ConsumeCyalumeList) {
      if (c.cyalumeId == cyalumeId) {
        ++c.cnt;
        return;
      }
    }
    ConsumeCyalumeList.push_back({cyalumeId, 1});
  }
};

}  // namespace mallowfen::daifugo
