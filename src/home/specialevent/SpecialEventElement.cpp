/*
 * Fills one ranking row with a member's name, points, team emblem and face. All but the face are
 * set directly; the face comes through a callback from IconManager. Initialize blanks the row and
 * raises a request number, and SetData calls it first, so the callback can tell whether the row
 * has been bound again since it asked.
 */
#include "home/specialevent/SpecialEventElement.h"

#include <utility>

#include "data/master/MstIdolMember.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

void SpecialEventElement::Initialize() {
  // Raising the number outdates a face request still pending. The template's call makes it 1, the
  // first SetData 2 and the next 3, so an icon asked for under 2 no longer matches.
  ++iconRequest_;
  if (txtName) txtName->text.clear();
  if (point) point->SetValue(0);
  if (imgFace) imgFace->node().SetActive(false);
  if (imgTeam) imgTeam->node().SetActive(false);
}

void SpecialEventElement::SetData(const MstIdolMember& member, std::int64_t points,
                                  engine::SpritePtr team) {
  Initialize();
  if (point) point->SetValue(points);
  const int request = iconRequest_;
  // The face of member 25 is requested as icon 10000025.
  IconManager::GetPlayerIcon(
      member.memberId + iconIdBase,
      [self = engine::Ref<SpecialEventElement>(this), request](engine::SpritePtr sp) {
        // The callback goes through a Ref instead of a raw pointer because the popup may destroy
        // the row before the icon arrives.
        SpecialEventElement* me = self.get();
        if (!me || me->iconRequest_ != request || !sp || !me->imgFace) return;
        me->imgFace->SetSprite(std::move(sp));
        me->imgFace->SetColor(engine::Color::white());
        me->imgFace->node().SetActive(true);
      });
  if (txtName) txtName->text = member.memberName;
  if (imgTeam) {
    imgTeam->SetSprite(std::move(team));
    imgTeam->node().SetActive(true);
  }
  node().SetActive(true);
}

engine::Template<SpecialEventElement> SpecialEventElementTemplate() {
  return {
      "SpecialEventElement", [](engine::Node& root) -> SpecialEventElement& {
        auto& self = root.AddComponent<SpecialEventElement>();
        root.rect().sizeDelta = {540, 96};
        ui::Image(root, "back", ui::Fill(), nullptr, engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF));
        self.imgFace = ui::Image(root, "imgFace", {.pos = {-222, 0}, .size = {80, 80}}, nullptr);
        self.imgTeam = ui::Image(root, "imgTeam", {.pos = {-140, 0}, .size = {56, 56}}, nullptr);
        self.txtName = ui::PlainLabel(root, "txtName", {.pos = {10, 0}, .size = {220, 48}}, 26);
        self.txtName->SetColor(popupui::kInk);
        auto& number = ui::Box(root, "point", {.pos = {180, 0}, .size = {150, 40}})
                           .AddComponent<ImageNumber>();
        number.spr_numbers = headerart::Digits();
        number.alignment = ImageNumber::ALIGNMENT::RIGHT;
        number.pitch = 20;
        number.SetColor(engine::Color::FromRGBA8(0xE0, 0x40, 0x7A));
        self.point = number;
        // Runs last because Initialize skips refs that are not set; any earlier, the blank face
        // and emblem images would stay visible until SetData.
        self.Initialize();
        return self;
      }};
}
