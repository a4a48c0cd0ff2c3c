#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

namespace engine {
class Button;
}
class winPrize;
class GachaReward;
class cardLevelUpInfoList;
class GachaPrizeBase;
class GachaPrizeCard;
class GachaPrizeIcon;
class CardGet;

// The "gacha" scene's controller: lays the drawn prizes out closed, opens
// them by tap or all at once, then shows the acquired cards or icons and
// the bonus rewards, and returns to the menu. Its "btnExit" ends the reveal
// at any moment with one menu load.
class Gacha : public engine::Component {
 public:
  static constexpr int kMaxPrizes = 10;
  // The curtain opens at the latest this long after the start, whatever
  // pictures are still on their way.
  static constexpr float kReadyLimit = 5.0f;

  // By expectationType - 1.
  std::vector<engine::Template<GachaPrizeCard>> prizeCards;
  std::vector<engine::Template<GachaPrizeIcon>> prizeIcons;
  engine::Template<CardGet> cardGetOne;
  engine::Template<CardGet> cardGetList;
  engine::Ref<engine::Node> position_one;
  std::array<engine::Ref<engine::Node>, kMaxPrizes> gacha_pos_card_list;
  std::array<engine::Ref<engine::Node>, kMaxPrizes> gacha_pos_icon_list;
  engine::Ref<engine::Node> btn_all;
  engine::Ref<engine::Node> obj_tx;
  engine::Ref<engine::Node> obj_3D;
  std::vector<engine::Ref<GachaPrizeBase>> instance_prizes;

  int prizeType = 0;
  int getKiramekiPt = 0;
  std::shared_ptr<std::vector<std::shared_ptr<winPrize>>> winPrizeList;
  std::shared_ptr<::cardLevelUpInfoList> cardLevelUpInfoList;
  std::shared_ptr<std::vector<std::shared_ptr<GachaReward>>> omakeList;
  bool enableOpen = false;
  bool forceOpenAll = false;

  // Prizes that have no closed look (an expectation type outside the
  // templates): not shown, not waited for; the result popups still list them.
  int skippedPrizes = 0;

  template <class T>
  void CreatePrizeItem(const std::vector<engine::Template<T>>& templates, engine::Node& parent,
                       const std::shared_ptr<winPrize>& prize);
  bool CheckItemsReady() const;
  bool CheckItemsOpen() const;
  bool CheckItemFinish() const;
  void OnTapItem(GachaPrizeBase& item);
  void OnOpenAll();
  engine::Routine TaskShow();
  void ShowGetCardList();
  void ShowGetIconList(std::shared_ptr<std::vector<std::shared_ptr<winPrize>>> prizeList,
                       int getKiramekiPt);
  void OnFinish();
  // Back to the menu, once, ending the reveal wherever it is.
  void Exit();

 protected:
  void Start() override;

 private:
  void LayOut();
  engine::Routine task_;
  bool exited_ = false;
};

// Builds the scene under `canvas`: "Gacha" (btnExit, obj_tx, btn_all) on the
// canvas, the world root "obj_3D" with the positions and the main camera.
Gacha& BuildGachaScene(engine::Node& canvas);
