/*
 * Runs a card-matching board whose state comes from the server. A tapped card sends its index, and
 * the reply replaces the card list and the turn counts, turns the card and, once a pair is
 * complete, starts a short wait before the result effect. The effect ends in EndResultAnimation,
 * which shows a message and either frees the board for the next pair or leaves it locked.
 * isClicked is true while a card may be turned, and indexs holds the cards to turn back after a
 * miss.
 */
#include "home/pelmanism/PelmanismBase.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/protocol/openPictureMatchCard.h"
#include "data/GameData.h"
#include "data/model/EventRecords.h"
#include "data/model/userData.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "home/notice/EventNoticeInfo.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace {

void Voice(int id) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMemberVoice(id);
}

int CountDisp4(const pictureCardList& list) {
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [](const auto& c) { return c && c->dispType == 4; }));
}

}  // namespace

// A null list becomes an empty one, so the code below can read it without a test; it then fails
// the size check and no board is built.
void PelmanismBase::Keep(PelmanismSize size, int days, int notice, int turns,
                         std::shared_ptr<::pictureCardList> list) {
  remainDayCnt = days;
  noticeId = notice;
  remainOpenCnt = turns;
  // The leading :: names the type, which the member of the same name hides inside the class.
  pictureCardList = list ? std::move(list) : std::make_shared<::pictureCardList>();
  pelmanismSize = size;
  SetPelmanism();
}

void PelmanismBase::SetPelmanism() {
  // The centre holds no card: a side of 5 gives 25 places for 24 cards, a side of 3 gives 9 places
  // for 8.
  const int side = pelmanismSize == PelmanismSize::Large ? 5 : 3;
  pelmanismSizeCount = side * side;
  indexs.clear();
  isClicked = true;
  isSuccess = false;
  // Items of an earlier board are destroyed first, so setting the board again does not pile up a
  // second set.
  for (const auto& item : pelmanismItems)
    if (item) item->node().Destroy();
  pelmanismItems.assign(static_cast<std::size_t>(pelmanismSizeCount), {});
  // A list that does not fill this board has no board: nothing is built and
  // no card can be turned.
  if (static_cast<int>(pictureCardList->size()) != CardCount()) {
    Debug::LogWarning("pelmanism: ", pictureCardList->size(), " cards for a board of ", CardCount(),
                      "; no board is built");
    isClicked = false;
    ChangeUntil();
    return;
  }
  if (remainOpenCnt > 0) Voice(77);
  // The effects are made once and reused when the board is set again.
  if (!goodEffect && prefabGoodEffect.build)
    goodEffect = engine::Instantiate(prefabGoodEffect, node());
  if (!badEffect && prefabBadEffect.build) badEffect = engine::Instantiate(prefabBadEffect, node());
  for (const auto& effect : {goodEffect, badEffect}) {
    if (!effect) continue;
    effect->node().SetActive(false);
    effect->SetAnimationParent(this);
  }
  const float cell = side == 5 ? 104.0f : 160.0f;
  const int center = pelmanismSizeCount / 2;
  // Counts cards while i counts places, and it skips the centre: on the small board place 3 has
  // card 3, place 4 is the centre and place 5 has card 4.
  int k = 0;
  engine::Ref<PelmanismBase> self(this);
  for (int i = 0; i < pelmanismSizeCount; ++i) {
    if (!boardParent || !prefabPelmanismItem.build) break;
    PelmanismItem& item = engine::Instantiate(prefabPelmanismItem, *boardParent);
    item.node().SetName(ui::ItemName(i));
    const int row = i / side, col = i % side;
    // Centres the grid on the parent: with side 3 and cell 160, place 0 lands at (-160, 160) and
    // place 5 at (160, 0), each 152 wide to leave a gap.
    ui::Rect{.pos = {(col - (side - 1) / 2.0f) * cell, ((side - 1) / 2.0f - row) * cell},
             .size = {cell - 8, cell - 8}}
        .ApplyTo(item.node().rect());
    if (i == center) {
      item.SetItem(this, -1, nullptr, nullptr);
    } else {
      std::shared_ptr<pictureCard> card = (*pictureCardList)[static_cast<std::size_t>(k)];
      item.SetItem(this, k, card, [self](int index, std::shared_ptr<pictureCard> anser) {
        if (PelmanismBase* me = self.get()) me->OpenItem(index, std::move(anser));
      });
      // A card that was already waiting for its partner when the board opened is noted too, so a
      // miss turns it back with the second one.
      if (card && card->dispType == 4) indexs.push_back(k);
      ++k;
    }
    pelmanismItems[static_cast<std::size_t>(i)] = item;
  }
  if (auto& centre = pelmanismItems[static_cast<std::size_t>(center)]) centre->SetCenter();
  ChangeUntil();
}

