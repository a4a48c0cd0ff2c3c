/*
 * Lists the cards of one member and keeps the grid in step with the filter, the sort order, the
 * deck and the home card. Show stores the full list and a sortable copy, SelectCard picks from
 * that copy the cards to display, and the grid then asks OnVisibleListItem to fill each cell by
 * index. Tapping an owned card opens its information popup, whose answer changes the deck being
 * edited in GameData and refreshes the marks. Closing first asks the server to clear the new marks
 * if there are any, then runs the finish callback. Callbacks that can arrive late hold a Ref and
 * do nothing once the list is gone.
 */
#include "collection/card/CardList.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/protocol/resetNewFlg.h"
#include "app/TitleScene.h"
#include "collection/card/CardItem.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"
#include "ui/grid/ListItemContent.h"
#include "ui/grid/ScrollGrid.h"
#include "ui/grid/UICustomGridLayoutGroup.h"

namespace {

void SetActive(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* p = n.get()) p->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, std::string text) {
  if (engine::Text* p = t.get()) p->text = std::move(text);
}

std::shared_ptr<MstIdolCard> FindCard(int cardId) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIdolCardList) return nullptr;
  return master->mstIdolCardList->FindByCardId(cardId);
}

// Returns 0 when there is no user data or no card is fixed to the home screen.
int HomeCardId() {
  const auto& data = GameData::Instance()._userData;
  return data && data->oshiIdolCardHome ? data->oshiIdolCardHome->cardId : 0;
}

void ButtonSE() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace

// Clears the old contents before anything else, so an opening without a member leaves an empty
// list and not the previous one. The callback and list are stored before that check, so OnClose
// still works in that case. A null list is replaced by an empty one, which lets the code below
// iterate without checking.
void CardList::Show(std::shared_ptr<MstIdolMember> member, int userCnt, int mstCnt,
                    std::shared_ptr<::userIdolCardList> list, std::shared_ptr<Intimacy> intimacy,
                    OnFinish finish) {
  SetActive(nothing, false);
  SetText(cardCount.have, "");
  SetText(cardCount.total, "");
  SetActive(cardListMemberInfo.node, false);
  cardListMemberInfo.voice.reset();
  cardListMemberInfo.assetBundleName.clear();
  selecIdolCards.clear();
  mstIdolCards.clear();

  mstIdolMember = std::move(member);
  userIdolCardList = list ? std::move(list) : std::make_shared<::userIdolCardList>();
  onFinish = std::move(finish);
  if (!mstIdolMember) {
    Debug::LogWarning("CardList: opened without a member");
    return;
  }

  engine::Ref<CardList> self(this);
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->LoadMemberVoiceOnce(
        mstIdolMember->memberId, CardListMemberInfo::voiceId, MemberVoiceSet::outGame,
        [self](AudioManager::Clip clip, const std::string& bundle) {
          CardList* l = self.get();
          if (!l) return;
          // A bundle recorded by an earlier answer is released before its name is overwritten,
          // because OnDestroy can only release the one name stored here.
          if (!l->cardListMemberInfo.assetBundleName.empty())
            if (AudioManager* a = AudioManager::Instance())
              a->UnloadMemberVoiceOnce(l->cardListMemberInfo.assetBundleName);
          l->cardListMemberInfo.voice = std::move(clip);
          l->cardListMemberInfo.assetBundleName = bundle;
        },
        this);
  }
  if (engine::Node* at = cardListMemberInfo.node.get();
      at && cardListMemberInfo.prefabCommon_MemberInfo.build) {
    Common_MemberInfo& panel = engine::Instantiate(cardListMemberInfo.prefabCommon_MemberInfo, *at);
    const bool graduated = mstIdolMember->isGraduate;
    // The play callback reads the clip at the moment it is called, because loading may still be
    // running when the panel is built. Until the clip has arrived it does nothing, and for a
    // graduated member it stays silent.
    panel.SetMemberInfoData(
        mstIdolMember, std::move(intimacy),
        [self, graduated] {
          CardList* l = self.get();
          if (!l || graduated || !l->cardListMemberInfo.voice) return;
          if (AudioManager* a = AudioManager::Instance())
            a->PlayVoice(l->cardListMemberInfo.voice, false, 1, 0);
        },
        [self] {
          if (CardList* l = self.get()) l->StopVoice();
        },
        nullptr);
    at->SetActive(true);
  }

  // Both counts come from the caller and are not derived from the list, so they do not change with
  // the filter.
  SetText(cardCount.have, mallowfen::Format("{0}", userCnt));
  SetText(cardCount.total, mallowfen::Format("{0}", mstCnt));
  hasNew = std::any_of(userIdolCardList->begin(), userIdolCardList->end(),
                       [](const auto& c) { return c && c->isNew; });
  // Sorting works on a copy, which leaves the order of the caller's list alone. The card objects
  // themselves are shared between the two lists.
  userIdolCards = std::make_shared<::userIdolCardList>();
  userIdolCards->assign(userIdolCardList->begin(), userIdolCardList->end());
  if (MasterData* master = MasterData::Instance(); master && master->mstIdolCardList) {
    // Narrowing the master data to this member once keeps the search in OnVisibleListItem short.
    // Null records are dropped here, so that search can use the entries unchecked.
    for (const auto& m : *master->mstIdolCardList)
      if (m && m->memberId == mstIdolMember->memberId) mstIdolCards.push_back(m);
  }
  if (engine::Toggle* t = tglFilter.get()) {
    t->onValueChanged.AddListener([self](bool on) {
      if (CardList* l = self.get()) l->OnFilter(on);
    });
    // The list opens with only owned cards showing. Setting the toggle silently avoids the button
    // sound and a selection run before the cards are sorted; SelectCard at the end reads the
    // toggle instead.
    t->SetIsOnWithoutNotify(true);
  }
  // The caption and the sort both use condition 0, so the label matches the order on screen from
  // the start.
  SetText(txtSortCategory, CardListSort::sortConditions[0]);
  CardListSort::SortCards(0, *userIdolCards);
  if (UICustomGridLayoutGroup* g = grid.get()) {
    // The callback has to be in place before SelectCard, which resizes the grid and so leads to
    // cells being filled.
    g->SetOnVisibleListItem([self](ListItemContent& item, std::function<void()> done) {
      if (CardList* l = self.get()) l->OnVisibleListItem(item, std::move(done));
    });
  }
  SelectCard();
}

