/*
 * Copies a match result into the block's fields, then plays it back as one coroutine. Init must
 * run before Show, because Present reads the factors and lists it stored and dereferences result.
 * dispExpCard carries the number on screen from step to step: SetExp writes it and the next factor
 * multiplies it. Flags shared with callbacks let Present wait for the gauges, each evolution popup
 * and each notice. OnDetail hands the same base and factors to a Result2_Detail.
 */
#include "ingame/views/Result2/Result2_Element_Carddeck.h"

#include <climits>
#include <cmath>
#include <utility>

#include "collection/deck/CardDeckResult.h"
#include "data/ConstLanguage.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "ingame/media/IngameSound.h"
#include "ingame/views/Result2/Result2_Detail.h"
#include "ingame/views/Result2/ResultItemGet.h"
#include "match/GameResult.h"
#include "services/audio/AudioManager.h"
#include "ui/MenuPopup.h"
#include "ui/number/ImageNumber.h"

namespace mallowfen::daifugo {

namespace {

void Shown(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* node = n.get()) node->SetActive(on);
}

}  // namespace

void Result2_Element_Carddeck::Init(std::shared_ptr<GameResult> r) {
  // A null result becomes a default-constructed one, so Present can dereference result without a
  // check.
  result = r ? std::move(r) : std::make_shared<GameResult>();
  const GameResult& res = *result;
  getExpCard = res.getTotalCardExp;
  levelUpInfoList = res.cardLevelUpInfoList;
  baseExpPt = res.getCardExp;
  dispExpCard = res.getCardExp;
  bonusMulitipliler_Ticket = res.cardTicketFactor;
  bonusMulitipliler_Honnin = res.honninBonusFactor;
  bonusMulitipliler_BonusTime = res.timeBonusFactor;
  bonusMulitipliler_PlayerRank = res.playerRankBonusFactor;
  cardExpUpCampaignFactor = res.cardExpUpCampaignFactor;

  if (levelUpInfoList && !levelUpInfoList->empty())
    if (CardDeckResult* deck = cardDeckResult.get()) deck->SetData(levelUpInfoList);

  HideLabels();
  // Nothing in this class switches the button on again; that takes a later call of
  // EnableDetailBtn(true).
  EnableDetailBtn(false);
  SetExp(dispExpCard);

  // Equal levels use the text with one number, a change the text with two: 3 and 3 pass just 3,
  // while 3 and 4 pass both.
  if (engine::Text* t = intimacyNormal_Desc.get())
    t->text = res.beforeIntimacyLv == res.afterIntimacyLv
                  ? Format(ConstLanguage::Result2_Element_Carddeck_intimacyNormal_DescB,
                           res.beforeIntimacyLv)
                  : Format(ConstLanguage::Result2_Element_Carddeck_intimacyNormal_DescA,
                           res.beforeIntimacyLv, res.afterIntimacyLv);
  if (engine::Text* t = intimacyNormal_Point.get())
    t->text = Format("+{0} Exp", res.getIntimacyExp);
  // Without bonus experience the icons and points keep their state, as intimacyBonus itself is
  // switched off.
  if (res.getBonusIntimacyExp > 0) {
    Shown(intimacyBonus_Honnin, res.isDispHonninIconByIntimacy);
    Shown(intimacyBonus_Birthday, res.isDispBirthdayIconByIntimacy);
    Shown(intimacyBonus_Campaign, res.isDispCampaignIconByIntimacy);
    if (engine::Text* t = intimacyBonus_Point.get())
      t->text = Format("+{0} Exp", res.getBonusIntimacyExp);
    Shown(intimacyBonus, true);
  } else {
    Shown(intimacyBonus, false);
  }

  index = 0;
  intimacyRewardIndex = 0;
  node().SetActive(true);
}

// Step calls this before it shows its own label, so labels of earlier bonuses never pile up.
void Result2_Element_Carddeck::HideLabels() {
  for (const auto* label : {&tx_bonustime, &tx_ikusei1, &tx_ikusei2, &tx_ikusei3, &tx_honnin,
                            &tx_rankbonus, &tx_campaign})
    Shown(*label, false);
}

