/*
 * Shows one gacha as a row and passes the player's choice of draw to the owner's callback. The
 * template builds the coin, ticket and chosen-member boxes at the same spot, and SetData hides all
 * three before it shows the one that fits the summary. The banner comes separately, through
 * SetImage. SetData keeps the summary and the callback because the button handlers read them
 * later; without a summary a press starts no draw.
 */
#include "shop/gacha/GachaItem.h"

#include <cstdio>

#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "shop/gacha/GachaPopups.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

namespace {

// These helpers do nothing when their target is missing, so SetData can reset the parts without
// testing for them.
void SetActive(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* node = n.get()) node->SetActive(on);
}
void SetActive(engine::Button* b, bool on) {
  if (b) b->node().SetActive(on);
}
void SetText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

// The tag opens right before the match and closes at the end of the text. With the colour bytes E8
// 30 50 FF, "開催中 あと3日" becomes "開催中 <color=#E83050FF>あと3日</color>"; a text without the word comes
// back unchanged.
std::string GachaItem::ColourRemaining(const std::string& dispDt, engine::Color color) {
  const std::size_t at = dispDt.find("あと");
  if (at == std::string::npos) return dispDt;
  // Eight digits and the terminating zero fill the buffer exactly.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", engine::Color::To8(color.r),
                engine::Color::To8(color.g), engine::Color::To8(color.b),
                engine::Color::To8(color.a));
  return dispDt.substr(0, at) + "<color=#" + hex + ">" + dispDt.substr(at) + "</color>";
}

void GachaItem::SetData(std::shared_ptr<GachaSelect::GachaSummary> summary, OnGacha callback) {
  gachaSummary = std::move(summary);
  onGacha = std::move(callback);
  // Hidden first, so that a row given new data does not keep its former picture until SetImage is
  // called.
  if (imgBanner) imgBanner->node().SetActive(false);
  if (!gachaSummary) return;
  const GachaSelect::GachaSummary& s = *gachaSummary;

  // The row goes back to a closed state here, because the branches below return at several points
  // and would otherwise leave parts of an earlier summary on show.
  SetActive(single_Coin.btn, false);
  SetActive(single_Coin.parent, false);
  SetActive(single_Ticket.btn, false);
  SetActive(single_Ticket.parent, false);
  SetActive(ichioshi.parent, false);
  SetText(single_Coin.txtCost, "ー");
  SetText(single_Ticket.txtCost, "ー");
  SetText(multi.txtCost, "ー");
  if (multi.btn) multi.btn->SetInteractable(false);
  SetActive(multi.sec, false);

  if (txtDistDt) {
    // The period comes from the server: shown in the rich-text subset, cut.
    const std::string dispDt = CutServerText(s.dispDt);
    // Undoes the colour that an earlier "本日" text may have given the whole label.
    txtDistDt->SetColor(defaultDispColor);
    if (dispDt.find("本日") != std::string::npos) {
      txtDistDt->SetColor(otherDispColor);
      txtDistDt->text = dispDt;
    } else {
      // The tag is added after CutServerText has run, so the cut cannot fall inside it.
      txtDistDt->text = ColourRemaining(dispDt, otherDispColor);
    }
  }

  // Without a ten-card option the button stays disabled, with a dash for its cost and no badge.
  if (s.multi) {
    if (multi.btn) multi.btn->SetInteractable(true);
    SetText(multi.txtCost, std::to_string(s.multi->cost));
    SetActive(multi.sec, s.isSec);
  }

  // A chosen-member gacha fills the left spot with the member, so this branch returns before the
  // single draw is looked at.
  if (s.type == 3) {
    MasterData* master = MasterData::Instance();
    std::shared_ptr<MstIdolMember> member = master && master->mstIdolMemberList
                                                ? master->mstIdolMemberList->FindById(s.memberId)
                                                : nullptr;
    if (!member) return;
    SetActive(ichioshi.parent, true);
    SetText(ichioshi.name, member->memberName);
    SetText(ichioshi.count, std::to_string(s.remainCnt));
    // With 0 draws left the button enabled above is disabled again and the badge hidden, while the
    // cost stays readable.
    const bool open = s.multi && s.remainCnt > 0;
    if (multi.btn) multi.btn->SetInteractable(open);
    if (!open) SetActive(multi.sec, false);
    return;
  }
  if (!s.single) return;
  // Tickets take precedence while some are held: 3 tickets show a cost of 1 and a stock of 3,
  // while 0 tickets lead to the coin button with the option's own cost.
  if (s.isTicket && s.ticket > 0) {
    SetActive(single_Ticket.btn, true);
    SetActive(single_Ticket.parent, true);
    SetText(single_Ticket.txtCost, "1");
    SetText(single_Ticket.txtStock, std::to_string(s.ticket));
  } else {
    SetActive(single_Coin.btn, true);
    SetActive(single_Coin.parent, true);
    SetText(single_Coin.txtCost, std::to_string(s.single->cost));
  }
}

void GachaItem::SetImage(engine::SpritePtr sprite) {
  if (!sprite || !imgBanner) return;
  imgBanner->SetSprite(sprite);
  // White leaves the sprite's own colours untinted.
  imgBanner->SetColor(engine::Color::white());
  imgBanner->node().SetActive(true);
}

