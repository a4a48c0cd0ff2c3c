/*
 * Runs the lock-box popup from a lockBoxInfo record. ShowLockBox rebuilds the middle view, the
 * labels and the key rows; a tapped key option reaches Challenge, which sends the request, and
 * OnOpenLockbox takes the reply and plays the clip, whose end calls EndAnimation. isOpening spans
 * that whole path and must be cleared on every way out, or key taps and the exchange stay blocked.
 * Callbacks given to child views hold a Ref to the popup and test it when called.
 */
#include "home/lockbox/LockBox.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/openLockbox.h"
#include "app/MenuPanels.h"
#include "app/TitleScene.h"
#include "data/model/EventRecords.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "home/notice/EventNoticeInfo.h"
#include "platform/UrlOpener.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace {

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

void DestroyChildren(const engine::Ref<engine::Node>& node) {
  if (!node) return;
  for (std::size_t i = node->childCount(); i-- > 0;)
    node->GetChild(i)->Destroy();
}

int KeysHeld(const lockBoxInfo& info, int keyType) {
  if (!info.keyList) return 0;
  std::shared_ptr<lockBoxKey> key = info.keyList->FindById(keyType);
  return key ? key->cnt : 0;
}

}  // namespace

void LockBox::Awake() {
  if (TitleScene* scene = TitleScene::Instance()) home = scene->home;
}

void LockBox::ShowLockBox(std::shared_ptr<::lockBoxInfo> info) {
  DestroyChildren(goElementNode);
  // A null info becomes an empty record, so the lines below can read lockBoxInfo without a check.
  lockBoxInfo = info ? std::move(info) : std::make_shared<::lockBoxInfo>();
  isOpening = false;
  if (txtDetails)
    txtDetails->text = "イベント期間：<color=#FBFF8E>" + lockBoxInfo->openDt + "</color>";
  if (txtboxOpenCnt) txtboxOpenCnt->text = mallowfen::Format("{0}", lockBoxInfo->openBoxCnt);
  if (txtTicketCnt) txtTicketCnt->text = mallowfen::Format("{0}", lockBoxInfo->getHoldEntryTicket);
  element = {};
  if (goElementNode && prefabLockBoxElement.build) {
    LockBoxElement& made = engine::Instantiate(prefabLockBoxElement, *goElementNode);
    engine::Ref<LockBox> self(this);
    made.onGamePlay = [self] {
      if (LockBox* me = self.get()) me->OnGamePlay();
    };
    // No view has the number -1, so ChangeState cannot skip the ShowBox or ShowBoxNothing below as
    // an unchanged state.
    made.state = -1;
    element = made;
  }
  if (lockBoxInfo->lockboxType != 0) {
    SetBoxData(lockBoxInfo->lockboxType, lockBoxInfo->remainOpenSec);
  } else {
    if (txtInfo) txtInfo->text = "ボックスを所持していません。";
    if (element) element->ShowBoxNothing();
  }
  SetKeyDatas();
}

void LockBox::SetBoxData(int boxType, int time) {
  engine::Ref<LockBox> self(this);
  if (element)
    element->ShowBox(boxType, time, [self] {
      LockBox* me = self.get();
      if (!me || !me->lockBoxInfo) return;
      // The record is marked as holding no box before the rebuild; otherwise ShowLockBox would
      // start the same box again with its old remainOpenSec.
      me->lockBoxInfo->lockboxType = 0;
      me->ShowLockBox(me->lockBoxInfo);
    });
  if (txtInfo) txtInfo->text = boxType == 1 ? "ゴールドボックス" : "レインボーボックス";
}

// Rebuilds both key rows from the current record, after an opening as well as on showing. Options
// appear only when the record lists try counts for the box held.
void LockBox::SetKeyDatas() {
  DestroyChildren(keySilver.goParent);
  DestroyChildren(keyGold.goParent);
  if (keySilver.goNothing) keySilver.goNothing->SetActive(false);
  if (keyGold.goNothing) keyGold.goNothing->SetActive(false);
  if (!lockBoxInfo) return;
  const int silver = KeysHeld(*lockBoxInfo, 1);
  const int gold = KeysHeld(*lockBoxInfo, 2);
  std::shared_ptr<tryUseKeyCnt> tries =
      lockBoxInfo->tryUseKeyCntList
          ? lockBoxInfo->tryUseKeyCntList->FindById(lockBoxInfo->lockboxType)
          : nullptr;
  engine::Ref<LockBox> self(this);
  auto challenge = [self](int type, int num) {
    if (LockBox* me = self.get()) me->Challenge(type, num);
  };
  // Makes one option per count. With counts 1, 3 and 5 and 3 keys held, the first two are enabled
  // and the third gets the disabled art.
  auto row = [&](const LockBoxKey& key, const std::shared_ptr<std::vector<int>>& counts, int type,
                 int held) {
    if (!counts || !key.goParent || !prefabLockBoxChallengKey.build) return;
    // Kinds start at 1 and the art lists at 0: silver 1 takes entry 0, gold 2 takes entry 1; an
    // entry beyond the list gives no picture.
    const std::size_t art = static_cast<std::size_t>(type - 1);
    int index = 0;
    for (int num : *counts) {
      LockBoxChallengKey& option = engine::Instantiate(prefabLockBoxChallengKey, *key.goParent);
      option.node().SetName(ui::ItemName(index++));
      bool enough = held >= num;
      const auto& sprites = enough ? enableKeys : disableKeys;
      option.SetKey(type, num, art < sprites.size() ? sprites[art] : nullptr, enough, challenge);
    }
  };
  if (tries) {
    row(keySilver, tries->silverKeyCntList, 1, silver);
    row(keyGold, tries->goldKeyCntList, 2, gold);
  }
  if (lockBoxInfo->canExchangeKey && keyGold.goParent && prefabLockBoxExchangeKey.build) {
    LockBoxExchangeKey& exchange = engine::Instantiate(prefabLockBoxExchangeKey, *keyGold.goParent);
    exchange.SetExchangeKey([self] {
      if (LockBox* me = self.get()) me->OnExchange();
    });
  }
  if (keySilver.txtKeyValue) keySilver.txtKeyValue->text = mallowfen::Format("{0}", silver);
  if (keyGold.txtKeyValue) keyGold.txtKeyValue->text = mallowfen::Format("{0}", gold);
}