// Rebuilds the displayed list from userIdolCards and keeps its order. A cardSerialNo of 0 stands
// for a card not owned: with the filter on such entries are left out, with it off they stay in as
// season backs. Null entries are dropped in both cases, so cell indexes always lead to a card.
void CardList::SelectCard() {
  selecIdolCards.clear();
  const bool owned = tglFilter && tglFilter->isOn();
  for (const auto& c : *userIdolCards) {
    if (!c) continue;
    if (!owned || c->cardSerialNo != 0) selecIdolCards.push_back(c);
  }
  if (owned) SetActive(nothing, selecIdolCards.empty());
  ReSize();
}

void CardList::ReSize() {
  if (UICustomGridLayoutGroup* g = grid.get())
    g->ReSizeScrollArea(static_cast<int>(selecIdolCards.size()));
  // Returns to the top, since the old scroll position says nothing about a list with other
  // contents or another order.
  if (engine::ScrollView* s = scroll.get()) s->SetNormalizedPosition({0, 1});
}

void CardList::OnFilter(bool isOn) {
  ButtonSE();
  // Set without notifying, because a notification would call this method again.
  if (engine::Toggle* t = tglFilter.get()) t->SetIsOnWithoutNotify(isOn);
  SelectCard();
}

// Fills one cell for the grid. The index is checked against both the grid's count and the current
// selection, as the two could differ while the list is changing. The completion callback runs on
// every path, including the early return, so the grid is not left waiting.
void CardList::OnVisibleListItem(ListItemContent& item, std::function<void()> complete) {
  UICustomGridLayoutGroup* g = grid.get();
  CardItem* cell = item.node().GetComponent<CardItem>();
  if (!g || item.index < 0 || item.index >= g->listItemCount() || !cell ||
      static_cast<std::size_t>(item.index) >= selecIdolCards.size()) {
    if (complete) complete();
    return;
  }
  const std::shared_ptr<userIdolCard>& card = selecIdolCards[static_cast<std::size_t>(item.index)];
  std::shared_ptr<MstIdolCard> mst;
  for (const auto& m : mstIdolCards)
    if (m->cardId == card->cardId) {
      mst = m;
      break;
    }
  if (card->cardSerialNo == 0) {
    // A card not owned gets no click callback, so only owned cards open the information popup.
    cell->SetCardData(mst, nullptr, false, nullptr);
  } else {
    engine::Ref<CardList> self(this);
    cell->SetCardData(mst, card, IsSetDeck(card->cardSerialNo),
                      [self](std::shared_ptr<userIdolCard> c) {
                        if (CardList* l = self.get()) l->OnSelectCardItem(std::move(c));
                      });
    // The lock mark has to be set after SetCardData, which hides it while clearing the cell. It
    // compares cardId and not the serial number, so each copy of the home card carries the mark.
    cell->ActiveLockIcon(card->cardId == HomeCardId());
  }
  if (complete) complete();
}