void PelmanismBase::OpenItem(int index, std::shared_ptr<pictureCard> anser) {
  (void)anser;
  if (remainOpenCnt <= 0) return;
  // Locks the board before the request goes out, so no second card can be turned while the reply
  // is on its way.
  isClicked = false;
  Client* client = Client::Instance();
  if (client &&
      client->OpenPictureMatchCard(index, IndicatorReply(this, &PelmanismBase::OnOpen, index)))
    Indicator::Show(1.0f);
}

void PelmanismBase::OnOpen(ClientBase::RESULTTYPE result,
                           std::shared_ptr<mallowfen::protocol::openPictureMatchCard> message,
                           int index) {
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  // A list that does not fill the board counts as none: the board stays locked.
  if (!message->pictureCardList ||
      static_cast<int>(message->pictureCardList->size()) != CardCount()) {
    Debug::LogWarning(
        "pelmanism: a turn's reply without a list for this board; the board stays "
        "locked");
    return;
  }
  pictureCardList = message->pictureCardList;
  remainDayCnt = message->remainDayCnt;
  remainOpenCnt = message->remainOpenCnt;
  if (userData* user = GameData::Instance()._userData.get()) user->remainOpenCnt = remainOpenCnt;
  ChangeUntil();
  // The list was checked above to hold CardCount() cards, so an index within that range can be
  // read from it.
  if (index < 0 || index >= CardCount()) return;
  const std::shared_ptr<pictureCard>& card = (*pictureCardList)[static_cast<std::size_t>(index)];
  for (const auto& item : pelmanismItems) {
    // Searched by index and not by place, because the places after the centre are one ahead of
    // their cards.
    if (!item || item->index != index) continue;
    item->OpenItem(card);
    break;
  }
  Debug::Log(mallowfen::Format(
      "index : {0} anser rewardType : {1} anser rewardId : {2} anser "
      "rewardCnt : {3}",
      index, card ? card->rewardType : 0, card ? card->rewardId : 0, card ? card->rewardCnt : 0));
  // Noted before the result is played, so that a miss finds both cards of the pair here.
  indexs.push_back(index);
  // An odd number of cards with dispType 4 means one is waiting for its partner, so the board is
  // freed for the second turn. An even number, 0 included, means the pair is complete, and the
  // board stays locked during the result.
  if (CountDisp4(*pictureCardList) % 2 == 1)
    isClicked = true;
  else
    PlayResult(message->matchingReward);
}

// A missing reward, or one with rewardType 0 or less, counts as a miss. The result is only stored
// here; Update starts it after half a second, which leaves time to see the second card.
void PelmanismBase::PlayResult(std::shared_ptr<MatchingReward> reward) {
  isSuccess = reward && reward->rewardType > 0;
  pendingReward_ = std::move(reward);
  resultWait_ = 0.5f;
}

void PelmanismBase::Update() {
  // A negative wait means no result is due.
  if (resultWait_ < 0) return;
  resultWait_ -= engine::Time::deltaTime();
  if (resultWait_ > 0) return;
  // Reset before the effect starts, so one result is played once.
  resultWait_ = -1;
  if (isSuccess && goodEffect)
    goodEffect->StartGoodAnimation(pendingReward_);
  else if (!isSuccess && badEffect)
    badEffect->StartBadAnimation();
  else
    EndResultAnimation();
}

