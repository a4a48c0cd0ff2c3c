/*
 * Turns a card id and a gacha type into a picture, a name, a boost line and a period line. SetData
 * clears the texts, looks the card up in the master data and stops there if anything is missing.
 * It writes a plain boost line first, which is final for types 5 and 6; the other types get a line
 * that may include the super boost, and the period.
 */
#include "shop/gacha/GachaInformationCardItem.h"

#include <cstdlib>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "shop/gacha/GachaInformation.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"
#include "ui/card/Common_Card.h"

namespace {

// The super boost counts only in these gacha types; 5 and 6 show no period.
bool HasSuperBoost(int gachaType) {
  return gachaType == GachaInformation::type_card_normal || gachaType == 7;
}

}  // namespace

std::string GachaInformationCardItem::Percent(int hundredths) {
  const long long v = hundredths;
  // Widened to long long before the sign is flipped, because negating the smallest int would
  // overflow.
  const unsigned long long a = static_cast<unsigned long long>(v < 0 ? -v : v);
  std::string s = (v < 0 ? "-" : "") + std::to_string(a / 100);
  // The remainder is written digit by digit to keep a leading zero and drop a trailing one: 1205
  // leaves 5 and gives "12.05", 1250 leaves 50 and gives "12.5".
  const unsigned long long cents = a % 100;
  if (cents != 0) {
    s += '.';
    s += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) s += static_cast<char>('0' + cents % 10);
  }
  return s;
}

void GachaInformationCardItem::Initialize() {
  if (txtCardName) txtCardName->text.clear();
  if (txtInfo) txtInfo->text.clear();
  if (txtSpecial) txtSpecial->text.clear();
}

// The texts are cleared first, so a failed lookup leaves an empty item rather than old text.
void GachaInformationCardItem::SetData(int cardId, int gachaType) {
  Initialize();
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIdolCardList || !master->mstIdolMemberList) return;
  std::shared_ptr<MstIdolCard> card = master->mstIdolCardList->FindByCardId(cardId);
  // The member is only checked for existence; a card whose member is unknown isn't shown.
  if (!card || !master->mstIdolMemberList->FindById(card->memberId)) return;

  if (engine::Node* at = cardNode.get()) {
    Common_Card& picture =
        engine::Instantiate(Common_CardTemplate(Common_Card_Base::card_small), *at);
    picture.SetCardData(card, nullptr, nullptr, nullptr, false);
    common_card = &picture;
  }
  if (txtCardName) txtCardName->text = CutServerText(card->cardName);

  const std::string b = Percent(card->baseSuicidePctg);
  const std::string s = Percent(card->superBoostPctg);
  if (txtSpecial) txtSpecial->text = mallowfen::Format("{0}{1}％", "特攻：", b);
  if (gachaType == 5 || gachaType == 6) return;

  const bool super = HasSuperBoost(gachaType) && card->isSuperBoostCard;
  std::string special = mallowfen::Format("特攻：{0}％", b);
  // The plain line becomes the tail of the coloured one: a base of 1500 and a super boost of 3000
  // read 超特攻：30% followed by 特攻：15％. Only the first part is inside the colour tag.
  if (super) special = mallowfen::Format("<color=#FF3683FF>超特攻：{0}%</color>  {1}", s, special);
  if (txtSpecial) txtSpecial->text = special;

  std::string info = "特攻期間 ： " + CutServerText(card->sucidePeriod);
  // The super boost period goes on its own line above the normal one. CutServerText gets the
  // period alone, before the tags are added, so it never works on the markup.
  if (super)
    info = "<color=#FF3683FF>超特攻期間 ： " + CutServerText(card->superBoostPeriod) +
           "</color>\n" + info;
  if (txtInfo) txtInfo->text = info;
}

engine::Template<GachaInformationCardItem> GachaInformationCardItemTemplate() {
  return {"GachaInformationCardItem", [](engine::Node& root) -> GachaInformationCardItem& {
            // The same size as the grid cell that GachaInformation sets for cards; change both
            // together.
            root.rect().sizeDelta = {540, 240};
            auto& self = root.AddComponent<GachaInformationCardItem>();
            self.cardNode = &ui::Box(root, "cardNode", {.pos = {-180, 0}, .size = {160, 224}});
            auto text = [&](const char* name, float y, float h, float size) {
              engine::Text& t = popupui::Text(root, name, {.pos = {90, y}, .size = {350, h}}, size);
              t.alignment = engine::TextAnchor::MiddleLeft;
              return &t;
            };
            self.txtCardName = text("txtCardName", 80, 60, 24);
            self.txtSpecial = text("txtSpecial", 20, 44, 22);
            self.txtInfo = text("txtInfo", -60, 100, 20);
            return self;
          }};
}
