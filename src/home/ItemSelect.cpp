/*
 * Runs the dialogs in which a player picks bonus tickets and bets hearts before a game. Create
 * builds the ticket rows and leaves the popup hidden; Show then clears the coin and card choices,
 * lets SetEvent prepare the hearts and makes the popup visible. Taps only change ids and counts
 * held in the popup, and Play passes them to onFinish. ItemSelect bets up to a given limit and
 * asks before a heart item is used, while ItemSelectGBT bets as long as hearts or items last and
 * finishes without asking.
 */
#include "home/ItemSelect.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/TitleScene.h"
#include "data/BonusPercentage.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstCardExpUpTicket.h"
#include "data/master/MstCoinUpTicket.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

namespace {

// The pointer is borrowed from GameData and is null without user data, so callers check it.
userData* User() {
  return GameData::Instance()._userData.get();
}

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

void CancelSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCancelSE();
}

// Accepts an unset reference, so optional parts need no check at the call. The popups have a Show
// method of their own, which is why they call this one as ::Show.
void Show(const engine::Ref<engine::Node>& n, bool b) {
  if (n) n->SetActive(b);
}

// The player's class code in the chosen mode.
int ClassCode() {
  const userData* user = User();
  // 0 means that no class is known; ItemSelectBase::Show replaces it with 3.
  if (!user) return 0;
  return GameData::Instance().isMultiPlay ? user->multiFugoType : user->singleFugoType;
}

}  // namespace

// --- ItemSelectItem

void ItemSelectItem::SetData(int /*type*/, const std::string& /*itemName*/, int ticketId, int num,
                             OnClickItem onClick) {
  onClickItem = std::move(onClick);
  id = ticketId;
  isOn = false;
  for (auto& b : bonus)
    ::Show(b, false);
  // The two icons below are opposites: with num 0 the inactive one shows, and OnClick reads that
  // icon to refuse the tap.
  if (txtNum) txtNum->text = mallowfen::Format("{0}", num);
  ::Show(imgIconActive, num > 0);
  ::Show(imgIconInactive, num <= 0);
  ::Show(object_selected, isOn);
}

void ItemSelectItem::SetIsOn(bool on) {
  isOn = on;
  ::Show(object_selected, on);
}

// At most one bonus mark shows, the one at index count; a count outside the list hides them all.
void ItemSelectItem::UpdateBonus(int count) {
  for (std::size_t i = 0; i < bonus.size(); ++i)
    ::Show(bonus[i], static_cast<int>(i) == count);
}

void ItemSelectItem::OnClick() {
  // The visible inactive icon is the item's "none held" state; no separate flag is kept.
  if (imgIconInactive && imgIconInactive->activeSelf()) return;
  if (onClickItem) onClickItem(*this);
}

// --- ItemSelectBase

void ItemSelectBase::Narisumasi::SetData(int num, bool disabled) {
  if (txtNum) txtNum->text = mallowfen::Format("{0}", num);
  // A ticket can be used only if one is held and the player's class does not rule it out.
  // OnSelectNarisumasi reads the result back from iconInactive.
  const bool active = !disabled && num > 0;
  ::Show(iconActive, active);
  ::Show(iconInactive, !active);
  ::Show(selected, isOn);
  for (auto& b : bonus)
    ::Show(b, false);
}

void ItemSelectBase::Narisumasi::SetOn(bool on) {
  isOn = on;
  ::Show(selected, on);
}

engine::SpritePtr ItemSelectBase::ClassPicture(int code) const {
  // Must come first: with an empty list the upper bound below would be -1, under the lower bound,
  // which std::clamp does not allow.
  if (spClasses.empty()) return nullptr;
  // Class codes start at 1 and pictures at 0, so code 5 takes index 4. Codes below 1 take the
  // first picture, and codes past the end take the last.
  const int k = std::clamp(code - 1, 0, static_cast<int>(spClasses.size()) - 1);
  return spClasses[static_cast<std::size_t>(k)];
}