// Callers multiply in 64 bits and the clamp comes here: 2,000,000,000 doubled is stored as
// 2,147,483,647. The value is stored even when there is no number display, because later factors
// build on it.
void Result2_Element_Carddeck::SetExp(long long exp) {
  // A factor the server got wrong must not wrap the number around.
  dispExpCard = static_cast<int>(std::clamp<long long>(exp, INT_MIN, INT_MAX));
  if (ImageNumber* n = number_get_pt.get()) n->SetValue(dispExpCard);
}

engine::Routine Result2_Element_Carddeck::Show() {
  node().SetActive(true);
  return StartRoutine(Present());
}

// A null label is allowed: the sound, the waits and the new number still happen. The label is used
// only before the first wait, so the raw pointer is not needed after a suspension.
engine::Routine Result2_Element_Carddeck::Step(engine::Node* label, long long exp) {
  HideLabels();
  if (IngameSound* s = IngameSound::Instance()) s->PlayBonus();
  if (label) label->SetActive(true);
  co_await engine::Wait{0.1f};
  SetExp(exp);
  co_await engine::Wait{0.4f};
}

engine::Routine Result2_Element_Carddeck::Present() {
  // The experience, built up bonus by bonus; a bonus that does not apply
  // takes no time.
  SetExp(baseExpPt);
  HideLabels();
  co_await engine::Wait{0.6f};
  const long long base = dispExpCard;
  long long exp = base;
  // Factors compound in this order, each on the number left by the previous step. With base 100,
  // time 2, ticket 3 and rank 1.25, the display goes 100, 200, 600, 750.
  if (bonusMulitipliler_BonusTime >= 2) {
    exp *= bonusMulitipliler_BonusTime;
    co_await Step(tx_bonustime.get(), exp);
  }
  if (bonusMulitipliler_Ticket >= 2) {
    engine::Node* label = nullptr;
    // Only 2, 3 and 10 have a label. Another factor, such as 5, still multiplies and takes its
    // step, but without one.
    if (bonusMulitipliler_Ticket == 2) label = tx_ikusei1.get();
    if (bonusMulitipliler_Ticket == 3) label = tx_ikusei2.get();
    if (bonusMulitipliler_Ticket == 10) label = tx_ikusei3.get();
    exp = static_cast<long long>(dispExpCard) * bonusMulitipliler_Ticket;
    co_await Step(label, exp);
  }
  if (bonusMulitipliler_Honnin >= 2) {
    exp = static_cast<long long>(dispExpCard) * bonusMulitipliler_Honnin;
    co_await Step(tx_honnin.get(), exp);
  }
  if (bonusMulitipliler_PlayerRank > 1.0f) {
    // The fraction is dropped, so 333 at 1.25 gives 416.25 and then 416. Clamping comes before the
    // cast because converting an out-of-range double to an integer is undefined.
    const double scaled =
        std::trunc(static_cast<double>(bonusMulitipliler_PlayerRank) * dispExpCard);
    exp = static_cast<long long>(std::clamp(scaled, double(INT_MIN), double(INT_MAX)));
    co_await Step(tx_rankbonus.get(), exp);
  }
  // Both branches end on getExpCard instead of a computed product, so rounding or clamping in the
  // steps above cannot change the final number.
  if (cardExpUpCampaignFactor > 1.0f) {
    co_await Step(tx_campaign.get(), getExpCard);
  } else {
    HideLabels();
    SetExp(getExpCard);
    co_await engine::Wait{0.4f};
  }

  // The deck panel's gauges.
  HideLabels();
  if (IngameSound* s = IngameSound::Instance()) s->PlayCountUp();
  // The flag lives on the heap because the callback holds its own share of it. If the callback
  // fires during ExpUp, the flag is already set and the wait below finds it true.
  auto gauges = std::make_shared<bool>(false);
  auto gaugesDone = [gauges] {
    if (IngameSound* s = IngameSound::Instance()) s->StopCountUp();
    *gauges = true;
  };
  // With no deck panel the callback is run directly, which stops the count-up sound and lets the
  // wait pass.
  if (CardDeckResult* deck = cardDeckResult.get())
    deck->ExpUp(gaugesDone);
  else
    gaugesDone();
  engine::WaitUntil gaugesRun{[gauges] { return *gauges; }};
  co_await gaugesRun;
  co_await engine::Wait{0.4f};

  // Each evolved card in turn, after the previous popup's OK.
  const std::shared_ptr<cardLevelUpInfoList> records = levelUpInfoList;
  // The local shared pointer keeps the list alive across the waits, even if levelUpInfoList is
  // replaced meanwhile.
  for (index = 0; records && index < static_cast<int>(records->size()); ++index) {
    const std::shared_ptr<cardLevelUpInfo> record = (*records)[static_cast<std::size_t>(index)];
    // Records without evolveCardInfo get no popup and no wait.
    if (!record || !record->evolveCardInfo) continue;
    auto evolved = std::make_shared<bool>(false);
    // The callback goes through a Ref and tests it, so the block is touched only if still there;
    // the flag is set either way.
    engine::Ref<Result2_Element_Carddeck> self(this);
    auto next = [self, record, evolved] {
      if (Result2_Element_Carddeck* me = self.get()) {
        if (CardDeckResult* deck = me->cardDeckResult.get()) deck->Evolution(*record);
        me->instance_evolution.reset();
      }
      *evolved = true;
    };
    // Without an evolution popup the cell still turns into the evolved card.
    AbstractPopup* popup =
        MenuPopup::ShowCardEvolution(record->cardId, record->evolveCardInfo->cardId, next);
    if (!popup) {
      next();
      continue;
    }
    // The callback may already have run inside ShowCardEvolution. Storing the popup then would
    // undo the reset and leave a finished popup recorded as open.
    if (!*evolved) instance_evolution = popup;
    engine::WaitUntil popupDone{[evolved] { return *evolved; }};
    co_await popupDone;
  }

  // One notice per intimacy level reached.
  const auto& rewards = result->intimacyLvUpRewardList;
  if (!rewards.empty() && prefabResultItemGet.build) {
    for (intimacyRewardIndex = 0; intimacyRewardIndex < static_cast<int>(rewards.size());
         ++intimacyRewardIndex) {
      const GameResult::IntimacyLvUpReward reward =
          rewards[static_cast<std::size_t>(intimacyRewardIndex)];
      ResultItemGet* popup = ResultItemGet::Open(prefabResultItemGet);
      // A notice that did not open is skipped, since no callback would ever set its flag and the
      // wait would not end.
      if (!popup) continue;
      auto shown = std::make_shared<bool>(false);
      popup->ShowIntimacyLvUpReward(reward.rewardType, reward.rewardMessage.value_or(""),
                                    [shown] { *shown = true; });
      engine::WaitUntil noticeDone{[shown] { return *shown; }};
      co_await noticeDone;
    }
  }

  if (AudioManager* audio = AudioManager::Instance()) audio->StopSE();
}

void Result2_Element_Carddeck::EnableDetailBtn(bool b) {
  if (engine::Button* btn = btn_detail.get()) btn->SetInteractable(b);
}

void Result2_Element_Carddeck::OnDetail() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  MenuPopup* manager = MenuPopup::Instance();
  // The detail list is created under the popup manager's node, not under this block, so without a
  // manager or a template only the button sound plays.
  if (!manager || !prefabTarvoResultView2_Detail.build) return;
  Result2_Detail* detail = nullptr;
  try {
    detail = &engine::Instantiate(prefabTarvoResultView2_Detail, manager->node());
  } catch (...) {
    // A failure to build the list is logged and goes no further, leaving the result screen as it
    // was.
    Debug::LogCurrentException("daifugo: the result detail popup cannot be made");
    return;
  }
  detail->Show(baseExpPt, bonusMulitipliler_Ticket, bonusMulitipliler_Honnin,
               bonusMulitipliler_BonusTime, bonusMulitipliler_PlayerRank, cardExpUpCampaignFactor);
}

}  // namespace mallowfen::daifugo