void PelmanismBase::EndResultAnimation() {
  Voice(isSuccess ? 78 : 79);
  engine::Ref<PelmanismBase> self(this);
  // After a miss isClicked stays false. The cards in indexs are turned back only when the message
  // is confirmed, so the player can still see them behind it.
  if (!isSuccess) {
    ShowMessage("残念・・・また明日挑戦してね！", [self] {
      PelmanismBase* me = self.get();
      if (!me) return;
      for (const auto& item : me->pelmanismItems)
        if (item &&
            std::find(me->indexs.begin(), me->indexs.end(), item->index) != me->indexs.end())
          item->CloseItem();
    });
    return;
  }
  // The centre was given no card and adds nothing, so a finished small board counts 8 and a large
  // one 24; with 6 of 8 the next pair may be tried.
  int opened = 0;
  for (const auto& item : pelmanismItems)
    if (item && item->anser && item->anser->dispType > 2) ++opened;
  if (opened < pelmanismSizeCount - 1) {
    ShowMessage("絵合わせ成功！\nもう１回挑戦できるよ！", [self] {
      PelmanismBase* me = self.get();
      if (!me) return;
      // Emptied so that a later miss does not turn this matched pair back.
      me->indexs.clear();
      me->isClicked = true;
      me->isSuccess = false;
    });
    return;
  }
  Voice(80);
  // No callback: the board is finished and stays locked.
  ShowMessage("絵合わせコンプリート！\n次回も達成しよう！！", nullptr);
}

void PelmanismBase::ShowMessage(const std::string& msg, PopupOkDelegate onOk) {
  if (!prefabDialogOK.build) return;
  DialogOK& dialog = engine::Instantiate(prefabDialogOK, node());
  if (goDark) goDark->SetActive(true);
  engine::Ref<PelmanismBase> self(this);
  dialog.Show("", msg, [self, onOk = std::move(onOk)] {
    // The dark layer goes before onOk runs, so the callback finds the board already uncovered.
    if (PelmanismBase* me = self.get(); me && me->goDark) me->goDark->SetActive(false);
    if (onOk) onOk();
  });
}

void PelmanismBase::OnPelmanismInfo() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  // The small board's detail goes without its date.
  EventNoticeInfo::Open(noticeId, pelmanismSize == PelmanismSize::Large);
}

void PelmanismBase::OnClose() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  Close();
}

void PelmanismSmall::ShowPelmanism(int days, int notice, int turns,
                                   std::shared_ptr<::pictureCardList> list) {
  Keep(PelmanismSize::Small, days, notice, turns, std::move(list));
}

// Runs when the board is set and after each accepted reply, so the text follows remainOpenCnt.
void PelmanismSmall::ChangeUntil() {
  if (txtUntil)
    txtUntil->text =
        mallowfen::Format("めくれる回数<color=#FBFF8E> あと{0}回</color>", remainOpenCnt);
}

void PelmanismLarge::ShowPelmanism(int days, int notice, int turns,
                                   std::shared_ptr<::pictureCardList> list) {
  Keep(PelmanismSize::Large, days, notice, turns, std::move(list));
}

void PelmanismLarge::ChangeUntil() {
  if (!txtUntil) return;
  // At 0 days or less the text names the closing time of today, 13:59; with 3 it says that 3 days
  // are left. Both forms end with the turns that remain.
  txtUntil->text = remainDayCnt <= 0
                       ? mallowfen::Format(
                             "本日<color=#FBFF8E>１３：５９まで</color>\nめくれる回数 "
                             "<color=#FBFF8E>あと{0}回 </color>",
                             remainOpenCnt)
                       : mallowfen::Format(
                             "終了まで <color=#FBFF8E>残り{0}日</color>\nめくれる回数 "
                             "<color=#FBFF8E>あと{1}回 </color>",
                             remainDayCnt, remainOpenCnt);
}