void GachaItem::OnGcha(int type) {
  if (!gachaSummary) return;
  // The coin and ticket buttons both come here with 0, so the callback gets the single option's id
  // for either and is not told which one was pressed.
  const auto& option = type == 0 ? gachaSummary->single : gachaSummary->multi;
  if (!option) return;
  if (onGacha) onGacha(gachaSummary->groupId, option->id, gachaSummary->memberId);
}

void GachaItem::OnOpenWeb() {
  popupsound::Button();
  if (!gachaSummary) return;
  MenuPopup::Open<GachaPopups::GachaInformation>(PopupPlace::stacked, gachaSummary->gachaDetail,
                                                 gachaSummary->type);
}

namespace {

// An alpha of E0 is 224 out of 255, so the row background is about 88 percent opaque.
const engine::Color kRow = engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF, 0xE0);
const engine::Color kCoin = engine::Color::FromRGBA8(0xF2, 0x9E, 0xC4);
const engine::Color kTicket = engine::Color::FromRGBA8(0xE8, 0x5C, 0xC4);
const engine::Color kMulti = engine::Color::FromRGBA8(0xE8, 0x8A, 0x20);

// A price button: the caption over its cost.
engine::Button& PriceButton(engine::Node& parent, const char* caption, engine::Color color,
                            engine::Text*& txtCost) {
  // The cost label goes back through the txtCost reference, so that SetData can write the price
  // later.
  engine::Button& b = ui::Button(parent, "btn", ui::Fill(), nullptr);
  b.node().GetComponent<engine::Image>()->SetColor(color);
  ui::Label(b.node(), "txtLabel", {.pos = {0, 18}, .size = {240, 36}}, 26, caption);
  txtCost = &ui::Label(b.node(), "txtCost", {.pos = {0, -20}, .size = {240, 34}}, 24);
  return b;
}

}  // namespace

engine::Template<GachaItem> GachaItemTemplate() {
  return {
      "GachaItem", [](engine::Node& root) -> GachaItem& {
        root.rect().sizeDelta = {600, 370};
        ui::Image(root, "bg", ui::Fill(), nullptr, kRow);
        auto& self = root.AddComponent<GachaItem>();
        self.defaultDispColor = popupui::kInk;
        self.otherDispColor = engine::Color::FromRGBA8(0xE8, 0x30, 0x50);
        self.imgBanner =
            &ui::Image(root, "imgBanner", {.pos = {0, 82}, .size = {580, 193}}, nullptr);
        self.imgBanner->node().SetActive(false);
        self.txtDistDt = &ui::Label(root, "txtDistDt", {.pos = {-60, -34}, .size = {460, 36}}, 22);
        self.txtDistDt->alignment = engine::TextAnchor::MiddleLeft;
        popupui::CaptionButton(root, "btnInfo", {.pos = {226, -34}, .size = {120, 40}}, "詳細")
            .onClick.AddListener([&self] { self.OnOpenWeb(); });

        // Centres 296 apart and boxes 270 wide leave a gap of 26 between the two sides. Three
        // boxes share the left side, so no more than one of them may be active at a time.
        const ui::Rect left{.pos = {-148, -124}, .size = {270, 90}};
        const ui::Rect right{.pos = {148, -124}, .size = {270, 90}};
        engine::Node& coin = ui::Box(root, "single_Coin", left);
        self.single_Coin.parent = &coin;
        self.single_Coin.btn = &PriceButton(coin, "1回ガチャ", kCoin, self.single_Coin.txtCost);
        // Capturing self by reference relies on the button sitting under the node that owns the
        // component.
        self.single_Coin.btn->onClick.AddListener([&self] { self.OnGcha(0); });

        engine::Node& ticket = ui::Box(root, "single_Ticket", left);
        self.single_Ticket.parent = &ticket;
        self.single_Ticket.btn =
            &PriceButton(ticket, "ガチャ券で1回", kTicket, self.single_Ticket.txtCost);
        self.single_Ticket.btn->onClick.AddListener([&self] { self.OnGcha(0); });
        self.single_Ticket.txtStock =
            &popupui::Text(ticket, "txtStock", {.pos = {100, 56}, .size = {80, 28}}, 20);

        engine::Node& chosen = ui::Box(root, "ichioshi", left);
        self.ichioshi.parent = &chosen;
        self.ichioshi.name =
            &popupui::Text(chosen, "name", {.pos = {0, 20}, .size = {270, 36}}, 24);
        popupui::Text(chosen, "txtLeft", {.pos = {-40, -20}, .size = {130, 32}}, 20, "残り回数");
        self.ichioshi.count =
            &popupui::Text(chosen, "count", {.pos = {70, -20}, .size = {90, 32}}, 24);

        engine::Node& ten = ui::Box(root, "multi", right);
        self.multi.btn = &PriceButton(ten, "10連ガチャ", kMulti, self.multi.txtCost);
        self.multi.btn->onClick.AddListener([&self] { self.OnGcha(1); });
        engine::Image& sec = ui::Image(ten, "sec", {.pos = {110, 44}, .size = {76, 32}}, nullptr,
                                       engine::Color::FromRGBA8(0xC0, 0x40, 0xE0));
        ui::Label(sec.node(), "Text", ui::Fill(), 20, "SEC確定");
        // The badge is a sibling of the button, so it can be hidden without touching the button.
        self.multi.sec = &sec.node();
        return self;
      }};
}