// The game mode must be set before this runs, since ClassCode reads it to decide which class
// tickets are disabled.
void ItemSelectBase::Create() {
  MasterData* master = MasterData::Instance();
  const auto& info = GameData::Instance()._userInfo;
  // The item callbacks hold this reference and test it on each tap, so a tap after the popup is
  // gone does nothing.
  engine::Ref<ItemSelectBase> self(this);
  int index = 0;
  if (master && master->mstCoinUpTicketList && nodeCoinUpTicketItems &&
      prefabItemSelectItem.build) {
    for (const auto& t : *master->mstCoinUpTicketList) {
      // Empty entries are skipped before index moves on, so they leave no gap in the row.
      if (!t) continue;
      // A ticket the player does not own still gets an item, with count 0 and so inactive.
      int count = 0;
      if (info && info->userCoinUpTicketList)
        if (auto held = info->userCoinUpTicketList->FindById(t->coinUpTicketId))
          count = held->ticketCnt;
      auto& item = engine::Instantiate(prefabItemSelectItem, *nodeCoinUpTicketItems);
      item.node().SetName(ui::ItemName(index));
      // Items stand 120 units apart from -180 on: index 0 at -180, 1 at -60, 3 at 180.
      item.node().rect().anchoredPosition = {-180.0f + 120.0f * index, 0};
      ++index;
      item.SetData(4, t->coinUpTicketName, t->coinUpTicketId, count, [self](ItemSelectItem& it) {
        if (ItemSelectBase* popup = self.get()) popup->OnSelectCoinTicket(it);
      });
      coinUpTicketItems.emplace_back(item);
    }
  }
  // Starts again from 0, so the second row has the same positions as the first.
  index = 0;
  if (master && master->mstCardExpUpTicketList && nodeCardExpUpTicketItems &&
      prefabItemSelectItem.build) {
    for (const auto& t : *master->mstCardExpUpTicketList) {
      if (!t) continue;
      int count = 0;
      if (info && info->userCardExpUpTicketList)
        if (auto held = info->userCardExpUpTicketList->FindById(t->cardExpUpTicketId))
          count = held->ticketCnt;
      auto& item = engine::Instantiate(prefabItemSelectItem, *nodeCardExpUpTicketItems);
      item.node().SetName(ui::ItemName(index));
      item.node().rect().anchoredPosition = {-180.0f + 120.0f * index, 0};
      ++index;
      item.SetData(3, t->cardExpUpTicketName, t->cardExpUpTicketId, count,
                   [self](ItemSelectItem& it) {
                     if (ItemSelectBase* popup = self.get()) popup->OnSelectCardTicket(it);
                   });
      cardExpUpTicketItems.emplace_back(item);
    }
  }
  InitEvent();
  const int c = ClassCode();
  const userData* user = User();
  // The daifugo ticket is disabled at class 5 and the fugo ticket at 4 or 5. A player at class 4
  // can therefore still use a daifugo ticket.
  narisumasiDaifugo.SetData(user ? user->daifugoTicket : 0, c == 5);
  narisumasiFugo.SetData(user ? user->fugoTicket : 0, c == 4 || c == 5);
  node().SetActive(false);
}

void ItemSelectBase::Show(int heartBetCnt, OnFinish finish) {
  onFinish = std::move(finish);
  coinUpTicketId = 0;
  expUpTicketId = 0;
  // The bet starts at one heart, which ItemSelect::SetEvent takes from the shown stock at once.
  useHeartCnt = 1;
  const int c = ClassCode();
  classType = c <= 0 ? 3 : c;
  const bool online = GameData::Instance().isMultiPlay;
  // Index 1 is the online picture and 0 the other, so both must be present.
  if (imgGamePlay && spGamePlays.size() >= 2) imgGamePlay->SetSprite(spGamePlays[online ? 1 : 0]);
  if (imgClass) imgClass->SetSprite(ClassPicture(classType));
  // Runs before the node is activated, so the popup appears with its counts already filled in.
  SetEvent(heartBetCnt);
  node().SetActive(true);
}

// Sets every mark from the chosen ids, so at most one ticket id per row is marked. Id 0 stands for
// no choice and must not be a real ticket's id.
void ItemSelectBase::MarkTickets() {
  for (auto& item : coinUpTicketItems)
    if (item) item->SetIsOn(item->id == coinUpTicketId);
  for (auto& item : cardExpUpTicketItems)
    if (item) item->SetIsOn(item->id == expUpTicketId);
}

void ItemSelectBase::OnSelectCoinTicket(ItemSelectItem& item) {
  ButtonSound();
  // A second tap takes the choice back: with 7 chosen, tapping 7 gives 0, while tapping 8 gives 8.
  coinUpTicketId = coinUpTicketId == item.id ? 0 : item.id;
  MarkTickets();
}