// Searches all the decks being edited, not just the one on screen, so a card in any deck gets the
// mark. Serial number 0 is refused first because empty slots carry it too and would match.
bool CardList::IsSetDeck(int64_t serialNo) const {
  if (serialNo == 0) return false;
  const auto& changed = GameData::Instance().changedCardDeck;
  if (!changed || !changed->decks) return false;
  for (const auto& deck : *changed->decks) {
    if (!deck || !deck->userIdolCardList) continue;
    for (const auto& c : *deck->userIdolCardList)
      if (c && c->cardSerialNo == serialNo) return true;
  }
  return false;
}

void CardList::OnSelectCardItem(std::shared_ptr<userIdolCard> card) {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager || !card) return;
  CardInformation* info = manager->AddChild(nullptr, prefabCardInformation, "CardInformation");
  if (!info) return;
  engine::Ref<CardList> self(this);
  // The card is captured along with the list, because the answer brings only an id and
  // OnDeckChanged needs to know which card it concerns.
  info->Show(
      card, true,
      [self, card](int64_t id) {
        if (CardList* l = self.get()) l->OnDeckChanged(card, id);
      },
      true);
}

// Applies the popup's answer to the deck selected in GameData: -1 changes nothing, 0 takes the
// card out, and any other value puts it in. Only the local deck data is changed here. The marks
// are refreshed even if no deck was found.
void CardList::OnDeckChanged(const std::shared_ptr<userIdolCard>& card, int64_t id) {
  if (id == -1) return;
  const auto& changed = GameData::Instance().changedCardDeck;
  std::shared_ptr<userIdolCardDeck> deck =
      changed && changed->decks ? changed->decks->FindById(changed->deckId) : nullptr;
  if (deck) {
    if (id != 0) {
      SetDeck(card, *deck);
    } else if (deck->userIdolCardList) {
      for (auto& slot : *deck->userIdolCardList) {
        if (slot && slot->cardSerialNo == card->cardSerialNo) {
          // The slot gets a blank card and is not erased, since SetDeck refuses a deck with fewer
          // than five slots and relies on their positions.
          slot = std::make_shared<userIdolCard>();
          break;
        }
      }
    }
  }
  RefreshMarks();
}

// Updates the marks of the cells the grid is showing without refilling them, so pictures are not
// loaded again and the scroll position stays. Other cells get current marks when OnVisibleListItem
// fills them. Cells for cards not owned hold no card and are skipped.
void CardList::RefreshMarks() {
  UICustomGridLayoutGroup* g = grid.get();
  if (!g) return;
  const int home = HomeCardId();
  for (const auto& [index, ref] : g->showObjectDic()) {
    ListItemContent* item = ref.get();
    CardItem* cell = item ? item->node().GetComponent<CardItem>() : nullptr;
    if (!cell) continue;
    std::shared_ptr<userIdolCard> card = cell->userIdolCard();
    if (!card) continue;
    cell->ActiveSetIcon(IsSetDeck(card->cardSerialNo));
    cell->ActiveLockIcon(card->cardId == home);
  }
}

