/*
 * Shows a member as a tile that can be tapped. SetMemberData fills in the names at once and the
 * photo when its load answers. A tap arrives at OnClick, which passes the stored member to the
 * delegate unless the tile is already marked.
 */
#include "social/oshimen/OshimenItem.h"

#include <utility>

#include "data/master/MstIdolMember.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "services/image/ImageLoder.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

void OshimenItem::SetMemberData(std::shared_ptr<MstIdolMember> member, OnClickDelegate click) {
  mstIdolMember_ = std::move(member);
  onClick = std::move(click);
  if (imgMember) {
    // Hidden until a sprite arrives, so that a tile filled again does not keep the former member's
    // photo, and a failed load or a null member leaves no empty picture.
    imgMember->node().SetActive(false);
    if (mstIdolMember_) {
      // The id is padded to two digits: member 7 asks for "photo_main_text_07_s".
      ImageLoder::Ensure().LoadLocalSprite(
          "iconMemberList", mallowfen::Format("photo_main_text_{0:D2}_s", mstIdolMember_->memberId),
          [img = imgMember](engine::SpritePtr sp) {
            // The callback holds a reference to the image, not to the tile, and tests it first,
            // because the answer may come after the tile is gone.
            if (!img || !sp) return;
            img->SetSprite(sp);
            img->node().SetActive(true);
          },
          true);
    }
  }
  if (txtName) txtName->text = mstIdolMember_ ? mstIdolMember_->memberName : std::string();
  if (txtRomajiName)
    txtRomajiName->text = mstIdolMember_ ? mstIdolMember_->romajiName : std::string();
  // New data starts unmarked, which also lets OnClick accept taps again on a tile that was marked
  // before.
  ActiveSelected(false);
}

void OshimenItem::ActiveSelected(bool b) {
  isSelected = b;
  if (imgSelect) imgSelect->node().SetActive(b);
}

void OshimenItem::OnClick() {
  if (isSelected) return;
  // The member is null if the tile was filled without one, so the delegate has to cope with that.
  if (onClick) onClick(mstIdolMember_);
}

engine::Template<OshimenItem> OshimenItemTemplate() {
  return {
      "OshimenItem", [](engine::Node& root) -> OshimenItem& {
        auto& self = root.AddComponent<OshimenItem>();
        engine::Button& tile = ui::Button(root, "btnTile", ui::Fill(), nullptr);
        if (auto* bg = tile.node().GetComponent<engine::Image>())
          bg->SetColor(engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF));
        tile.onClick.AddListener([&self] { self.OnClick(); });
        engine::Image& photo =
            ui::Image(root, "imgMember", {.pos = {0, 18}, .size = {96, 116}}, nullptr);
        // The tile takes the tap, not its picture.
        photo.raycastTarget = false;
        self.imgMember = &photo;
        engine::Text& name = ui::Label(root, "txtName", {.pos = {0, -52}, .size = {124, 24}}, 16);
        name.SetColor(popupui::kInk);
        self.txtName = &name;
        engine::Text& romaji =
            ui::Label(root, "txtRomajiName", {.pos = {0, -70}, .size = {124, 18}}, 11);
        romaji.SetColor(popupui::kInk);
        self.txtRomajiName = &romaji;
        engine::Image& select = ui::Image(root, "imgSelect", ui::Fill(), nullptr,
                                          engine::Color(0.95f, 0.35f, 0.6f, 0.35f));
        // The tint covers the whole tile, so it must let taps through to the button beneath.
        select.raycastTarget = false;
        select.node().SetActive(false);
        self.imgSelect = &select;
        return self;
      }};
}
