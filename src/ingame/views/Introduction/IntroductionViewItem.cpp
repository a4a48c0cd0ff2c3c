/*
 * Fills one seat's introduction card and runs its strength count-up a step at a time. Init stores
 * the seat's index and target, loads the name, card, plate and class, and leaves the node hidden;
 * Show then adds the face and turns the node on. ShowIssuiRyoku opens the count by setting isBusy,
 * and AddSp moves it on until the target is reached and isBusy drops, which is how a caller can
 * tell that this seat is done.
 */
#include "ingame/views/Introduction/IntroductionViewItem.h"

#include <cmath>
#include <cstdint>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "ingame/media/IngameAssets.h"
#include "match/Game.h"
#include "match/Player.h"
#include "ui/card/Common_Card.h"
#include "ui/number/ImageNumber.h"
#include "ui/number/ImageNumber_fx.h"
#include "ui/syougou/SyougouUI.h"

namespace mallowfen::daifugo {

namespace {

// Fractions are cut downwards, so 999.6 reads 999 while AddSp still shows silver; rounding would
// put 1000 in silver digits.
void SetNumber(ImageNumber& n, float value) {
  n.SetValue(static_cast<std::int64_t>(std::floor(value)));
}

}  // namespace

Player* IntroductionViewItem::player() const {
  return playerIndex >= 0 ? Game::Instance().GetPlayer(playerIndex) : nullptr;
}

// A null p sets playerIndex to -1 and returns, leaving the other fields and nodes as they were.
void IntroductionViewItem::Init(Player* p, engine::SpritePtr classSprite) {
  playerIndex = p ? p->index : -1;
  Player* player = p;
  if (!player) return;
  if (engine::Text* t = text_name.get()) {
    t->text = player->playerName;
    switch (player->UserType()) {
      case Player::USERTYPE::HONNIN:
        t->SetColor(color_name_honnin);
        break;
      case Player::USERTYPE::GEININ:
        t->SetColor(color_name_geinin);
        break;
      default:
        t->SetColor(color_name_normal);
        break;
    }
  }
  if (Common_Card* card = instanceCard.get(); card && player->oshiCardId != 0) {
    MasterData* master = MasterData::Instance();
    auto mst = master && master->mstIdolCardList
                   ? master->mstIdolCardList->FindByCardId(player->oshiCardId)
                   : nullptr;
    if (mst)
      card->SetCardData(
          mst, [](std::shared_ptr<MstIdolCard>) {}, nullptr, nullptr, true);
  }
  if (SyougouUI* plate = instanceSyougou.get()) {
    plate->SetData(player->syogoId, player->syogoCnt);
    plate->node().SetActive(player->syogoId != 0);
  }
  tgtIssuiRyoku = player->issuiRyoku;
  curIssuiRyoku = 0;
  for (auto* list : {&number_ichioshi_silver, &number_ichioshi_gold})
    for (engine::Ref<ImageNumber>& r : *list)
      if (ImageNumber* n = r.get()) {
        n->SetValue(0);
        n->node().SetActive(false);
      }
  if (ImageNumber_fx* f = number_ichioshi_flash.get()) f->node().SetActive(false);
  if (engine::Node* crown = icon_crown.get()) crown->SetActive(false);
  if (engine::Image* img = icon_class.get()) {
    img->SetSprite(classSprite);
    img->node().SetActive(classSprite != nullptr);
  }
  node().SetActive(false);
}

void IntroductionViewItem::Show() {
  if (engine::Image* face = icon_face.get()) {
    IngameAssets* assets = IngameAssets::Instance();
    const Player* player = this->player();
    // The face is looked up here rather than in Init, and a missing sprite hides the image instead
    // of leaving it blank.
    face->SetSprite(assets && player ? assets->GetIconFace(player->iconId) : nullptr);
    face->node().SetActive(face->sprite() != nullptr);
  }
  node().SetActive(true);
}

void IntroductionViewItem::ShowIssuiRyoku(float initVal) {
  curIssuiRyoku = initVal;
  for (engine::Ref<ImageNumber>& r : number_ichioshi_silver)
    if (ImageNumber* n = r.get()) {
      SetNumber(*n, curIssuiRyoku);
      n->node().SetActive(true);
    }
  isBusy = true;
}

void IntroductionViewItem::AddSp(float add) {
  // Calls before ShowIssuiRyoku or after the target is reached do nothing, so the sounds and flash
  // below fire once per count.
  if (!isBusy) return;
  curIssuiRyoku += add;
  if (curIssuiRyoku >= tgtIssuiRyoku) {
    // The overshoot is cut before anything is drawn: with a target of 1600, 1590 plus 25 gives
    // 1615 and is set back to 1600, which still earns the crown.
    curIssuiRyoku = tgtIssuiRyoku;
    isBusy = false;
    if (se_issuiryoku.clip) se_issuiryoku.Play();
    if (ImageNumber_fx* f = number_ichioshi_flash.get()) {
      SetNumber(*f, curIssuiRyoku);
      f->node().SetActive(true);
      f->Play();
    }
    if (curIssuiRyoku >= SP_CROWN_VAL) {
      if (engine::Node* crown = icon_crown.get()) crown->SetActive(true);
      if (se_crown.clip) se_crown.Play();
    }
  }
  // Both digit sets receive the value but one is visible: 990 plus 20 gives 1010, so silver goes
  // off and gold comes on.
  const bool gold = curIssuiRyoku >= SP_GOLD_VAL;
  for (engine::Ref<ImageNumber>& r : number_ichioshi_silver)
    if (ImageNumber* n = r.get()) {
      n->node().SetActive(!gold);
      SetNumber(*n, curIssuiRyoku);
    }
  for (engine::Ref<ImageNumber>& r : number_ichioshi_gold)
    if (ImageNumber* n = r.get()) {
      n->node().SetActive(gold);
      SetNumber(*n, curIssuiRyoku);
    }
}

void IntroductionViewItem::Out() {
  if (auto* a = node().GetComponent<engine::Animator>()) a->SetTrigger("out");
}

void IntroductionViewItem::Hide() {
  node().SetActive(false);
}

}  // namespace mallowfen::daifugo
