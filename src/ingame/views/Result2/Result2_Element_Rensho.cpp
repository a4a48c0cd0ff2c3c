/*
 * Writes the streak figures and then presents the rewards one at a time. Init copies the reward
 * list and both flags, and Show starts the routine that uses the list. An empty list ends that
 * routine after the first pause; otherwise a sound and an effect lead in, and each notice has to
 * call back before the next one opens.
 */
#include "ingame/views/Result2/Result2_Element_Rensho.h"

#include <memory>

#include "data/ConstLanguage.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ingame/media/IngameSound.h"
#include "ingame/views/Result2/ResultItemGet.h"

namespace mallowfen::daifugo {

void Result2_Element_Rensho::Init(const std::string& title, int ranking, int rensho, int remain,
                                  bool complete, bool can,
                                  const std::vector<GameResult::Reward>& rewards) {
  isCompleteReward = complete;
  canReward = can;
  rewardList = rewards;
  if (engine::Text* t = text_event_title.get()) t->text = title;
  if (engine::Text* t = text_getpt_value.get())
    t->text = mallowfen::Format("{0}{1}", ranking, ConstLanguage::Result2_Unit_Ranking);
  // A streak of 0 or 1 takes the win unit; from 2 on it takes the streak unit.
  if (engine::Text* t = text_totalpt_value.get())
    t->text = mallowfen::Format(
        "{0}{1}", rensho,
        rensho < 2 ? ConstLanguage::Result2_Unit_Win : ConstLanguage::Result2_Unit_Streak);
  // The completion text needs isCompleteReward set and canReward clear; the other combinations
  // show the remaining wins.
  if (engine::Text* t = text_remain_value.get())
    t->text = !isCompleteReward || canReward
                  ? mallowfen::Format("{0}{1}", remain, ConstLanguage::Result2_Unit_Win)
                  : std::string(ConstLanguage::Result2_Element_Rensho_CompleteReward);
  if (engine::Node* fx = complete_efx.get()) fx->SetActive(false);
  Hide();
}

engine::Routine Result2_Element_Rensho::Show() {
  node().SetActive(true);
  return StartRoutine(Present());
}

engine::Routine Result2_Element_Rensho::Present() {
  co_await engine::Wait{0.6f};
  if (rewardList.empty()) co_return;
  if (IngameSound* s = IngameSound::Instance()) s->PlayBonus();
  if (engine::Node* fx = complete_efx.get()) fx->SetActive(true);
  co_await engine::Wait{1.5f};
  // Without a notice template the sound and effect have still played; only the notices are left
  // out.
  if (!prefabResultItemGet.build) co_return;
  // A copy: the list belongs to the block, which a later Init may refill.
  const std::vector<GameResult::Reward> rewards = rewardList;
  for (const GameResult::Reward& reward : rewards) {
    ResultItemGet* popup = ResultItemGet::Open(prefabResultItemGet);
    // No notice means no callback, so waiting here would never end; the loop moves on to the next
    // reward.
    if (!popup) continue;
    // Shared ownership keeps the flag alive for both the callback and this routine, whichever
    // lasts longer.
    auto done = std::make_shared<bool>(false);
    // A notice that throws while being shown also calls back, so the wait below still ends.
    popup->Show(reward.rewardType, reward.rewardId, reward.rewardMessage.value_or(""),
                [done] { *done = true; });
    engine::WaitUntil until{[done] { return *done; }};
    co_await until;
    co_await engine::Wait{0.3f};
  }
}

}  // namespace mallowfen::daifugo
