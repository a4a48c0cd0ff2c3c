/*
 * Draws one player's panel and its effects. Init binds the panel to a player's index and resets
 * what it shows; later calls look the player up again through player(), so they read the current
 * match state. Most effects are nodes already in the panel that Restart switches on and ClearFx
 * switches off, while the rank badge is a copy made and destroyed on demand. Update runs the parts
 * that change with time: the face, the bubble's countdown and the choice of background.
 */
#include "ingame/views/MemberInfoViewItem.h"

#include <algorithm>
#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "ingame/IngameAssets.h"
#include "ingame/IngameSound.h"
#include "ingame/views/FxCyalume.h"
#include "ingame/views/NameColour.h"
#include "ingame/views/Shutamp.h"
#include "match/Game.h"
#include "match/Player.h"
#include "ui/card/Common_Card.h"
#include "ui/syougou/SyougouUI.h"

namespace mallowfen::daifugo {

namespace {

// An empty reference is skipped, so a panel laid out without some node still works.
void Show(engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* node = n.get()) node->SetActive(on);
}

template <class T>
const T* At(const std::vector<T>& list, int i) {
  // Null stands for an index outside the list, which lets callers leave an image or colour as it
  // is when the list is short.
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

// The node goes off first so that an effect still up from an earlier call is activated afresh
// instead of simply staying on.
void MemberInfoViewItem::Restart(engine::Ref<engine::Node>& fx) {
  if (engine::Node* n = fx.get()) {
    n->SetActive(false);
    n->SetActive(true);
  }
}

// Null for an unbound panel; callers check it before reading anything.
Player* MemberInfoViewItem::player() const {
  return playerIndex >= 0 ? Game::Instance().GetPlayer(playerIndex) : nullptr;
}

void MemberInfoViewItem::Init(Player* p) {
  // A null p unbinds the panel and returns, leaving what is already drawn in place.
  playerIndex = p ? p->index : -1;
  Player* player = p;
  if (!player) return;
  if (engine::Text* t = text_name.get()) {
    t->text = player->playerName;  // a plain label: names never restyle the panel
    t->SetColor(
        NameColour(player->UserType(), color_name_normal, color_name_honnin, color_name_geinin));
  }
  if (engine::Image* face = icon_face.get()) {
    IngameAssets* assets = IngameAssets::Instance();
    face->SetSprite(assets ? assets->GetIconFace(player->iconId) : nullptr);
  }
  if (Common_Card* card = instance_card.get(); card && player->oshiCardId != 0) {
    MasterData* master = MasterData::Instance();
    std::shared_ptr<MstIdolCard> mst =
        master && master->mstIdolCardList
            ? master->mstIdolCardList->FindByCardId(player->oshiCardId)
            : nullptr;
    // Without a master entry the card is still set, from the bare id.
    if (mst)
      card->SetCardData(mst, nullptr, nullptr, nullptr, true);
    else
      card->SetCardData(player->oshiCardId, nullptr, nullptr, nullptr, true);
    UpdateCardSize();
  }
  if (SyougouUI* plate = instance_syogo.get()) {
    plate->SetData(player->syogoId, player->syogoCnt);
    plate->node().SetActive(player->syogoId != 0);
  }
  if (engine::Node* pass = instance_fx_pass.get()) {
    // Taken once here for ShowPass and HidePass; without it HidePass falls back to switching the
    // node off.
    if (auto* a = pass->GetComponent<engine::Animator>()) animator_fx_pass = *a;
  }
  ClearFx();
  // The holder is turned on while the bubble inside it is hidden, so that a later ShowShutamp has
  // to show just the bubble.
  Show(node_shutamp, true);
  HideShutamp();
  UpdateClassIcon();
  // Stands in for the count until UpdateRemainingDeck first writes the deck size.
  if (engine::Text* t = text_remaining.get()) t->text = "--";
  Show(node_cyalume, true);
  for (engine::Ref<FxCyalume>& c : fx_cyalumes)
    if (FxCyalume* stick = c.get()) stick->Init();
}

void MemberInfoViewItem::UpdateRemainingDeck() {
  const Player* player = this->player();
  if (!player) return;
  if (engine::Text* t = text_remaining.get()) t->text = std::to_string(player->deck.size());
}

void MemberInfoViewItem::UpdateClassIcon() {
  const Player* player = this->player();
  if (!player) return;
  const int c = static_cast<int>(player->currentClass);
  // Without a known class there is no badge to show, rather than an empty
  // one.
  if (c < 1 || c > 5) {
    if (engine::Image* img = icon_class.get()) img->node().SetActive(false);
    if (engine::Image* img = icon_fake.get()) img->node().SetActive(false);
    return;
  }
  // Classes 1 to 5 map to entries 0 to 4, so class 3 reads entry 2 of each list below.
  const int a = c - 1;
  if (engine::Image* img = icon_class.get()) {
    const engine::SpritePtr* s = At(sprite_class, a);
    if (s) img->SetSprite(*s);
    // Also hidden when the list is too short or holds an empty sprite for this class.
    img->node().SetActive(s && *s);
  }
  if (engine::Image* img = icon_fake.get()) {
    if (const engine::SpritePtr* s = At(sprite_fake, a)) img->SetSprite(*s);
    img->node().SetActive(player->spoofingType != 0);
  }
  if (engine::Image* img = icon_remaining.get()) {
    if (const engine::SpritePtr* s = At(sprite_remaining, a)) img->SetSprite(*s);
  }
  if (engine::Text* t = text_remaining.get()) {
    if (const engine::Color* col = At(color_remaining, a)) t->SetColor(*col);
  }
}

void MemberInfoViewItem::ShowPass() {
  // An "out" trigger left over from HidePass and not yet used would otherwise send the restarted
  // effect straight out again.
  if (engine::Animator* a = animator_fx_pass.get()) a->ResetTrigger("out");
  Restart(instance_fx_pass);
}

void MemberInfoViewItem::HidePass(bool immidiate) {
  engine::Animator* a = animator_fx_pass.get();
  if (immidiate || !a) {
    Show(instance_fx_pass, false);
    return;
  }
  // The node stays active so the leaving animation can play; ClearFx or an immediate hide switches
  // it off.
  a->SetTrigger("out");
}

void MemberInfoViewItem::ShowJunni(const engine::Template<engine::Node>& badge) {
  // The old badge goes before the checks below, so there is at most one, and an empty template
  // just removes it.
  if (engine::Node* old = instance_fx_junni.get()) old->Destroy();
  instance_fx_junni.reset();
  engine::Node* parent = node_fx_junni.get();
  if (!parent || !badge.build) return;
  engine::Node& copy = engine::Instantiate(badge, *parent);
  copy.SetActive(true);
  instance_fx_junni = copy;
}

void MemberInfoViewItem::ShowSupe3() {
  if (IngameSound* sound = IngameSound::Instance()) sound->PlayFxSpade3();
  Restart(instance_fx_supe3);
}

void MemberInfoViewItem::ShowAgari(int ranking) {
  // Keeps the index within 0 to 3; a player without a place yet gets no effect.
  if (ranking < 1 || ranking > 4) return;
  Restart(instance_fx_agari[static_cast<std::size_t>(ranking - 1)]);
}

void MemberInfoViewItem::ShowShutamp(engine::SpritePtr sprite) {
  if (Shutamp* s = instance_shutamp.get()) s->Show(std::move(sprite));
  // Each new bubble starts the countdown again, so a second one sent after 1.5 is up for its full
  // time and not just the 0.5 left.
  shutampTimer = 2;
}

void MemberInfoViewItem::HideShutamp() {
  if (Shutamp* s = instance_shutamp.get()) s->Hide();
}

void MemberInfoViewItem::ShakeCyalume(const std::vector<int>& cyalumeIdList) {
  // The fan has five rows and the panel five places: ids past the fifth are
  // not shown.
  const int n = std::min(static_cast<int>(cyalumeIdList.size()), 5);
  // Goes over every stick, not just the first n, so those left from a longer list are cleared.
  // Three ids give n = 3: sticks 0 to 2 take their angles from row 2, and the rest are switched
  // off. An empty list gives n = 0, so row n - 1 is never read.
  for (int k = 0; k < static_cast<int>(fx_cyalumes.size()); ++k) {
    FxCyalume* stick = fx_cyalumes[static_cast<std::size_t>(k)].get();
    if (!stick) continue;
    if (k < n) {
      // The angle is put on the stick's parent, leaving the stick's own rotation alone.
      if (engine::Node* place = stick->node().parent())
        place->transform().localRotation =
            engine::Quaternion::Euler(0, 0, static_cast<float>(fx_cyalume_angle_table[n - 1][k]));
      stick->cyalumeId = cyalumeIdList[static_cast<std::size_t>(k)];
      // Shown only for one of the ten glowstick ids (UpdateObjects hides any
      // other id a peer may send).
      stick->UpdateObjects();
      // Asked after UpdateObjects, which decides whether this id is visible at all.
      if (stick->node().activeSelf()) stick->Shake();
    } else {
      stick->cyalumeId = 0;
      stick->SetActive(false);
    }
  }
}

void MemberInfoViewItem::ClearFx() {
  for (engine::Ref<engine::Node>* fx :
       {&instance_fx_hansoku, &instance_fx_miyako, &instance_fx_pass, &instance_fx_8giri,
        &instance_fx_kaidan, &instance_fx_shibari, &instance_fx_gekishiba, &instance_fx_supe3})
    Show(*fx, false);
  for (engine::Ref<engine::Node>& fx : instance_fx_agari)
    Show(fx, false);
  // The badge is a copy made by ShowJunni, so it is destroyed rather than hidden, and the
  // reference is emptied with it.
  if (engine::Node* badge = instance_fx_junni.get()) badge->Destroy();
  instance_fx_junni.reset();
}

void MemberInfoViewItem::OnClickCardSize() {
  // With zoom disabled a click changes neither the flag nor the layout.
  if (!enableCardZoom) return;
  isLargeCardMode = !isLargeCardMode;
  UpdateCardSize();
}

void MemberInfoViewItem::UpdateCardSize() {
  Common_Card* card = instance_card.get();
  engine::Node* target = (isLargeCardMode ? node_card_l : node_card).get();
  if (card && target) {
    // One card is moved between the small and the large holder. Its offset and scale are reset
    // after the move so that it sits at the new holder's origin and takes its size from there.
    card->node().SetParent(target);
    card->node().rect().anchoredPosition = {0, 0};
    card->node().transform().localPosition = {0, 0, 0};
    card->node().transform().localScale = {1, 1, 1};
  }
  // The holders are switched even if there is no card to move, so they keep matching
  // isLargeCardMode.
  Show(node_card_l, isLargeCardMode);
  Show(node_card, !isLargeCardMode);
}

void MemberInfoViewItem::Update() {
  if (engine::Image* face = icon_face.get()) {
    if (const Player* player = this->player(); player && player->iconId != 0) {
      // Asked for again on each update, so a face that was not available in Init appears once
      // GetIconFace returns it. With iconId 0 the sprite set by Init stays.
      if (IngameAssets* assets = IngameAssets::Instance())
        face->SetSprite(assets->GetIconFace(player->iconId));
    }
    face->node().SetActive(face->sprite() != nullptr);
  }
  if (shutampTimer > 0) {
    shutampTimer -= engine::Time::deltaTime();
    // At exactly 0 the bubble goes too: a timer that lands on 0 would
    // otherwise never count again and keep it up for good.
    if (shutampTimer <= 0) {
      // A frame usually overshoots: 0.01 left minus 0.016 gives -0.006, which is put back to 0 so
      // the timer rests until the next bubble.
      shutampTimer = 0;
      HideShutamp();
    }
  }
  if (enableSimpleMode) {
    // Read on every update, so a change of detailProfile swaps the backgrounds without a call to
    // this panel. Exactly one of the two is on.
    const bool detail = Game::Instance().detailProfile;
    Show(bg_normal, detail);
    Show(bg_simple, !detail);
  }
}

}  // namespace mallowfen::daifugo
