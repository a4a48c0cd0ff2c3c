/*
 * Shows one row of the intimacy rewards and forwards a tap on it when it is an unlocked voice
 * reward. SetData writes the texts, requests the icon and switches between the locked and unlocked
 * faces; OnClick later reads the lock state back from those nodes, so it depends on SetData having
 * run. The icon is set by a callback of its own and does not hold up the rest of the row.
 */
#include "social/intimacy/IntimacyIncentiveItem.h"

#include <cstdio>
#include <string>
#include <utility>

#include "data/master/MstIdolIntimacyLv.h"
#include "engine/canvas/Selectable.h"
#include "services/BuiltinResources.h"
#include "services/image/ImageLoder.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

namespace {

// The rewardType whose rows react to a tap; OnClick ignores the others.
constexpr int kVoiceReward = 2;

}  // namespace

void IntimacyIncentiveItem::SetData(std::shared_ptr<MstIdolIntimacyLv> record, int level,
                                    OnVoice voice) {
  onVoice = std::move(voice);
  // Stored even when null, so a row without a record also ignores taps.
  intimacyLv = std::move(record);
  if (!intimacyLv) return;
  if (imgIncentive) {
    imgIncentive->node().SetActive(false);
    char icon[48];
    // Pads to two digits: type 2 gives "icon_shinmitudo_02". The 16 fixed characters plus the
    // longest 32-bit int fit well within the 48 bytes.
    std::snprintf(icon, sizeof icon, "icon_shinmitudo_%02d", intimacyLv->rewardType);
    // The callback holds a Ref to the image alone, which it tests because the row may be gone when
    // the sprite arrives.
    engine::Ref<engine::Image> image = imgIncentive;
    // A missing icon leaves the image hidden.
    ImageLoder::Ensure().LoadLocalSprite(
        "iconItem", icon,
        [image](engine::SpritePtr sp) {
          if (!image || !sp) return;
          image->SetSprite(std::move(sp));
          image->node().SetActive(true);
        },
        true);
  }
  if (txtLevel) txtLevel->text = "Lv." + std::to_string(intimacyLv->level);
  if (txtIncentive) txtIncentive->text = CutServerText(intimacyLv->rewardDescription);
  // Reaching the level is enough: at level 5 the row for 5 is open and the row for 6 is locked.
  const bool locked = level < intimacyLv->level;
  if (goLocked) goLocked->SetActive(locked);
  if (goUnLock) goUnLock->SetActive(!locked);
}

// The lock is judged by the node on display, so a tap always agrees with what the row shows. The
// index is passed on as it is; its meaning is decided by the receiver.
void IntimacyIncentiveItem::OnClick() {
  if (!intimacyLv || intimacyLv->rewardType != kVoiceReward) return;
  if (!goUnLock || !goUnLock->activeSelf() || !onVoice) return;
  onVoice(intimacyLv->voiceIndex);
}

engine::Template<IntimacyIncentiveItem> IntimacyIncentiveItemTemplate() {
  return {"IntimacyIncentiveItem", [](engine::Node& root) -> IntimacyIncentiveItem& {
            root.rect().sizeDelta = {520, 96};
            auto& self = root.AddComponent<IntimacyIncentiveItem>();
            engine::Button& row = ui::Button(root, "btnRow", ui::Fill(),
                                             BuiltinResources::LoadSprite("intimacy/row"));
            row.onClick.AddListener([&self] { self.OnClick(); });
            // Everything drawn on the row is the button's, so a tap anywhere on it
            // reaches OnClick.
            engine::Node& face = row.node();
            // Added before the icon and the texts, so that it forms their background.
            engine::Image& unlock = ui::Image(face, "goUnLock", ui::Fill(),
                                              BuiltinResources::LoadSprite("intimacy/row_unlock"));
            self.goUnLock = &unlock.node();
            engine::Image& icon =
                ui::Image(face, "imgIncentive", {.pos = {-206, 0}, .size = {80, 80}}, nullptr);
            icon.node().SetActive(false);
            self.imgIncentive = &icon;
            engine::Text& level =
                popupui::Text(face, "txtLevel", {.pos = {-110, 0}, .size = {100, 40}}, 26);
            self.txtLevel = &level;
            engine::Text& text =
                popupui::Text(face, "txtIncentive", {.pos = {60, -4}, .size = {260, 80}}, 22);
            text.alignment = engine::TextAnchor::MiddleLeft;
            self.txtIncentive = &text;
            // Added last so that it covers the rest of the face; imgLock is its child and appears
            // and vanishes with it.
            engine::Image& locked = ui::Image(face, "goLocked", ui::Fill(),
                                              BuiltinResources::LoadSprite("intimacy/row_lock"));
            ui::Image(locked.node(), "imgLock", {.pos = {206, 28}, .size = {84, 30}},
                      BuiltinResources::LoadSprite("intimacy/lock"));
            // The row starts with the unlocked face showing, until SetData compares the levels.
            locked.node().SetActive(false);
            self.goLocked = &locked.node();
            return self;
          }};
}