bool CardList::SetDeck(const std::shared_ptr<userIdolCard>& card, userIdolCardDeck& deck) {
  std::shared_ptr<MstIdolCard> mst = card ? FindCard(card->cardId) : nullptr;
  // Everything that could put the slot index out of range is refused before the deck is touched:
  // rarity types 1 to 10 map to slots 0 to 4 below, which is why five slots are required.
  if (!mst || mst->rarityType < 1 || mst->rarityType > 10 || !deck.userIdolCardList ||
      deck.userIdolCardList->size() < 5) {
    Debug::LogWarning("CardList: card ", card ? card->cardId : 0, " cannot go into deck ",
                      deck.cardDeckId);
    return false;
  }
  auto& slots = *deck.userIdolCardList;
  std::size_t slot = 0;
  if (deck.deckType == 1) {
    // In this deck type each slot takes a pair of rarity types. Types 1 and 2 give slot 0, types 3
    // and 4 give slot 1, and type 10 gives 11 / 2 - 1 = 4 by integer division.
    slot = static_cast<std::size_t>((mst->rarityType + 1) / 2 - 1);
  } else {
    // Other deck types take the first empty slot. If none is empty, slot stays 0 and the first
    // card is replaced.
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!slots[i] || slots[i]->cardSerialNo == 0) {
        slot = i;
        break;
      }
    }
  }
  const int64_t held = slots[slot] ? slots[slot]->cardSerialNo : 0;
  // If the replaced card was the deck's oshi card, the new one takes over that role, and the
  // deck's member follows it. The check also holds when both numbers are 0, so the first card put
  // into a deck without an oshi card becomes it. It must run before the slot is overwritten.
  if (held == deck.oshiCardSerialNo) {
    deck.oshiCardSerialNo = card->cardSerialNo;
    deck.memberId = mst->memberId;
  }
  // The deck gets an object of its own, so replacing or editing the slot does not act on the
  // object the list displays.
  auto copy = std::make_shared<userIdolCard>();
  copy->Copy(*card);
  slots[slot] = copy;
  return true;
}

void CardList::OnShowSort() {
  ButtonSE();
  if (!prefabCardListSort.build) return;
  CardListSort& sort = engine::Instantiate(prefabCardListSort, node());
  SetActive(dark, true);
  const std::string current = txtSortCategory ? txtSortCategory->text : std::string();
  engine::Ref<CardList> self(this);
  // The popup receives the full list from Show, not the current selection, so conditions chosen
  // one after another do not add up.
  sort.ShowSort(current, userIdolCardList,
                [self](const std::string& condition, std::shared_ptr<::userIdolCardList> cards) {
                  CardList* l = self.get();
                  if (!l) return;
                  SetActive(l->dark, false);
                  // The dark cover is removed before this check, so it also goes away when the
                  // popup answers with an empty condition, which leaves the list as it was.
                  if (condition.empty()) return;
                  SetText(l->txtSortCategory, condition);
                  if (cards) {
                    l->userIdolCards = std::move(cards);
                    l->SelectCard();
                  }
                });
}

void CardList::StopVoice() {
  if (AudioManager* audio = AudioManager::Instance(); audio && cardListMemberInfo.voice)
    audio->StopVoice(cardListMemberInfo.voice);
}

// Closes once: closing_ stops further presses while the server's answer is pending. With new cards
// the list stays open until OnResetNewFlg finishes it; otherwise it closes at once. The voice
// stops right away in both cases.
void CardList::OnClose() {
  if (closing_) return;
  ButtonSE();
  StopVoice();
  closing_ = true;
  if (!hasNew) return Finish(true);
  Client* client = Client::Instance();
  if (client && mstIdolMember &&
      client->ResetNewFlg(mallowfen::protocol::resetNewFlg::flg_card, mstIdolMember->memberId,
                          IndicatorReply(this, &CardList::OnResetNewFlg))) {
    Indicator::Show(1.0f);
    return;
  }
  // Nothing could be sent: the marks stay for the next visit, the list closes.
  Debug::LogWarning("CardList: the new marks could not be cleared on the server");
  Finish(true);
}

// A failed request shows the error dialog and closes the list without running the finish callback,
// unlike a request that could not be sent at all, where OnClose still runs it.
void CardList::OnResetNewFlg(ClientBase::RESULTTYPE result,
                             std::shared_ptr<mallowfen::protocol::resetNewFlg> message) {
  if (result != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
    return Finish(false);
  }
  Finish(true);
}

void CardList::Finish(bool callOnFinish) {
  // The callback is moved out before Close because OnDestroy clears the field. It runs last, from
  // the local copy, so it no longer depends on this object.
  OnFinish f = std::move(onFinish);
  onFinish = nullptr;
  Close();
  if (callOnFinish && f) f();
}

