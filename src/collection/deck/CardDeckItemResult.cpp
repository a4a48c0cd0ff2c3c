/*
 * Plays a card's experience gain as an animated gauge. SetCardData draws the state before the
 * match and arms the first run, ChangePhaseExpUp starts it, and Update advances it frame by frame
 * through the level steps until FINISH, where the callback runs and the cell rests in HALT.
 * Evolution can redraw the cell as another card. The exp_ fields hold the current run, and index
 * names the step it is heading for.
 */
#include "collection/deck/CardDeckItemResult.h"

#include <algorithm>
#include <vector>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "services/audio/AudioManager.h"

namespace {

using Steps = std::vector<std::shared_ptr<cardLevelUpInfo::CardLevelUp>>;

const Steps& StepsOf(const std::shared_ptr<cardLevelUpInfo>& info) {
  // A static empty list lets the function return a reference in every case. Otherwise the
  // reference points into the record and is good only while info holds it.
  static const Steps none;
  return info && info->cardLevelUpList ? *info->cardLevelUpList : none;
}

// A gauge segment fills in about 7.5 frames, at least one unit a frame.
float AddPerFrame(float distance) {
  // A distance of 150 adds 20 a frame and arrives on the eighth; a distance of 3 would give 0.4
  // and is raised to 1. The minimum also keeps a run of zero length from standing still.
  return std::max(1.0f, 2.0f * distance / 15.0f);
}

}  // namespace

void CardDeckItemResult::SetCardData(std::shared_ptr<MstIdolCard> mstIdolCard,
                                     std::shared_ptr<userIdolCard> user,
                                     std::shared_ptr<cardLevelUpInfo> record,
                                     OnFinishDelegate finish) {
  node().SetActive(true);
  info = std::move(record);
  onFinish = std::move(finish);
  mstCard = std::move(mstIdolCard);
  // A fresh object, so the levels written during the display never touch the player's own card in
  // user.
  userCard = std::make_shared<userIdolCard>();
  ActiveOshiFrame(false);

  if (!info || !mstCard) {
    info.reset();
    SetCardImg(Type_Result);
    if (onFinish) {
      // Called through a copy because the callback may replace or clear onFinish, for instance by
      // destroying this cell, while it is still running.
      OnFinishDelegate f = onFinish;
      f();
    }
    return;
  }

  index = 0;
  level = 0;
  // With no steps these values draw an empty gauge, 0 of 1.
  exp_cur = exp_next = 0;
  exp_max = 1;
  userCard->cardSerialNo = user ? user->cardSerialNo : 0;
  userCard->cardId = info->cardId;

  const Steps& steps = StepsOf(info);
  const cardLevelUpInfo::CardLevelUp* first = nullptr;
  if (!steps.empty() && steps[0]) {
    first = steps[0].get();
    level = first->level;
    exp_cur = exp_next = static_cast<float>(first->exp);
    exp_max = static_cast<float>(first->maxExp);
    // Step 0 is the starting state and step 1 the end of the first run on the same gauge. With exp
    // 20 of 100, then 100 of 100, then 30 of 120, the gauge runs from 20 to 100, changes level,
    // and runs from 0 to 30.
    index = 1;
    if (steps.size() > 1 && steps[1]) exp_next = static_cast<float>(steps[1]->exp);
  }
  exp_add = AddPerFrame(exp_next - exp_cur);
  SetGauge();

  userCard->level = level;
  userCard->exp = first ? first->exp : 0;
  userCard->suicidePctg = first ? first->suicidePctg : 0;
  userCard->suicidePctgNum = first ? first->suicidePctgNum : 0;

  // Has to follow the writes to userCard, since SetCardImg takes the level and percentage from it.
  SetCardImg(Type_Result);
  if (goLevelUp) goLevelUp->SetActive(false);
  phase = IN;
}

void CardDeckItemResult::ChangePhaseExpUp(OnFinishDelegate finish) {
  // Replaces the callback given to SetCardData. When the record has fewer than two steps, the
  // target equals the current value and the first Update already moves on to FINISH.
  onFinish = std::move(finish);
  phase = EXP_UP;
}

void CardDeckItemResult::Evolution() {
  const std::shared_ptr<cardLevelUpInfo::EvolveCardInfo> e = info ? info->evolveCardInfo : nullptr;
  if (!e) return;
  level = e->level;
  exp_cur = static_cast<float>(e->exp);
  exp_max = static_cast<float>(e->maxExp);
  SetGauge();

  if (MasterData* master = MasterData::Instance(); master && master->mstIdolCardList) {
    // When the evolved card has no master, the earlier picture stays, while level, gauge and
    // percentage still take the evolved values.
    if (auto evolved = master->mstIdolCardList->FindByCardId(e->cardId)) mstCard = evolved;
  }
  if (!userCard) userCard = std::make_shared<userIdolCard>();
  userCard->cardId = e->cardId;
  userCard->level = e->level;
  userCard->exp = e->exp;
  userCard->suicidePctg = e->suicidePctg;
  userCard->suicidePctgNum = e->suicidePctgNum;
  SetCardImg(Type_Result);
  if (goLevelUp) goLevelUp->SetActive(false);
}

void CardDeckItemResult::Update() {
  // Holds every phase back while a pause runs. The frame in which it ends goes straight on into
  // the switch.
  if (phase_wait > 0) {
    phase_wait -= engine::Time::deltaTime();
    if (phase_wait > 0) return;
    phase_wait = 0;
  }

  switch (phase) {
    case IN:
      phase = HALT;
      break;
    case EXP_UP: {
      exp_cur += exp_add;
      if (exp_cur < exp_next) {
        SetGauge();
        break;
      }
      // Overshoot is cut off so that the gauge stops exactly at the target.
      exp_cur = exp_next;
      ++index;
      const Steps& steps = StepsOf(info);
      const std::size_t at = static_cast<std::size_t>(index);
      // A further step means a level gained; a missing or null one ends the run.
      if (at < steps.size() && steps[at]) {
        const cardLevelUpInfo::CardLevelUp& e = *steps[at];
        level = e.level;
        SetGauge();  // still full for the level just completed
        ChangeLevelUpText(e.level, e.suicidePctgNum);
        exp_cur = 0;
        exp_next = static_cast<float>(e.exp);
        // The new run starts from 0, so its whole length is e.exp: 30 gives 4 a frame.
        exp_add = AddPerFrame(exp_next);
        exp_max = static_cast<float>(e.maxExp);
        if (goLevelUp) {
          // Shown anew so that its entrance plays again.
          goLevelUp->SetActive(false);
          goLevelUp->SetActive(true);
        }
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(kLevelUpSE, 0);
        phase_wait = kLevelUpWait;
      } else {
        SetGauge();
        phase = FINISH;
        phase_wait = kFinishWait;
      }
      break;
    }
    case FINISH: {
      // Set before the callback so that a callback which starts a new run keeps its EXP_UP, and so
      // that this one is not reported twice.
      phase = HALT;
      if (goLevelUp) goLevelUp->SetActive(false);
      if (onFinish) {
        OnFinishDelegate f = onFinish;
        f();
      }
      break;
    }
    case HALT:
      break;
  }
}

void CardDeckItemResult::OnDestroy() {
  // Releases whatever the callback captured along with the cell.
  onFinish = nullptr;
}

void CardDeckItemResult::SetGauge() {
  if (!imgExp) return;
  // A maximum of 0 would divide by zero; such a level is drawn as a full gauge.
  imgExp->SetFillAmount(exp_max > 0 ? exp_cur / exp_max : 1.0f);
}
