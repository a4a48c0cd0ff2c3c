/*
 * Lays out and fills the widgets that friend rows have in common. A template first calls
 * FriendRowRoot and BuildFriendRow, which create the nodes and store pointers, templates and
 * colours in the component. SetPlayer then spreads one PlayerCard over the four setters, which
 * skip widgets or templates they find missing. The icon arrives through a callback, and
 * iconRequest_ tells the newest request from older ones.
 */
#include "social/friend/FriendItemBase.h"

#include <memory>

#include "data/ConstLanguage.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userFriend.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"
#include "ui/card/Common_Card.h"
#include "ui/syougou/SyougouUI.h"

void FriendItemBase::SetFriendData(const std::string& name, int userType, int rank, int memberId,
                                   const std::string& lastPlay) {
  if (txtName) {
    txtName->text = name;
    txtName->SetColor(NameColor(userType));
  }
  if (txtRank) txtRank->text = mallowfen::Format("{0}", rank);
  if (txtLastPlaye) txtLastPlaye->text = mallowfen::Format(ConstLanguage::friendLastPlay, lastPlay);
  MasterData* master = MasterData::Instance();
  // An unknown member id or missing master data leaves the text as it was.
  if (txtOshimen && master && master->mstIdolMemberList)
    if (auto member = master->mstIdolMemberList->FindById(memberId))
      txtOshimen->text = member->memberName;
}

engine::Color FriendItemBase::NameColor(int userType) const {
  if (userType == 3) return nameColorGeininn;
  if (userType == 2) return nameColoridol;
  return nameColorUser;
}

void FriendItemBase::SetCard(int cardId) {
  MasterData* master = MasterData::Instance();
  // `build` is empty until BuildFriendRow has set the template. Without it, or with a card id the
  // master data doesn't know, no widget is created.
  if (!cardNode || !prefabCommon_Card.build || !master || !master->mstIdolCardList) return;
  std::shared_ptr<MstIdolCard> card = master->mstIdolCardList->FindByCardId(cardId);
  if (!card) return;
  Common_Card& widget = engine::Instantiate(prefabCommon_Card, *cardNode);
  widget.SetCardData(card, nullptr, nullptr, nullptr, false);
}

void FriendItemBase::SetIcon(int iconId) {
  if (!imgIcon) return;
  // Hidden before the request goes out, so that a sprite delivered at once is not hidden again.
  imgIcon->node().SetActive(false);
  // Numbers the requests so that a late answer can't replace a newer icon: after two calls
  // iconRequest_ is 2, and the first answer, which carries 1, is dropped.
  const int request = ++iconRequest_;
  IconManager::GetPlayerIcon(
      iconId, [self = engine::Ref<FriendItemBase>(this), request](engine::SpritePtr sprite) {
        FriendItemBase* item = self.get();
        if (!item || item->iconRequest_ != request || !sprite || !item->imgIcon) return;
        item->imgIcon->SetSprite(sprite);
        item->imgIcon->node().SetActive(true);
      });
}

void FriendItemBase::SetSyogo(int syogoId, int syogoCnt) {
  if (!goSyougou) return;
  // Hidden first, so a title id of 0 or less leaves no plate on view. The node is shown again only
  // after the plate has its data.
  goSyougou->SetActive(false);
  if (syogoId <= 0 || !prefabSyougouUI.build) return;
  SyougouUI& plate = engine::Instantiate(prefabSyougouUI, *goSyougou);
  plate.SetData(syogoId, syogoCnt);
  goSyougou->SetActive(true);
}

void FriendItemBase::SetPlayer(const PlayerCard& player) {
  SetFriendData(player.playerName, player.userType, player.playerRank, player.memberId,
                player.lastPlayMsg);
  SetCard(player.cardId);
  SetIcon(player.iconId);
  SetSyogo(player.syogoId, player.syogoCnt);
}

// Static, so that FriendMenu can show the same refusal without having a row.
void FriendItemBase::ShowNoUse() {
  MenuPopup::ShowDialogOK("", ConstLanguage::friendNoUse, nullptr, false);
}

