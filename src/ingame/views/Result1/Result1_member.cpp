/*
 * Fills one player's row on the result screen and carries its friend request from the tap to the
 * reply. Init overwrites the row's state and then fills each part whose reference is set.
 * OnButtonFriend queues the request and swaps the button for its inactive picture; the reply
 * arrives in OnApplyFriend, which on failure swaps it back from the error dialog's callback.
 * friendState_ and isDuringApplyFriend decide whether a tap sends anything.
 */
#include "ingame/views/Result1/Result1_member.h"

#include <memory>
#include <utility>

#include "api/Client.h"
#include "api/protocol/applyFriend.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "ingame/IngameAssets.h"
#include "ingame/views/NameColour.h"
#include "match/Player.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"
#include "ui/card/Common_Card.h"
#include "ui/syougou/SyougouUI.h"

namespace mallowfen::daifugo {

namespace {

void Activate(engine::Node* n, bool b) {
  if (n) n->SetActive(b);
}

// An empty reference gives null, which Activate ignores, so the two can be chained without a check
// at each call.
template <class T>
engine::Node* NodeOf(const engine::Ref<T>& r) {
  T* t = r.get();
  return t ? &t->node() : nullptr;
}

}  // namespace

void Result1_member::Init(engine::SpritePtr classSprite, const Player* p, bool isMyPlayer,
                          int friendState, int iconFlag) {
  player = p;
  userId_ = p ? p->userId : std::string();
  // A row without a player offers no request and shows no marks.
  friendState_ = p ? friendState : 0;
  isDuringApplyFriend = false;
  if (engine::Image* img = icon_class.get()) {
    img->SetSprite(classSprite);
    img->node().SetActive(classSprite != nullptr);
  }
  Activate(NodeOf(icon_hansoku), false);
  if (engine::Text* t = text_name.get()) {
    t->text = p ? p->playerName : std::string();
    t->SetColor(NameColour(p ? p->UserType() : Player::USERTYPE::NORMAL, color_name_normal,
                           color_name_honnin, color_name_geinin));
  }
  if (engine::Image* face = icon_face.get()) {
    IngameAssets* assets = IngameAssets::Instance();
    // Without assets or a player the sprite is null, and the next line then hides the face.
    face->SetSprite(assets && p ? assets->GetIconFace(p->iconId) : nullptr);
    face->node().SetActive(face->sprite() != nullptr);
  }
  if (engine::Image* bg = panel.get())
    bg->SetColor(isMyPlayer ? color_panel_myself : color_panel_normal);
  // The three states differ, so at most one of these nodes is on; a state of 0 turns all three
  // off.
  Activate(NodeOf(btn_friend_on), friendState_ == FRIEND_CAN_APPLY);
  Activate(NodeOf(btn_friend_off), friendState_ == FRIEND_ALREADY);
  Activate(NodeOf(btn_friend_req), friendState_ == FRIEND_REQUESTED);
  if (Common_Card* card = instance_card.get()) {
    MasterData* master = MasterData::Instance();
    // A missing player, master data or card list ends in null just like an unknown card id, and
    // the card is then hidden.
    auto mst = p && master && master->mstIdolCardList
                   ? master->mstIdolCardList->FindByCardId(p->oshiCardId)
                   : nullptr;
    if (mst) card->SetCardData(mst, nullptr, nullptr, nullptr, true);
    // A picture only: the row's card opens nothing.
    card->EnableTap(false);
    card->node().SetActive(mst != nullptr);
  }
  if (SyougouUI* plate = instance_syogo.get()) {
    const int id = p ? p->syogoId : 0;
    // Id 0 stands for no title: the plate is hidden and its data is left as it was.
    if (id != 0) plate->SetData(id, p->syogoCnt);
    plate->node().SetActive(id != 0);
  }
  Activate(NodeOf(icon_hansoku), p && iconFlag == 2);
  Activate(NodeOf(icon_miyakoochi), p && iconFlag == 3);
}

void Result1_member::OnApplyFriend(ClientBase::RESULTTYPE result,
                                   std::shared_ptr<mallowfen::protocol::applyFriend> message) {
  isDuringApplyFriend = false;
  if (result == ClientBase::SUCCESS) return;
  // The dialog may be answered after the row is gone, so the callback holds a Ref and tests it
  // instead of using this.
  const engine::Ref<Result1_member> self(this);
  MenuPopup::ShowAPIErrorDialog(
      result, std::move(message),
      [self](int) {
        if (Result1_member* r = self.get()) r->ShowFriendButton(true);
      },
      false);
}

void Result1_member::ShowFriendButton(bool on) {
  Activate(NodeOf(btn_friend_on), on);
  Activate(NodeOf(btn_friend_off), !on);
}

void Result1_member::OnButtonFriend() {
  if (isDuringApplyFriend) return;
  // Only a row that offers the request sends one.
  if (friendState_ != FRIEND_CAN_APPLY || !player) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  Client* client = Client::Instance();
  const bool queued =
      client && client->ApplyFriend(userId_, IndicatorReply(this, &Result1_member::OnApplyFriend));
  // When the request could not be queued no reply will come, so the flag stays down and the button
  // stays up for another try.
  if (!queued) return;
  isDuringApplyFriend = true;
  Indicator::Show(1);
  ShowFriendButton(false);
}

}  // namespace mallowfen::daifugo