void ItemSelectBase::OnSelectCardTicket(ItemSelectItem& item) {
  ButtonSound();
  expUpTicketId = expUpTicketId == item.id ? 0 : item.id;
  MarkTickets();
}

void ItemSelectBase::OnSelectNarisumasi(bool isDaifugo) {
  Narisumasi& toggle = isDaifugo ? narisumasiDaifugo : narisumasiFugo;
  Narisumasi& other = isDaifugo ? narisumasiFugo : narisumasiDaifugo;
  // A ticket that is not held or is disabled shows this icon, and the tap is dropped without a
  // sound.
  if (toggle.iconInactive && toggle.iconInactive->activeSelf()) return;
  if (toggle.isOn) {
    narisumashiTicketId = 0;
    // Switching the ticket off brings back the player's own class picture.
    if (imgClass) imgClass->SetSprite(ClassPicture(classType));
  } else {
    // Ticket id 2 goes with class picture 5 and id 1 with class picture 4.
    narisumashiTicketId = isDaifugo ? 2 : 1;
    if (imgClass) imgClass->SetSprite(ClassPicture(isDaifugo ? 5 : 4));
  }
  // Flipped after the branch above, which needs the old state. The other toggle is then switched
  // off, so the two are never on together.
  toggle.SetOn(!toggle.isOn);
  other.SetOn(false);
  ButtonSound();
}

void ItemSelectBase::OnPlay() {
  ButtonSound();
  // Done before Play, so the total is computed before onFinish can start the game.
  BonusPercentage::CalculationTotalPctg();
  Play();
}

void ItemSelectBase::OnCancel() {
  CancelSound();
  // Copied first, because Close may take the popup and its onFinish member with it.
  OnFinish finish = onFinish;
  Close();
  if (finish) finish(false, 0, 0, 0, 0, false);
}

// Leaves for the exchange screen without calling onFinish here. No member is used after CloseAll,
// which may close this popup too.
void ItemSelectBase::OnExchange() {
  ButtonSound();
  if (MenuPopup* manager = MenuPopup::Instance()) manager->CloseAll();
  if (TitleScene* scene = TitleScene::Instance()) scene->ShowExchange(2);
}

// --- ItemSelect

void ItemSelect::InitEvent() {
  for (BetHeart& row : betHearts) {
    ::Show(row.goParent, false);
    for (auto& h : row.goHeart)
      ::Show(h, false);
  }
}

// Takes one heart from the shown stock and breaks a heart item into five when none is left. With 0
// hearts and 2 items the count goes to -1 and then 4, one item remains, and the total drops from
// 10 to 9. heartData must be set.
void ItemSelect::TakeHeart() {
  HeartData& d = *heartData;
  d.heartCnt -= 1;
  if (d.heartCnt < 0 && d.itemCnt > 0) {
    d.heartCnt += 5;
    d.itemCnt -= 1;
    d.useHeartItem = true;
  }
  d.totalHeartCnt -= 1;
}

void ItemSelect::ShowCounts() {
  if (!heartData) return;
  if (txtHeartCnt) txtHeartCnt->text = mallowfen::Format("{0}", heartData->heartCnt);
  if (txtHeartItemCnt) txtHeartItemCnt->text = mallowfen::Format("{0}", heartData->itemCnt);
}

void ItemSelect::ShowBetHeart(int k) {
  // The row has as many hearts as its picture; a bet beyond them (a
  // server limit above the row) shows no further heart.
  if (!betHeart || k < 0 || k >= static_cast<int>(betHeart->goHeart.size())) return;
  ::Show(betHeart->goHeart[static_cast<std::size_t>(k)], true);
}

void ItemSelect::SetEvent(int heartBetCnt) {
  betHeart = nullptr;
  // A limit of 3 uses the second row of hearts if there is one; other limits use the first.
  if (heartBetCnt == 3 && betHearts.size() > 1) {
    betHeart = &betHearts[1];
  } else if (!betHearts.empty()) {
    betHeart = &betHearts[0];
  }
  if (betHeart) ::Show(betHeart->goParent, true);
  ::Show(goBetBonus, false);
  const userData* user = User();
  // A new record for each opening, so useHeartItem from an earlier one does not carry over. The
  // player's real data is not changed by betting.
  heartData = std::make_shared<HeartData>();
  heartData->heartCnt = user ? user->heart : 0;
  heartData->itemCnt = user ? user->heartItemCnt : 0;
  // An item is worth five hearts: 3 hearts and 2 items make 13.
  heartData->totalHeartCnt = heartData->heartCnt + 5 * heartData->itemCnt;
  heartData->maxCnt = heartBetCnt;
  // Pays for the first heart of the bet, matching useHeartCnt 1, before the counts are shown.
  TakeHeart();
  ShowBetHeart(0);
  ShowCounts();
}

