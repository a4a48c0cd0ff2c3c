/*
 * Fills one reusable grid cell with a title and reports taps on it. The owner calls SetData each
 * time the cell gets a record, which replaces the record, the callback, the plate's content, the
 * frame and the new mark together, so nothing stays from the title before. A tap goes from the
 * button to OnSelect, which passes an id to the owner and leaves the frame alone; the owner
 * answers through ActiveSelectFrame.
 */
#include "social/syougou/SyougouSelectItem.h"

#include <utility>

#include "data/model/userIcon.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/syougou/SyougouUI.h"

void SyougouSelectItem::SetData(std::shared_ptr<::userSyogo> record, bool isSelected,
                                OnComplete onComplete, OnSelected selectedCallback) {
  userSyogo = std::move(record);
  onSelected = std::move(selectedCallback);
  selected = isSelected;
  if (userSyogo) {
    // The plate is made on the first bind with a record and kept in syougouUI; later binds skip
    // this, or plates would pile up in goNode.
    if (!syougouUI && goNode && prefabSyougouUI.build) {
      SyougouUI& plate = engine::Instantiate(prefabSyougouUI, *goNode.get());
      plate.node().transform().localScale = {0.8f, 0.8f, 1};
      syougouUI = plate;
    }
    // Runs for a new plate and a reused one alike.
    if (SyougouUI* plate = syougouUI.get())
      plate->SetData(userSyogo->syogoId, userSyogo->achieveCnt);
  }
  ActiveSelectFrame(selected);
  // Set on both outcomes, because a reused cell may still show the mark of its last title.
  if (engine::Node* n = goNew.get()) n->SetActive(userSyogo && userSyogo->isNew);
  node().SetActive(true);
  // Called last, when the cell is fully drawn, and also when the record is null.
  if (onComplete) onComplete();
}

void SyougouSelectItem::ActiveSelectFrame(bool isActive) {
  // Kept in step with the frame, since OnSelect reads it to choose between wearing and taking off.
  selected = isActive;
  if (engine::Node* n = goSelected.get()) n->SetActive(isActive);
}

void SyougouSelectItem::OnSelect() {
  if (!userSyogo) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  // For title 7 an unframed cell reports 7 and a framed one reports 0.
  if (onSelected) onSelected(selected ? 0 : userSyogo->syogoId);
}

engine::Template<SyougouSelectItem> SyougouSelectItemTemplate() {
  return {"SyougouSelectItem", [](engine::Node& root) -> SyougouSelectItem& {
            root.rect().sizeDelta = {kSyougouSelectItemWidth, kSyougouSelectItemHeight};
            auto& self = root.AddComponent<SyougouSelectItem>();
            // The frame lies behind the cell and shows round its edge.
            engine::Image& frame =
                ui::Image(root, "goSelected",
                          {.size = {kSyougouSelectItemWidth + 16, kSyougouSelectItemHeight + 16}},
                          BuiltinResources::LoadSprite("ui/profile/frame_select"));
            // Off until SetData decides. At 286 by 112 it is 16 larger than the 270 by 96 cell
            // both ways, which leaves an 8 wide rim on each side.
            frame.node().SetActive(false);
            self.goSelected = frame.node();
            engine::Button& button = ui::Button(
                root, "btnSelect", {.size = {kSyougouSelectItemWidth, kSyougouSelectItemHeight}},
                BuiltinResources::LoadSprite("ui/profile/cell"));
            button.onClick.AddListener([&self] { self.OnSelect(); });
            self.goNode = ui::Box(button.node(), "goNode", {.size = {256, 52}});
            self.prefabSyougouUI = SyougouUITemplate();
            engine::Image& badge =
                ui::Image(button.node(), "goNew", {.pos = {-104, 34}, .size = {56, 28}},
                          BuiltinResources::LoadSprite("ui/profile/badge_new"));
            badge.node().SetActive(false);
            self.goNew = badge.node();
            return self;
          }};
}