void LockBox::Challenge(int type, int num) {
  // One opening at a time: taps during a request or its clip are ignored.
  if (isOpening) return;
  Debug::Log(mallowfen::Format("type : {0} / num : {1}", type == 1 ? "silver" : "gold", num));
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE("se_010_23", 0);
  Client* client = Client::Instance();
  // Noted before the request because the reply may replace lockBoxInfo, and the clip needs the
  // type of the box that was tried.
  const int tried = lockBoxInfo ? lockBoxInfo->lockboxType : 0;
  if (!client ||
      !client->OpenLockBox(type, num, IndicatorReply(this, &LockBox::OnOpenLockbox, tried)))
    return;
  // Set only once the request has gone through to the client; a refused one leaves the keys open
  // to another tap.
  isOpening = true;
  Indicator::Show(1.0f);
}

void LockBox::OnOpenLockbox(ClientBase::RESULTTYPE result,
                            std::shared_ptr<mallowfen::protocol::openLockbox> message, int tried) {
  if (result != ClientBase::SUCCESS || !message) {
    isOpening = false;
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  }
  // The new record is kept at once, but the key rows and the ticket count wait for EndAnimation to
  // redraw them.
  if (message->lockBoxInfo) lockBoxInfo = message->lockBoxInfo;
  if (!goElementNode || !prefabLockBoxAnimation.build) {
    Debug::LogWarning("lockbox: no opening clip; the new state shows at the next rebuild");
    isOpening = false;
    return;
  }
  LockBoxAnimation& animation = engine::Instantiate(prefabLockBoxAnimation, *goElementNode);
  // Hiding the box also halts its countdown, since ElementBox::Tick returns early for an inactive
  // picture; a time-up during the clip would rebuild the view and destroy the clip.
  if (element) element->EnableBox(false);
  // These zeros and the empty text are passed on when the reply carries no reward; of several
  // rewards the first is used.
  int type = 0, id = 0, cnt = 0;
  std::string description;
  if (message->rewardList && !message->rewardList->empty() && message->rewardList->front()) {
    const LockboxReward& reward = *message->rewardList->front();
    type = reward.rewardType;
    id = reward.rewardId;
    cnt = reward.rewardCnt;
    description = reward.discription.value_or("");
  }
  engine::Ref<LockBox> self(this);
  animation.StartAnimation(
      tried, message->isSuccessOpen, type, id, cnt, description,
      [self](bool isOpen, int rewardType, int rewardId, int rewardCnt, const std::string& text) {
        if (LockBox* me = self.get())
          me->EndAnimation(isOpen, rewardType, rewardId, rewardCnt, text);
      });
}

void LockBox::EndAnimation(bool isOpen, int rewardType, int rewardId, int rewardCnt,
                           const std::string& description) {
  isOpening = false;
  if (!isOpen) {
    ShowLockBox(lockBoxInfo);
    // Written after ShowLockBox, which sets txtInfo itself and would overwrite the message.
    if (txtInfo) txtInfo->text = "残念！ボックスは開かなかったよ。またチャレンジしてね！";
    return;
  }
  if (txtInfo) txtInfo->text = "おめでとう！ボックス開錠成功！";
  // A success keeps the present element and switches it to the reward; a rebuild here would
  // replace the reward with the box or no-box view.
  if (element) element->ShowGetItem(rewardType, rewardId, rewardCnt, description);
  if (txtTicketCnt && lockBoxInfo)
    txtTicketCnt->text = mallowfen::Format("{0}", lockBoxInfo->getHoldEntryTicket);
  SetKeyDatas();
}

void LockBox::OnGamePlay() {
  HomePanel* target = home;
  Close();
  if (target) target->OnGameStart();
}

void LockBox::OnExchange() {
  if (isOpening) return;
  Close();
  if (TitleScene* scene = TitleScene::Instance()) scene->ShowExchange(2);
}

void LockBox::OnPresentPage() {
  if (!lockBoxInfo || lockBoxInfo->presentCampainUrl.empty()) return;
  ButtonSound();
  // Only well-formed http and https addresses open, without a shell.
  if (!platform::UrlOpener::Shared().Open(lockBoxInfo->presentCampainUrl))
    Debug::LogWarning("lockbox: the campaign address is not one we open; nothing opened");
}

void LockBox::OnLockBoxInfo() {
  ButtonSound();
  if (lockBoxInfo) EventNoticeInfo::Open(lockBoxInfo->noticeId, true);
}

void LockBox::OnClose() {
  ButtonSound();
  Close();
}