void ItemSelect::OnHeartBet() {
  // The bet stops at the server's limit or when neither hearts nor items are left.
  if (!heartData || heartData->totalHeartCnt < 1 || useHeartCnt >= heartData->maxCnt) return;
  ButtonSound();
  // The old count is the index of the next heart: raising the bet from 1 to 2 lights index 1.
  const int k = useHeartCnt;
  useHeartCnt = k + 1;
  TakeHeart();
  ShowBetHeart(k);
  if (useHeartCnt >= 2) {
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayMemberVoice(useHeartCnt == 2 ? 87 : 88);
    // Bonus marks begin with the second heart: a bet of 2 shows mark 0 and a bet of 3 shows mark
    // 1.
    for (auto& item : coinUpTicketItems)
      if (item) item->UpdateBonus(useHeartCnt - 2);
    for (auto& item : cardExpUpTicketItems)
      if (item) item->UpdateBonus(useHeartCnt - 2);
  }
  ShowCounts();
}

void ItemSelect::Play() {
  OnFinish finish = onFinish;
  // Copied into locals so that go does not touch this popup, which may be gone by the time the
  // confirmation is answered.
  const int coin = coinUpTicketId, exp = expUpTicketId, hearts = useHeartCnt,
            ticket = narisumashiTicketId;
  auto go = [finish, coin, exp, hearts, ticket] {
    if (finish) finish(true, coin, exp, hearts, ticket, false);
  };
  // A bet paid from plain hearts finishes at once; only a broken heart item needs the player's
  // consent.
  if (!heartData || !heartData->useHeartItem) return go();
  MenuPopup* manager = MenuPopup::Instance();
  ItemSelectConfirm* confirm = manager && prefabItemSelectConfirm.build
                                   ? manager->AddChild(nullptr, prefabItemSelectConfirm)
                                   : nullptr;
  // If the question cannot be shown, the game does not start and no item is spent unasked.
  if (!confirm) return;
  const userData* user = User();
  // The stored user count is still the one before use, since TakeHeart changed only the copy in
  // heartData.
  confirm->Show(user ? user->heartItemCnt : 0, [go](bool use) {
    if (use) go();
  });
}

void ItemSelect::OnItemSelectInfo() {
  ButtonSound();
  MenuPopup* manager = MenuPopup::Instance();
  if (manager && prefabItemSelectInfo.build) manager->AddChild(nullptr, prefabItemSelectInfo);
}

void ItemSelectInfo::OnClose() {
  ButtonSound();
  Close();
}

void GBTInfo::OnClose() {
  ButtonSound();
  Close();
}

// --- ItemSelectGBT

void ItemSelectGBT::InitEvent() {
  ::Show(rozazaZizEvev.goParent, false);
  // The animators keep their state while disabled, as OnBet switches panels and effects off and
  // on.
  if (gbtRed.animFrame) gbtRed.animFrame->SetKeepStateOnDisable(true);
  if (gbtGold.animFx) gbtGold.animFx->SetKeepStateOnDisable(true);
}

// The visible gold panel itself marks a bet of ten or more; no separate flag exists.
bool ItemSelectGBT::GoldShown() const {
  return gbtGold.goPanel && gbtGold.goPanel->activeSelf();
}

void ItemSelectGBT::ShowHearts() {
  // Up to five hearts as icons, the hearts beyond five as a number.
  for (std::size_t i = 0; i < rozazaZizEvev.imgHearts.size(); ++i)
    if (auto& img = rozazaZizEvev.imgHearts[i])
      img->node().SetActive(static_cast<int>(i) < heart.count);
  // With a count of 7 the number reads 2; with 5 or fewer it reads 0.
  if (rozazaZizEvev.txtHeartCount)
    rozazaZizEvev.txtHeartCount->text =
        mallowfen::Format("{0}", heart.count >= 6 ? heart.count - 5 : 0);
  if (rozazaZizEvev.txtHeartItemCount)
    rozazaZizEvev.txtHeartItemCount->text = mallowfen::Format("{0}", heart.itemCount);
}

