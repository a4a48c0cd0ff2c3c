/*
 * Turns one ranking entry into a visible row. The template builds the parts with the crown, face
 * and own mark hidden and sets the colours NameColor picks from; SetData then reveals what the
 * entry calls for. Everything is written at once except the face, which waits for the icon
 * callback.
 */
#include "home/challenge/ChallengeItem.h"

#include <utility>

#include "data/model/top100.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"
#include "ui/syougou/SyougouUI.h"

namespace {

constexpr int kUserTypeIdol = 2;
constexpr int kUserTypeGeinin = 3;

}  // namespace

// A user type without a colour of its own falls through to the ordinary player's colour, so an
// unknown value still gives a usable name.
engine::Color ChallengeItem::NameColor(int userType) const {
  if (userType == kUserTypeGeinin) return nameColorGeininn;
  if (userType == kUserTypeIdol) return nameColoridol;
  return nameColorUser;
}

// Meant to run once on a fresh row, as ShowChallenge does, because step 3 adds a new plate under
// goSyougouNode on each call that has a title.
void ChallengeItem::SetData(const top100& entry, const std::string& memberName,
                            engine::SpritePtr iconRank) {
  // 1. The crown, or the rank number.
  const bool crowned = iconRank != nullptr;
  if (imgRank) {
    // The sprite is moved away here, so the test for it was stored in crowned beforehand; the rank
    // text below still depends on the answer.
    if (crowned) imgRank->SetSprite(std::move(iconRank));
    imgRank->node().SetActive(crowned);
  }
  if (txtRank) {
    // Rank 12 without a crown gives "12"; rank 1 with one gives an empty, hidden text.
    txtRank->text = crowned ? std::string() : std::to_string(entry.ranking);
    txtRank->node().SetActive(!crowned);
  }
  // 2. The icon, when it arrives.
  IconManager::GetPlayerIcon(entry.iconId,
                             [self = engine::Ref<ChallengeItem>(this)](engine::SpritePtr sp) {
                               // The row may be destroyed before its icon arrives, for instance
                               // when ShowChallenge rebuilds the list. The callback therefore
                               // holds a Ref and not a bare pointer, and gives up when the Ref is
                               // empty. A null sprite also ends here, which leaves the face
                               // hidden.
                               ChallengeItem* me = self.get();
                               if (!me || !sp || !me->imgFace) return;
                               me->imgFace->SetSprite(std::move(sp));
                               me->imgFace->SetColor(engine::Color::white());
                               me->imgFace->node().SetActive(true);
                             });
  // 3. The title plate of a player who has a title.
  if (entry.syogoId > 0 && goSyougouNode && prefabSyougouUI.build) {
    // Reached only with a title id above 0 and a template that has a build function, so a row
    // without a title keeps an empty syougouUI.
    SyougouUI& plate = engine::Instantiate(prefabSyougouUI, *goSyougouNode);
    plate.node().transform().localScale = {0.7f, 0.7f, 1};
    plate.SetData(entry.syogoId, entry.syogoCnt);
    syougouUI = plate;
  }
  // 4. The name, plain, in its user type's colour.
  if (txtUserName) {
    txtUserName->text = entry.playerName;
    txtUserName->SetColor(NameColor(entry.userType));
  }
  // 5. The member, the count and the own mark.
  if (txtMemberName) txtMemberName->text = memberName;
  if (txtPointTitle) txtPointTitle->text = "累計回数";
  if (point) point->SetValue(entry.point);
  if (goOwn) goOwn->SetActive(entry.isSelf);
  // The row is switched on last, once all fields but the face are filled.
  node().SetActive(true);
}

engine::Template<ChallengeItem> ChallengeItemTemplate() {
  return {
      "ChallengeItem", [](engine::Node& root) -> ChallengeItem& {
        auto& self = root.AddComponent<ChallengeItem>();
        // The size must be set here because the list's layout group does not size its rows.
        root.rect().sizeDelta = {540, 140};
        self.nameColorUser = popupui::kInk;
        self.nameColoridol = engine::Color::FromRGBA8(0xE0, 0x40, 0x7A);
        self.nameColorGeininn = engine::Color::FromRGBA8(0x2F, 0x7F, 0xD0);
        ui::Image(root, "back", ui::Fill(), nullptr, engine::Color::white());
        // The own row: a pink ground and a badge over the rank.
        engine::Node& own = ui::Stretch(root, "goOwn");
        ui::Image(own, "ground", ui::Fill(), nullptr, engine::Color::FromRGBA8(0xFF, 0xD8, 0xE8));
        ui::Image(own, "badge", {.pos = {-226, 50}, .size = {80, 30}},
                  headerart::Load("event/challenge_own"));
        // Hidden until SetData finds isSelf set; ground and badge are both children, so one switch
        // covers them.
        own.SetActive(false);
        self.goOwn = own;
        self.imgRank = ui::Image(root, "imgRank", {.pos = {-226, 0}, .size = {72, 54}}, nullptr);
        self.imgRank->node().SetActive(false);
        // Shares its place and size with imgRank, so SetData must show exactly one of the two.
        self.txtRank = popupui::Text(root, "txtRank", {.pos = {-226, 0}, .size = {72, 54}}, 34);
        self.imgFace = ui::Image(root, "imgFace", {.pos = {-140, 0}, .size = {88, 88}}, nullptr);
        self.imgFace->node().SetActive(false);
        self.txtUserName =
            ui::PlainLabel(root, "txtUserName", {.pos = {20, 44}, .size = {260, 36}}, 24);
        self.goSyougouNode = ui::Box(root, "goSyougouNode", {.pos = {20, 2}, .size = {224, 45}});
        self.prefabSyougouUI = SyougouUITemplate();
        self.txtMemberName =
            popupui::Text(root, "txtMemberName", {.pos = {20, -44}, .size = {260, 30}}, 20);
        self.txtPointTitle =
            popupui::Text(root, "txtPointTitle", {.pos = {200, 26}, .size = {130, 30}}, 20);
        auto& number = ui::Box(root, "point", {.pos = {196, -16}, .size = {140, 40}})
                           .AddComponent<ImageNumber>();
        number.spr_numbers = headerart::Digits();
        // Right alignment lines up the last digits from row to row. At a pitch of 20, the 140 wide
        // box has room for seven digits.
        number.alignment = ImageNumber::ALIGNMENT::RIGHT;
        number.pitch = 20;
        number.SetColor(engine::Color::FromRGBA8(0xE0, 0x40, 0x7A));
        self.point = number;
        return self;
      }};
}
