/*
 * Runs the grand-prix result screen. Show looks up the event of that type, fills the texts, badge,
 * gauge and rewards from the first class entry and starts Sequence; without the event or a class
 * entry it hides the screen and finishes at once. Sequence plays the rank and streak effects, then
 * fills the gauge for one class entry after another, celebrating whenever it is full, and finally
 * reveals the OK button. The tap leads to Finish, which hands control back through the stored
 * callback.
 */
#include "ingame/views/ResultGP/Result_gp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ingame/media/IngameSound.h"
#include "ingame/views/ResultGP/Result_gp_classup.h"
#include "ingame/views/ResultGP/Result_gp_reward.h"
#include "services/audio/AudioManager.h"
#include "ui/number/ImageNumber.h"

namespace mallowfen::daifugo {

namespace {

constexpr int kGrandPrixEvent = 9;

void Activate(engine::Node* n, bool b) {
  if (n) n->SetActive(b);
}

void SetText(const engine::Ref<engine::Text>& ref, std::string s) {
  if (engine::Text* t = ref.get()) t->text = std::move(s);
}

void SetNumbers(const engine::Ref<ImageNumber>& a, const engine::Ref<ImageNumber>& b, int v) {
  if (ImageNumber* n = a.get()) n->SetValue(v);
  if (ImageNumber* n = b.get()) n->SetValue(v);
}

// Returns the first match as a pointer into the result's own list, so it is valid only while that
// result lives and the list is unchanged.
const GameResult::BasicEvent* GrandPrix(const GameResult& r) {
  for (const GameResult::BasicEvent& e : r.BasicEventList)
    if (e.basicEventType == kGrandPrixEvent) return &e;
  return nullptr;
}

void PlaySE(const char* name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(name, 0);
}

}  // namespace

void Result_gp::Show(std::shared_ptr<GameResult> r, OnFinish finish) {
  // The member shares ownership of the result, because Sequence keeps references into it across
  // many frames.
  result = std::move(r);
  onFinish = std::move(finish);
  // Cleared so that a screen shown a second time reacts to its buttons again.
  isFinished = false;
  Activate(fx_classup.get(), false);
  Activate(fx_rankup.get(), false);
  Activate(fx_rensho.get(), false);
  // The button stays off until Sequence has run to its end, so it cannot be tapped in the middle
  // of the animation.
  if (engine::Button* b = buttonOk.get()) b->node().SetActive(false);
  const GameResult::BasicEvent* gp = result ? GrandPrix(*result) : nullptr;
  // Without a class entry there is nothing to fill the badge with.
  if (!gp || result->gpClassUpList.empty()) {
    node().SetActive(false);
    Finish();
    return;
  }
  const GameResult& res = *result;
  SetText(eventTitle, gp->basicEventName.value_or(""));
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.1f", static_cast<double>(res.totalGpTokkou));
  SetText(textTotalGpTokkou, rate);

  // front() relies on the check for an empty list above.
  const GpClassUp& first = res.gpClassUpList.front();
  if (Result_gp_classup* badge = result_gp_classup.get()) badge->Init(first.classType);
  InitExpGauge(first);

  rankingAfter = gp->basicAfterRanking;
  // A before rank of 0 or less counts as no earlier rank and takes the after rank. The climb
  // worked out in Sequence is then 0 and no rank-up effect plays.
  rankingBefore = gp->basicBeforeRanking > 0 ? gp->basicBeforeRanking : rankingAfter;
  rankingCurrent = rankingBefore;
  SetText(text_ranking, mallowfen::Format("{0} 位", rankingAfter));

  SetText(text_shojisu, mallowfen::Format("{0}", res.gpItemCnt));
  SetText(text_remaining, res.gpItemRemainMinutes <= 0
                              ? std::string("---")
                              : mallowfen::Format("残り {0}分", res.gpItemRemainMinutes));
  SetText(text_get_gp_point, mallowfen::Format("{0}", gp->basicGetEventPoint));
  SetText(text_rensho_bonus, mallowfen::Format("{0}", res.gpRensyoBonus));
  SetNumbers(number_fx_rensho, number_fx_rensho_shadow, 0);
  SetText(text_total_gp_point, mallowfen::Format("{0}", gp->basicTotalEventPoint));
  InitReward(first);

  node().SetActive(true);
  // Ends a Sequence left from an earlier Show; two at once would both move the same gauge.
  StopAllRoutines();
  StartRoutine(Sequence());
}

// Loads one class entry into the gauge values and draws them. Class S has no gauge: its values
// become 0 and the whole gauge node is hidden.
void Result_gp::InitExpGauge(const GpClassUp& entry) {
  Activate(fx_classup.get(), false);
  if (entry.classType == GpClassUp::GP_CLASS::S) {
    expCurVal = expTgtVal = expMaxVal = 0;
    Activate(obj_exp_base.get(), false);
    return;
  }
  expMaxVal = static_cast<float>(entry.maxExp);
  expCurVal = static_cast<float>(entry.breforeExp);
  expTgtVal = static_cast<float>(entry.afterExp);
  // The server's values are held inside the gauge: a value far outside it
  // would count for minutes.
  if (expMaxVal > 0) {
    // With a maximum of 100, a before value of -5 starts at 0 and an after value of 250 becomes
    // 100, which Sequence then takes as a full gauge.
    expCurVal = std::clamp(expCurVal, 0.0f, expMaxVal);
    expTgtVal = std::clamp(expTgtVal, 0.0f, expMaxVal);
  }
  DrawExpGauge();
  Activate(obj_exp_base.get(), true);
}

void Result_gp::DrawExpGauge() {
  // A maximum of 0 is drawn as an empty bar with dashes, which also keeps the division below away
  // from zero.
  if (expMaxVal == 0) {
    if (engine::Image* bar = bar_class_exp.get()) bar->SetFillAmount(0);
    SetText(text_class_exp, "- / -");
    return;
  }
  if (engine::Image* bar = bar_class_exp.get())
    bar->SetFillAmount(expMaxVal > 0 ? std::clamp(expCurVal / expMaxVal, 0.0f, 1.0f) : 0.0f);
  SetText(text_class_exp, mallowfen::Format("{0} / {1}", static_cast<long long>(expCurVal),
                                            static_cast<long long>(expMaxVal)));
}

// Replaces the reward items with those of the given entry. Class S shows the reward_none node
// instead of the list and leaves rewards empty.
void Result_gp::InitReward(const GpClassUp& entry) {
  if (engine::Text* t = text_reward_comment.get()) t->node().SetActive(false);
  rewards.clear();
  engine::Node* area = reward_area.get();
  if (area)
    for (std::size_t i = area->childCount(); i > 0; --i)
      if (engine::Node* child = area->GetChild(i - 1)) {
        // Gone at the end of the frame; out of sight and out of the way now.
        child->SetActive(false);
        // Gives up the old name, because the new items are called item0, item1 and so on while the
        // old ones still exist.
        child->SetName("removed");
        child->Destroy();
      }
  if (entry.classType == GpClassUp::GP_CLASS::S) {
    Activate(reward_none.get(), true);
    Activate(area, false);
    return;
  }
  Activate(reward_none.get(), false);
  Activate(area, true);
  SetText(text_reward_title, "次のクラスアップで貰える報酬です！");
  if (!area || !prefab_reward.build) return;
  for (const GpClassUp::GpReward& reward : entry.rewardList) {
    Result_gp_reward& item = engine::Instantiate(prefab_reward, *area);
    item.node().SetName("item" + std::to_string(rewards.size()));
    item.Init(reward);
    rewards.emplace_back(item);
  }
}

engine::Routine Result_gp::Sequence() {
  co_await engine::Wait{0.3f};
  // A lower number is a better rank: going from 8 to 5 is a climb of 3. An unchanged or worse rank
  // gives 0 or less and skips the effect.
  const int climb = rankingBefore - rankingAfter;
  if (climb > 0) {
    SetNumbers(number_fx_rankup, number_fx_rankup_shadow, climb);
    Activate(fx_rankup.get(), true);
    if (IngameSound* s = IngameSound::Instance()) s->PlayLevelup();
    Note("rankup " + std::to_string(climb));
    co_await engine::Wait{1};
  }
  const GameResult& res = *result;
  // A single win is not yet a streak, so the effect starts at 2.
  if (res.gpRensyoCnt > 1) {
    SetNumbers(number_fx_rensho, number_fx_rensho_shadow, res.gpRensyoCnt);
    Activate(fx_rensho.get(), true);
    if (IngameSound* s = IngameSound::Instance()) s->PlayLevelup();
    Note("rensho " + std::to_string(res.gpRensyoCnt));
    co_await engine::Wait{1};
  }
  const auto& list = res.gpClassUpList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const GpClassUp& entry = list[i];
    const bool hasNext = i + 1 < list.size();
    if (Result_gp_classup* badge = result_gp_classup.get()) badge->Init(entry.classType);
    InitExpGauge(entry);
    // The last entry leaves the list alone, so rewards marked complete at the preceding class-up
    // stay in view.
    if (hasNext) InitReward(entry);
    Note("class " + std::to_string(static_cast<int>(entry.classType)));
    // Class S has to leave here: its gauge values are all 0, so the test for a full gauge below
    // would pass and start a celebration.
    if (entry.classType == GpClassUp::GP_CLASS::S) continue;

    // A full gauge takes about 30 frames: a maximum of 300 moves 10 a frame. For a maximum of 12
    // the step would be 0.4, so it is raised to 1.
    const float step = std::max(expMaxVal / 30.0f, 1.0f);
    if (IngameSound* s = IngameSound::Instance()) s->PlayCountUp();
    while (expCurVal != expTgtVal) {
      // Moves up or down and stops exactly on the target, which the loop's inequality test needs
      // in order to end.
      expCurVal = expCurVal < expTgtVal ? std::min(expCurVal + step, expTgtVal)
                                        : std::max(expCurVal - step, expTgtVal);
      DrawExpGauge();
      co_await engine::NextFrame{};
    }
    if (IngameSound* s = IngameSound::Instance()) s->StopCountUp();

    // A gauge that stops short of its maximum brings no class-up, so the effects and rewards below
    // are skipped.
    if (expCurVal < expMaxVal) continue;
    Activate(fx_classup.get(), true);
    PlaySE("se_010_05");
    Note("se_010_05");
    co_await engine::Wait{0.2f};
    // The badge can only change when a following entry names the new class. A full gauge on the
    // last entry still gets the effect and the completed rewards, without the jingle or the badge
    // change.
    if (hasNext) {
      if (se_classup.clip) {
        co_await engine::Wait{se_classup_delay};
        if (AudioManager* audio = AudioManager::Instance())
          audio->PlayJingle(se_classup.clip, se_classup.volume);
        Note("jingle");
      }
      if (Result_gp_classup* badge = result_gp_classup.get())
        badge->DoClassup(list[i + 1].classType);
      Note("classup " + std::to_string(static_cast<int>(list[i + 1].classType)));
      co_await engine::Wait{3};
    }
    for (const engine::Ref<Result_gp_reward>& r : rewards) {
      Result_gp_reward* item = r.get();
      if (!item) continue;
      PlaySE("se_010_03");
      Note("se_010_03");
      // Set inside the loop, so the title stays as it was when there is no reward item to
      // complete.
      SetText(text_reward_title, "クラスアップおめでとうございます！");
      item->ShowComplete();
    }
    if (engine::Text* t = text_reward_comment.get()) t->node().SetActive(true);
    co_await engine::Wait{2};
  }
  if (engine::Button* b = buttonOk.get()) b->node().SetActive(true);
  Note("ok");
}

void Result_gp::OnOK() {
  // Taps after the screen has finished are ignored, without even the button sound.
  if (isFinished) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  Note("OnOK");
  Finish();
}

void Result_gp::Finish() {
  isFinished = true;
  if (onFinish) {
    // The callback is moved out and the member cleared before the call, so a callback that shows
    // this screen again can store a new one without losing it.
    OnFinish finish = std::move(onFinish);
    onFinish = nullptr;
    finish();
  }
}

void Result_gp::OnUseItem() {
  if (isFinished) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

void Result_gp::OnMoveToExchange() {
  if (isFinished) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace mallowfen::daifugo
