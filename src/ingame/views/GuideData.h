#pragma once

#include <array>
#include <string>
#include <vector>

namespace mallowfen::daifugo {

// The guide member's comments during a match: one entry per situation, with
// the picture number and the line in each of the five speaking styles. The
// id is also the voice id of the line (entry 100 has no voice).
class GuideData {
 public:
  struct Guide {
    int id = 0;
    int image = 0;                  // 1..8: "guide_A_<member>" .. "guide_H_<member>"
    std::vector<std::string> text;  // speaking styles 1..5
  };

  // The 48 entries in table order.
  static const std::vector<Guide>& guideTable();
  // The first entry with that id, or nullptr.
  static const Guide* Get(int guideId);
  // The wording for a member's speaking style (1..5, held to that range and
  // to the wordings there are; "" for none).
  static const std::string& Text(const Guide& guide, int voicePattern);
};

}  // namespace mallowfen::daifugo
