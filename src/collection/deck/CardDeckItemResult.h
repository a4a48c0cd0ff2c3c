#pragma once

#include <functional>
#include <memory>

#include "collection/deck/CardDeckItemBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class cardLevelUpInfo;

namespace engine {
class Image;
}  // namespace engine

// The deck cell of the match result: runs its experience gauge through the
// reported level steps, with the level-up mark and sound at each new level,
// and reports once when the last step is reached. Taps do nothing.
class CardDeckItemResult : public CardDeckItemBase {
 public:
  enum PHASE { IN = 0, EXP_UP = 1, FINISH = 2, HALT = 3 };
  using OnFinishDelegate = std::function<void()>;

  static constexpr const char* kLevelUpSE = "se_010_05";
  static constexpr float kLevelUpWait = 0.3f;
  static constexpr float kFinishWait = 0.2f;

  engine::Ref<engine::Image> imgExp;  // the gauge's fill
  engine::Ref<engine::Node> goLevelUp;
  std::shared_ptr<cardLevelUpInfo> info;
  PHASE phase = HALT;
  float phase_wait = 0;
  int index = 0;  // the step the gauge runs to
  int level = 0;
  float exp_cur = 0;
  float exp_next = 0;
  float exp_add = 0;
  float exp_max = 1;
  OnFinishDelegate onFinish;

  // Fills the cell with the card as it was before the match (the first
  // step). Without a record or a master the card is drawn without a gauge
  // run and onFinish, when given, is called at once.
  void SetCardData(std::shared_ptr<MstIdolCard> mstIdolCard, std::shared_ptr<userIdolCard> user,
                   std::shared_ptr<cardLevelUpInfo> info, OnFinishDelegate onFinish);
  // Starts the gauge; onFinish runs once the last step is reached.
  void ChangePhaseExpUp(OnFinishDelegate onFinish);
  // Redraws the cell as the record's evolved card (nothing without one).
  void Evolution();

 protected:
  void Update() override;
  void OnDestroy() override;

  void OnSelectCard(std::shared_ptr<MstIdolCard>) override {}
  void OnLoadCardImage() override {}
  void OnLongTapCard(std::shared_ptr<MstIdolCard>) override {}

 private:
  void SetGauge();
};

// "CardDeckItemResult" (placeholder art): "cardNode" (the picture),
// "goOshiFrame", "txtLevel", "goMax", "txtPctg", "txtGP", "goGage" with the
// fill "imgExp", "goLevelUp", "goLock".
engine::Template<CardDeckItemResult> CardDeckItemResultTemplate();