void ItemSelectGBT::SetBetInteractable() {
  if (rozazaZizEvev.btnBet)
    rozazaZizEvev.btnBet->SetInteractable(heart.count > 0 || heart.itemCount > 0);
}

namespace {

// Writes the same value to the number and to its effect copy, so that the two do not drift apart.
void SetCount(const engine::Ref<ImageNumber>& a, const engine::Ref<ImageNumber>& b, int value) {
  if (a) a->SetValue(value);
  if (b) b->SetValue(value);
}

}  // namespace

void ItemSelectGBT::SetEvent(int /*heartBetCnt*/) {
  if (imgGamePlay) imgGamePlay->SetSprite(spGbtGamePlay);
  ::Show(rozazaZizEvev.goParent, true);
  const userData* user = User();
  heart = {};
  heart.upCount = 1;
  // The first heart is already taken here. With 0 hearts the count starts at -1; the next bet
  // makes d -2, and a heart item brings it to 3, so both hearts are paid.
  heart.count = (user ? user->heart : 0) - 1;
  heart.itemCount = user ? user->heartItemCnt : 0;
  ShowHearts();
  betCount = 1;
  SetCount(gbtRed.imgCount, gbtRed.imgCountFx, betCount * heart.upCount);
  SetBetInteractable();
}

void ItemSelectGBT::OnBet() {
  const int d = heart.count - heart.upCount;
  if (d >= 0) {
    heart.count = d;
  } else {
    // Returns before anything has changed, so a refused bet leaves the counts and the panel as
    // they were.
    if (heart.itemCount <= 0) return;
    // One item adds five hearts: with 0 left, d is -1 and the new count is 4.
    heart.count = d + 5;
    heart.itemCount -= 1;
  }
  ShowHearts();
  betCount += 1;
  AudioManager* audio = AudioManager::Instance();
  // From the tenth bet on the gold panel replaces the red one, with its own numbers and sound.
  if (betCount >= 10) {
    ::Show(gbtRed.goPanel, false);
    SetCount(gbtGold.imgCount, gbtGold.imgCountFx, betCount * heart.upCount);
    ::Show(gbtGold.goPanel, true);
    if (audio) audio->PlaySE("se_010_35_02", 0);
  } else {
    ::Show(gbtRed.goFx, false);
    SetCount(gbtRed.imgCount, gbtRed.imgCountFx, betCount * heart.upCount);
    if (gbtRed.animFrame) gbtRed.animFrame->SetInteger("betCount", betCount);
    // Shown again, so that its effect starts over.
    ::Show(gbtRed.goFx, true);
    if (audio) audio->PlaySE("se_010_35_01", 0);
  }
  // Checked after each bet, so the button locks as soon as hearts and items have run out.
  SetBetInteractable();
}

void ItemSelectGBT::Play() {
  // The particles are hidden before onFinish runs; ShowParticle brings them back while the gold
  // panel is shown.
  if (GoldShown()) ::Show(gbtGold.goParticle, false);
  if (onFinish)
    onFinish(true, coinUpTicketId, expUpTicketId, betCount * heart.upCount, narisumashiTicketId,
             true);
}

void ItemSelectGBT::ShowParticle() {
  if (GoldShown()) ::Show(gbtGold.goParticle, true);
}

void ItemSelectGBT::OnGBTInfo() {
  ButtonSound();
  MenuPopup* manager = MenuPopup::Instance();
  if (manager && prefabGBTInfo.build) manager->AddChild(nullptr, prefabGBTInfo);
}

// --- ItemSelectConfirm

void ItemSelectConfirm::Show(int itemCnt, OnUse use) {
  onUse = std::move(use);
  if (txtBefore) txtBefore->text = mallowfen::Format("{0}", itemCnt);
  // Shows the stock after one item is used: 3 before, 2 after.
  if (txtAfter) txtAfter->text = mallowfen::Format("{0}", itemCnt - 1);
}

void ItemSelectConfirm::OnUserHeartItem() {
  ButtonSound();
  // Called through a copy, so that replacing or clearing the member during the call cannot destroy
  // the function while it runs.
  OnUse use = onUse;
  if (use) use(true);
  Close();
}

void ItemSelectConfirm::OnCancel() {
  CancelSound();
  OnUse use = onUse;
  // ItemSelect's callback does nothing on false, so the selection popup stays open with its
  // choices.
  if (use) use(false);
  Close();
}