// Also covers a list destroyed without OnClose. Playback stops before the bundle holding the clip
// is released, and the cleared name prevents a second release.
void CardList::OnDestroy() {
  StopVoice();
  if (!cardListMemberInfo.assetBundleName.empty()) {
    if (AudioManager* audio = AudioManager::Instance())
      audio->UnloadMemberVoiceOnce(cardListMemberInfo.assetBundleName);
    cardListMemberInfo.assetBundleName.clear();
  }
  if (TitleScene* scene = TitleScene::Instance()) scene->UpdateFooterClick(false);
  onFinish = nullptr;
}

engine::Template<CardList> CardListTemplate() {
  return {
      "CardList", [](engine::Node& root) -> CardList& {
        popupui::Panel(root, {620, 1100});
        auto& self = root.AddComponent<CardList>();
        // The member panel (600 x 360) at three quarters.
        engine::Node& member = ui::Box(root, "memberInfo", {.pos = {0, 395}, .size = {600, 360}});
        member.transform().localScale = {0.8f, 0.8f, 1};
        self.cardListMemberInfo.node = member;
        self.cardListMemberInfo.prefabCommon_MemberInfo = Common_MemberInfoTemplate();

        popupui::Text(root, "captionHave", {.pos = {-220, 225}, .size = {140, 40}}, 24, "所持数");
        self.cardCount.have =
            popupui::Text(root, "have", {.pos = {-120, 225}, .size = {70, 40}}, 26);
        popupui::Text(root, "slash", {.pos = {-75, 225}, .size = {20, 40}}, 26, "/");
        self.cardCount.total =
            popupui::Text(root, "total", {.pos = {-30, 225}, .size = {70, 40}}, 26);

        engine::Button& sort = popupui::CaptionButton(
            root, "btnSort", {.pos = {180, 225}, .size = {200, 56}}, "", popupui::kButtonQuiet);
        sort.onClick.AddListener([&self] { self.OnShowSort(); });
        // Relies on CaptionButton naming its label "Text"; the result is dereferenced without a
        // check. The button is created with an empty caption because the label shows the current
        // sort condition.
        self.txtSortCategory = *sort.node().Find("Text")->GetComponent<engine::Text>();

        engine::Image& filter =
            ui::Image(root, "tglFilter", {.pos = {-150, 170}, .size = {260, 48}}, nullptr,
                      engine::Color::FromRGBA8(0xF0, 0xE0, 0xCC));
        auto& toggle = filter.node().AddComponent<engine::Toggle>();
        engine::Image& check =
            ui::Image(filter.node(), "check", {.pos = {-105, 0}, .size = {32, 32}}, nullptr,
                      popupui::kButton);
        toggle.graphic = &check;
        popupui::Text(filter.node(), "caption", {.pos = {24, 0}, .size = {200, 40}}, 22,
                      "所持のみ表示");
        self.tglFilter = toggle;

        auto list = ui::VerticalScrollGrid(root, "scroll", {.pos = {0, -180}, .size = {580, 640}},
                                           engine::Color::FromRGBA8(0x4A, 0x3A, 0x48));
        engine::Image& view = list.frame;
        engine::ScrollView& scroll = list.scroll;
        UICustomGridLayoutGroup& grid = list.grid;
        grid.SetCellTemplate(CardItemTemplate());
        grid.padding = {.left = 10, .right = 0, .top = 10, .bottom = 10};
        grid.SetCellSize({kCardItemWidth, kCardItemHeight});
        grid.SetCellSpacing({10, 10});
        // Four columns fit the 580 wide view: 4 x 132 for the cells, 3 x 10 between them and 10 on
        // the left make 568.
        grid.SetLineCount(4);
        self.grid = grid;
        self.scroll = scroll;
        engine::Text& nothing = popupui::Text(view.node(), "nothing", {.size = {520, 80}}, 26,
                                              "所持しているカードはありません");
        nothing.SetColor(engine::Color::white());
        nothing.node().SetActive(false);
        self.nothing = nothing.node();

        popupui::CaptionButton(root, "btnClose", {.pos = {0, -500}, .size = {240, 72}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        // Added after the other children so that it covers them. The sort popup is instantiated
        // later under the same root and therefore appears above it.
        engine::Image& dark = ui::Image(root, "dark", {.size = {1600, 2400}}, nullptr,
                                        engine::Color::FromRGBA8(0, 0, 0, 0x90));
        dark.node().SetActive(false);
        self.dark = dark.node();
        self.prefabCardInformation = CardInformationTemplate();
        self.prefabCardListSort = CardListSortTemplate();
        return self;
      }};
}
