/*
 * Builds one row of the present list and binds it to a present. The template creates the nodes
 * once and leaves the picture hidden. SetData can then run repeatedly, clearing the earlier reward
 * before it hands the image and the card slot to RewardManager. A tap travels from the button
 * through OnReceive to the callback that was stored with the data.
 */
#include "home/presentbox/PresentBoxItem.h"

#include <utility>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/icons/RewardManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

void PresentBoxItem::SetData(const PresentData& present, OnReceiveItem callback) {
  data = present;
  onReceive = std::move(callback);
  hasData = true;
  if (goCard) {
    // The children are collected first and destroyed in a second loop, so that a change to the
    // child list cannot upset the walk by index.
    std::vector<engine::Node*> old;
    for (std::size_t i = 0; i < goCard->childCount(); ++i)
      old.push_back(goCard->GetChild(i));
    for (engine::Node* n : old) {
      // Hiding comes first, so the old card is out of sight even if its node outlives this call.
      n->SetActive(false);
      n->Destroy();
    }
  }
  // The picture and the card slot share the position x -220, so an icon left over from the earlier
  // present could show together with a new card.
  if (imgPresent) imgPresent->node().SetActive(false);
  RewardManager::SetReward(data.rewardType, data.rewardCnt, data.rewardId, imgPresent.get(),
                           Common_CardRewardTemplate(prefabCard), goCard.get());
  if (txtTitle) txtTitle->text = data.title;
  if (txtCount) txtCount->text = mallowfen::Format("x{0}", data.rewardCnt);
  if (txtBody) txtBody->text = data.body;
}

void PresentBoxItem::OnReceive() {
  // A tap before SetData, or with an empty callback, does nothing; calling an empty std::function
  // would throw.
  if (!hasData || !onReceive) return;
  // Copied: the callback rebuilds the list this row belongs to.
  const OnReceiveItem callback = onReceive;
  // The callback receives a reference, so it gets this local copy, which stays valid if the row is
  // refilled or destroyed during the call.
  const PresentData present = data;
  callback(present);
}

engine::Template<PresentBoxItem> PresentBoxItemTemplate() {
  return {
      "PresentBoxItem", [](engine::Node& root) -> PresentBoxItem& {
        ui::Rect{.size = {560, 120}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<PresentBoxItem>();
        root.AddComponent<engine::Image>().SetColor(engine::Color::white());
        self.prefabCard = Common_CardTemplate(Common_Card_Base::card_small, {.size = {76, 106}});
        engine::Image& icon =
            ui::Image(root, "imgPresent", {.pos = {-220, 0}, .size = {96, 96}}, nullptr);
        icon.node().SetActive(false);
        self.imgPresent = icon;
        self.goCard = ui::Box(root, "goCard", {.pos = {-220, 0}, .size = {76, 106}});
        engine::Text& title =
            popupui::Text(root, "txtTitle", {.pos = {10, 34}, .size = {300, 36}}, 24);
        title.alignment = engine::TextAnchor::MiddleLeft;
        self.txtTitle = title;
        engine::Text& count =
            popupui::Text(root, "txtCount", {.pos = {10, 0}, .size = {300, 30}}, 22);
        count.alignment = engine::TextAnchor::MiddleLeft;
        self.txtCount = count;
        engine::Text& body =
            popupui::Text(root, "txtBody", {.pos = {10, -34}, .size = {300, 30}}, 18);
        body.alignment = engine::TextAnchor::MiddleLeft;
        self.txtBody = body;
        popupui::CaptionButton(root, "btnReceive", {.pos = {210, 0}, .size = {120, 64}}, "受け取る")
            .onClick.AddListener([&self] { self.OnReceive(); });
        return self;
      }};
}
