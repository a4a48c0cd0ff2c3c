/*
 * Animates a rank from its old to its new value. InitRank works out start, target and step per
 * frame and draws the first value; CountRank then adds the step once a frame and redraws until the
 * target is reached. A lower number is a better rank, so a negative step means a climb.
 */
#include "ingame/views/Result2/Result2_RankCount.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "data/ConstLanguage.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ingame/media/IngameSound.h"
#include "ui/number/ImageNumber.h"

namespace mallowfen::daifugo {

void Result2_RankCount::InitRank(int before, int after) {
  rank_cur = static_cast<float>(before != 0 ? before : after);
  rank_next = static_cast<float>(after);
  // From 95 to 5 the step is -3, which takes 30 frames. From 10 to 5 it would be about -0.17, so
  // it is raised to -1 and takes 5 frames.
  rank_add = (rank_next - rank_cur) / 30.0f;
  // A short way still moves a whole rank a frame.
  if (rank_add > 0 && rank_add < 1) rank_add = 1;
  if (rank_add < 0 && rank_add > -1) rank_add = -1;
  DrawRank();
  const auto change = static_cast<std::int64_t>(rank_next - rank_cur);
  if (ImageNumber* n = fx_rankup_num.get()) n->SetValue(change);
  if (ImageNumber* n = fx_rankup_num_sdw.get()) n->SetValue(change);
  if (engine::Node* fx = fx_rankup.get()) fx->SetActive(false);
}

void Result2_RankCount::DrawRank() {
  // Steps can be fractional, so the text drops the fraction: 96.7 is drawn as 96.
  if (engine::Text* t = text_ranking_value.get())
    t->text = mallowfen::Format("{0}{1}", static_cast<long long>(std::trunc(rank_cur)),
                                ConstLanguage::Result2_Unit_Ranking);
}

engine::Routine Result2_RankCount::CountRank() {
  co_await engine::Wait{0.6f};
  // Equal ranks give a step of 0, so the routine ends here without sound or closing hold.
  if (rank_add == 0) co_return;
  if (IngameSound* s = IngameSound::Instance()) s->PlayCountUp();
  while (true) {
    rank_cur += rank_add;
    // A step past the target is pulled back onto it. Without this, rounding in the step could make
    // the count miss the exact value that the loop's exit test compares with.
    if ((rank_add > 0 && rank_cur > rank_next) || (rank_add < 0 && rank_cur < rank_next))
      rank_cur = rank_next;
    DrawRank();
    if (rank_cur == rank_next) break;
    co_await engine::NextFrame{};
  }
  if (IngameSound* s = IngameSound::Instance()) s->StopCountUp();
  if (rank_add < 0) {
    if (IngameSound* s = IngameSound::Instance()) s->PlayLevelup();
    if (engine::Node* fx = fx_rankup.get()) fx->SetActive(true);
    co_await engine::Wait{1.0f};
  } else {
    co_await engine::Wait{0.5f};
  }
}

}  // namespace mallowfen::daifugo
