#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class ImageNumber;

namespace mallowfen::daifugo {

// The event-rank count-up shared by the battle and top-finish blocks and by
// each favourite-member line: the ranking text counts from the rank before
// the match to the rank after it in 30 frames (one rank a frame when they are
// closer than 30), and a better rank ends with the level-up sound and the
// rank-up effect.
class Result2_RankCount {
 public:
  engine::Ref<engine::Text> text_ranking_value;
  engine::Ref<ImageNumber> fx_rankup_num;
  engine::Ref<ImageNumber> fx_rankup_num_sdw;
  engine::Ref<engine::Node> fx_rankup;
  float rank_cur = 0;
  float rank_next = 0;
  float rank_add = 0;

  // A before rank of 0 means there was none: it counts as the after rank.
  void InitRank(int before, int after);
  // Waits 0.6 s, counts, then holds 1 s after a better rank, else 0.5 s.
  engine::Routine CountRank();

 protected:
  ~Result2_RankCount() = default;

 private:
  void DrawRank();
};

}  // namespace mallowfen::daifugo
