/*
 * Fills one mission row and passes a claim tap back to whoever filled it. The template builds the
 * nodes once and wires the claim button to OnReceive. SetData then copies the mission and the
 * callback into the row and switches its parts by status, and OnReceive reads that same copy, so a
 * tap acts on the mission last set. SetData can run again on a used row, which is why it clears
 * the old reward card first.
 */
#include "home/mission/MissionItem.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/master/MstMission.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/icons/RewardManager.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

float MissionData::Ratio() const {
  if (targetValue <= 0) return 0;
  // Both values become float before the division, as an integer one would drop the fraction: 3 of
  // 4 gives 0.75, not 0. Progress past the target, 5 of 4, gives 1.25 and is held to 1.
  const float r = static_cast<float>(progressValue) / static_cast<float>(targetValue);
  return std::clamp(r, 0.0f, 1.0f);
}

void MissionItem::SetData(const MissionData& mission, OnReceiveItem callback) {
  data = mission;
  onReceive = std::move(callback);
  if (goCard) {
    // The children are gathered before the first is destroyed, so the walk by index doesn't depend
    // on when Destroy changes the child list.
    std::vector<engine::Node*> old;
    for (std::size_t i = 0; i < goCard->childCount(); ++i)
      old.push_back(goCard->GetChild(i));
    for (engine::Node* n : old) {
      // Hidden first, so the old card can't show beside the new one even if its node outlives this
      // call.
      n->SetActive(false);
      n->Destroy();
    }
  }
  if (const MstMission* mst = data.mst.get()) {
    if (imgReward) imgReward->node().SetActive(false);
    RewardManager::SetReward(mst->rewardType, mst->rewardCnt, mst->rewardId, imgReward.get(),
                             Common_CardRewardTemplate(prefabCard), goCard.get());
    if (txtTitle) txtTitle->text = mst->missionName;
    if (txtCount) txtCount->text = mallowfen::Format("x{0}", mst->rewardCnt);
    if (txtBody) txtBody->text = mst->description;
  }
  if (txtReceiveLimitMsg) {
    txtReceiveLimitMsg->text = data.receiveLimitMsg;
    txtReceiveLimitMsg->node().SetActive(!data.receiveLimitMsg.empty());
  }
  // The bar takes the clamped ratio while the text below takes the raw numbers: 5 of 4 shows a
  // full bar and "5 / 4".
  if (imgExp) imgExp->SetFillAmount(data.Ratio());
  if (txtExp)
    txtExp->text =
        mallowfen::Format("{0} <color=#808080>/ {1}</color>", data.progressValue, data.targetValue);
  // Status 0 shows the progress bar, 1 the achieved marker with the claim button, 2 the marker
  // with the claimed button. The two buttons share one position, so at most one may be active.
  if (goAchievement) goAchievement->SetActive(data.status != 0);
  if (goExp) goExp->SetActive(data.status == 0);
  if (btnReceive) btnReceive->SetActive(data.status == 1);
  if (btnReceived) btnReceived->SetActive(data.status == 2);
}

void MissionItem::OnReceive() {
  if (data.status != 1 || !onReceive) return;
  popupsound::Button();
  // The callback may refill this row through SetData or remove it, which would replace or free the
  // members while they are in use. Local copies keep both alive until the call returns.
  const OnReceiveItem callback = onReceive;
  const MissionData mission = data;
  callback(mission);
}

engine::Template<MissionItem> MissionItemTemplate() {
  return {
      "MissionItem", [](engine::Node& root) -> MissionItem& {
        ui::Rect{.size = {560, 130}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<MissionItem>();
        root.AddComponent<engine::Image>().SetColor(engine::Color::white());
        self.prefabCard = Common_CardTemplate(Common_Card_Base::card_small, {.size = {76, 106}});
        engine::Image& icon =
            ui::Image(root, "imgReward", {.pos = {-220, 0}, .size = {96, 96}}, nullptr);
        icon.node().SetActive(false);
        self.imgReward = icon;
        // Centred on the same point as imgReward and sized like the small card, so an icon or a
        // card fills the same spot.
        self.goCard = ui::Box(root, "goCard", {.pos = {-220, 0}, .size = {76, 106}});
        auto text = [&](const char* name, const ui::Rect& r, float size) -> engine::Text& {
          engine::Text& t = popupui::Text(root, name, r, size);
          t.alignment = engine::TextAnchor::MiddleLeft;
          return t;
        };
        self.txtTitle = text("txtTitle", {.pos = {10, 42}, .size = {300, 34}}, 22);
        self.txtBody = text("txtBody", {.pos = {10, 12}, .size = {300, 28}}, 18);
        self.txtCount = text("txtCount", {.pos = {-150, -46}, .size = {70, 28}}, 18);
        engine::Text& limit = text("txtReceiveLimitMsg", {.pos = {10, -18}, .size = {300, 24}}, 16);
        limit.node().SetActive(false);
        self.txtReceiveLimitMsg = limit;
        engine::Node& exp = ui::Box(root, "goExp", {.pos = {10, -44}, .size = {300, 30}});
        ui::Image(exp, "imgExpBack", {.pos = {-50, 0}, .size = {200, 16}}, nullptr,
                  engine::Color::FromRGBA8(0xE0, 0xD8, 0xE0));
        engine::Image& bar = ui::Image(exp, "imgExp", {.pos = {-50, 0}, .size = {200, 16}}, nullptr,
                                       popupui::kButton);
        // The fill amount that SetData sets needs the Filled type to shorten the bar.
        bar.SetType(engine::Image::Type::Filled);
        self.imgExp = bar;
        engine::Text& expText =
            popupui::Text(exp, "txtExp", {.pos = {100, 0}, .size = {100, 30}}, 18);
        expText.alignment = engine::TextAnchor::MiddleRight;
        self.txtExp = expText;
        self.goExp = exp;
        engine::Text& done = popupui::Text(root, "goAchievement",
                                           {.pos = {60, -44}, .size = {160, 30}}, 20, "達成！");
        done.SetColor(engine::Color::FromRGBA8(0xE8, 0x3A, 0x5A));
        self.goAchievement = done.node();
        engine::Button& claim = popupui::CaptionButton(
            root, "btnReceive", {.pos = {210, 0}, .size = {120, 64}}, "受け取る");
        claim.onClick.AddListener([&self] { self.OnReceive(); });
        self.btnReceive = claim.node();
        engine::Button& claimed =
            popupui::CaptionButton(root, "btnReceived", {.pos = {210, 0}, .size = {120, 64}},
                                   "受取済", popupui::kButtonQuiet);
        // A caption only: it has no listener and takes no taps.
        claimed.SetInteractable(false);
        self.btnReceived = claimed.node();
        return self;
      }};
}