engine::Node& NewMark(engine::Node& root, std::string name, const ui::Rect& rect) {
  engine::Image& mark =
      ui::Image(root, std::move(name), rect, nullptr, engine::Color::FromRGBA8(0xFF, 0x5A, 0x3C));
  mark.raycastTarget = false;
  ui::Label(mark.node(), "txtNew", ui::Fill(), 18, "NEW");
  // Owners switch the returned node later: the rows from isNew, FriendMenu from its badge counts.
  mark.node().SetActive(false);
  return mark.node();
}

// Both row templates call this before BuildFriendRow, so the background exists before the other
// widgets.
void FriendRowRoot(engine::Node& root) {
  ui::Rect{.size = {580, 200}}.ApplyTo(root.rect());
  auto& element = root.AddComponent<engine::LayoutElement>();
  element.preferredWidthValue = 580;
  element.preferredHeightValue = 200;
  ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::white());
}

namespace {

engine::Text& LeftText(engine::Node& root, std::string name, const ui::Rect& rect, float size,
                       bool plain, std::string_view text = {}) {
  // Only the chosen branch is evaluated, so `name` is moved once.
  engine::Text& t = plain ? ui::PlainLabel(root, std::move(name), rect, size, text)
                          : ui::Label(root, std::move(name), rect, size, text);
  t.SetColor(popupui::kInk);
  t.alignment = engine::TextAnchor::MiddleLeft;
  return t;
}

}  // namespace

// Must run before SetPlayer: the setters depend on the pointers, templates and colours stored
// here. With the default cardX of 140, the card's centre is 96 units from the row buttons at x
// 236; half widths of 36 and 50 leave a gap of 10.
void BuildFriendRow(engine::Node& root, FriendItemBase& self, float cardX) {
  self.nameColorUser = popupui::kInk;
  self.nameColoridol = engine::Color::FromRGBA8(0xD8, 0x2C, 0x7C);
  self.nameColorGeininn = engine::Color::FromRGBA8(0x1C, 0x7A, 0x3E);
  self.prefabCommon_Card =
      Common_CardTemplate(Common_Card_Base::card_small, ui::Rect{.size = {72, 100}});
  self.prefabSyougouUI = SyougouUITemplate();

  // Icon and rank on the left.
  ui::Image(root, "iconFrame", {.pos = {-235, 30}, .size = {100, 100}}, nullptr,
            engine::Color::FromRGBA8(0xE6, 0xDC, 0xCF));
  self.imgIcon = &ui::Image(root, "imgIcon", {.pos = {-235, 30}, .size = {96, 96}}, nullptr);
  self.imgIcon->node().SetActive(false);  // until its sprite arrives
  LeftText(root, "txtRankCaption", {.pos = {-258, -50}, .size = {60, 30}}, 18, false, "Rank");
  self.txtRank = &LeftText(root, "txtRank", {.pos = {-200, -50}, .size = {60, 30}}, 20, false);

  // Name, title, favourite member and last play in the middle.
  self.txtName = &LeftText(root, "txtName", {.pos = {-40, 68}, .size = {270, 36}}, 24, true);
  self.goSyougou = &ui::Box(root, "goSyougou", {.pos = {-46, 26}, .size = {320, 64}});
  // The scale applies to the plate placed inside as well: the 320 by 64 box appears as 256 by
  // 51.2.
  self.goSyougou->transform().localScale = {0.8f, 0.8f, 1};
  self.goSyougou->SetActive(false);
  LeftText(root, "txtOshimenCaption", {.pos = {-120, -18}, .size = {110, 30}}, 18, false,
           "推しメン");
  self.txtOshimen = &LeftText(root, "txtOshimen", {.pos = {-10, -18}, .size = {170, 30}}, 20, true);
  self.txtLastPlaye =
      &LeftText(root, "txtLastPlaye", {.pos = {-40, -58}, .size = {270, 30}}, 18, true);

  // The representative card.
  self.cardNode = &ui::Box(root, "cardNode", {.pos = {cardX, 20}, .size = {72, 100}});
}
