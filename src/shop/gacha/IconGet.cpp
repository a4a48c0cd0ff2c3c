/*
 * Fills the result popup of an icon draw and reports back once when the player leaves it. Show
 * stores the callback, adds an item per known icon and writes the emerald line. Both buttons end
 * in OnClose, the exchange button after first recording a destination in GameData. The two
 * templates share one builder, which switches sizes and layout on a flag.
 */
#include "shop/gacha/IconGet.h"

#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/master/GachaRecords.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "data/model/userData.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "shop/gacha/IconGetItem.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void IconGet::Show(std::shared_ptr<std::vector<std::shared_ptr<winPrize>>> prizeList,
                   int getKiramekiPt, OnFinish finish) {
  onFinish = std::move(finish);
  MasterData* master = MasterData::Instance();
  int n = 0;
  if (prizeList && master && master->mstIconList && goParent && iconItem.build)
    for (const auto& prize : *prizeList) {
      // Skips null prizes and icons the master data doesn't know. The index n moves on just for
      // icons shown, so three prizes with an unknown second one use 0 and 1, without a gap.
      if (!prize || !master->mstIconList->FindById(prize->prizeId)) continue;
      engine::Instantiate(iconItem, ui::ListItem(*goParent, n++))
          .SetIconData(prize->prizeId, prize->isNew);
    }
  if (!txtInfo) return;
  // Zero or less selects a fixed text without numbers; otherwise the text takes the points gained
  // and the player's total, or 0 without user data.
  if (getKiramekiPt <= 0) {
    txtInfo->text = ConstLanguage::iconGetOverEmerald;
  } else {
    const auto& user = GameData::Instance()._userData;
    txtInfo->text = mallowfen::Format(ConstLanguage::iconGetInfoEmerald, getKiramekiPt,
                                      user ? user->kiramekiPt : 0);
  }
}

void IconGet::OnClose() {
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  // The callback is moved out before Close, so calling it afterwards doesn't depend on this popup
  // still existing.
  OnFinish finish = std::move(onFinish);
  Close();
  if (finish) finish();
}

void IconGet::OnExchange() {
  // Checked here as well as in OnClose, so a press after the popup was answered can't change the
  // destination. The destination is set first because OnClose runs the callback.
  if (answered_) return;
  GameData& data = GameData::Instance();
  data.selectScene = TitleSceneIds::EXCHANGE;
  data.selectExchangeType = 3;
  OnClose();
}

namespace {

IconGet& Build(engine::Node& root, bool several) {
  popupui::Panel(root, {600, several ? 860.0f : 640.0f});
  // Half the panel height, so the title and buttons keep their distance from the edges: for 860
  // they sit at 380 and -360, for 640 at 270 and -250.
  const float top = several ? 430 : 320;
  auto& self = root.AddComponent<IconGet>();
  self.iconItem = IconGetItemTemplate();
  popupui::Text(root, "txtTitle", {.pos = {0, top - 50}, .size = {560, 56}}, 32, "アイコン獲得");
  engine::Node& parent =
      ui::Box(root, "goParent",
              {.pos = {0, several ? 110.0f : 90.0f}, .size = {560, several ? 340.0f : 170.0f}});
  if (several) {
    // Five columns take 5 * 106 + 4 * 4 = 546 of the box's 560 units, and ten icons fill two rows,
    // 222 of its 340.
    auto& grid = parent.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {106, 106};
    grid.spacing = {4, 10};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 5;
    grid.childAlignment = engine::TextAnchor::MiddleCenter;
  }
  // One icon is shown larger.
  if (!several) parent.transform().localScale = {1.5f, 1.5f, 1};
  self.goParent = &parent;
  self.txtInfo = &popupui::Text(root, "txtInfo",
                                {.pos = {0, several ? -170.0f : -70.0f}, .size = {560, 120}}, 22);
  popupui::CaptionButton(root, "btnExchange", {.pos = {-140, -top + 70}, .size = {240, 72}},
                         "交換所へ")
      .onClick.AddListener([&self] { self.OnExchange(); });
  popupui::CaptionButton(root, "btnClose", {.pos = {140, -top + 70}, .size = {240, 72}}, "閉じる",
                         popupui::kButtonQuiet)
      .onClick.AddListener([&self] { self.OnClose(); });
  return self;
}

}  // namespace

engine::Template<IconGet> IconGetSingleTemplate() {
  return {"IconGetSingle", [](engine::Node& root) -> IconGet& { return Build(root, false); }};
}

engine::Template<IconGet> IconGetSeveralTemplate() {
  return {"IconGetSeveral", [](engine::Node& root) -> IconGet& { return Build(root, true); }};
}
