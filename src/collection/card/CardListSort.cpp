/*
 * Offers one button per sort key and hands back a sorted copy of the list, or nothing when the key
 * stays the same. ShowSort stores the request and builds the buttons; a tap reaches Sort and the
 * close button OnClose, and both end in Answer, which calls the callback once and then destroys
 * the popup.
 */
#include "collection/card/CardListSort.h"

#include <algorithm>
#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace {

constexpr engine::Color kInUse = engine::Color::FromRGBA8(255, 254, 213, 255);

// The value a card is sorted by; type is the index into sortConditions, so the cases must keep
// that array's order. A card without a master record counts as 0 for season and rarity and so
// comes after those with positive values.
int Key(int type, const userIdolCard& c) {
  switch (type) {
    case 0:
    case 2: {
      MasterData* master = MasterData::Instance();
      std::shared_ptr<MstIdolCard> m = master && master->mstIdolCardList
                                           ? master->mstIdolCardList->FindByCardId(c.cardId)
                                           : nullptr;
      if (!m) return 0;
      return type == 0 ? m->seasonId : m->rarityType;
    }
    case 1:
      return c.suicidePctgNum;
    case 3:
      return c.level;
    default:
      return 0;
  }
}

}  // namespace

void CardListSort::SortCards(int type, ::userIdolCardList& cards) {
  if (type < 0 || type > 3) return;
  std::stable_sort(
      cards.begin(), cards.end(),
      [type](const std::shared_ptr<userIdolCard>& a, const std::shared_ptr<userIdolCard>& b) {
        // Two missing records compare false both ways and so count as equal, as stable_sort's
        // strict ordering requires.
        if (!a || !b) return a && !b;  // records missing go last
        const int ka = Key(type, *a);
        const int kb = Key(type, *b);
        if (ka != kb) return ka > kb;
        return a->cardId > b->cardId;
      });
}

// Meant for one call per popup: the buttons are added to goParent and earlier ones are not
// removed.
void CardListSort::ShowSort(std::string current, std::shared_ptr<::userIdolCardList> list,
                            OnSort sort) {
  condition = std::move(current);
  userIdolCardList = std::move(list);
  onSort = std::move(sort);
  answered_ = false;
  engine::Node* parent = goParent.get();
  if (parent && prefabCardListSortItem.build) {
    for (int i = 0; i < static_cast<int>(sortConditions.size()); ++i) {
      CardListSortItem& item = engine::Instantiate(prefabCardListSortItem, *parent);
      item.node().SetName(ui::ItemName(i));
      // The buttons go down in steps of 100 from the top: y is 150, 50, -50 and -150 for the four
      // keys.
      item.node().rect().anchoredPosition = {0, 150.0f - 100.0f * static_cast<float>(i)};
      const std::string name = sortConditions[static_cast<std::size_t>(i)];
      engine::Ref<CardListSort> self(this);
      item.SetItemData(name, name == condition ? kInUse : engine::Color::white(), i, [self](int t) {
        if (CardListSort* s = self.get()) s->Sort(t);
      });
    }
  }
  node().SetActive(true);
}

void CardListSort::Sort(int type) {
  const std::string name = type >= 0 && type < static_cast<int>(sortConditions.size())
                               ? sortConditions[static_cast<std::size_t>(type)]
                               : "";
  if (name == condition) return Answer("", nullptr);
  // The copy shares the records but has its own order, so the caller's list is left as it was.
  auto copy = std::make_shared<::userIdolCardList>();
  if (userIdolCardList) copy->assign(userIdolCardList->begin(), userIdolCardList->end());
  SortCards(type, *copy);
  Answer(name, copy);
}

void CardListSort::OnClose() {
  if (answered_) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  Answer("", nullptr);
}

// answered_ and the moved-out callback make sure that only the first answer counts, whichever
// button it came from.
void CardListSort::Answer(const std::string& name, std::shared_ptr<::userIdolCardList> cards) {
  if (answered_) return;
  answered_ = true;
  OnSort f = std::move(onSort);
  onSort = nullptr;
  if (f) f(name, std::move(cards));
  Close();
}

void CardListSort::Close() {
  node().Destroy();
}

engine::Template<CardListSort> CardListSortTemplate() {
  return {"CardListSort", [](engine::Node& root) -> CardListSort& {
            popupui::Panel(root, {480, 620});
            auto& self = root.AddComponent<CardListSort>();
            popupui::Text(root, "title", {.pos = {0, 255}, .size = {440, 50}}, 30, "並び替え");
            self.goParent = ui::Box(root, "goParent", {.pos = {0, 20}, .size = {440, 400}});
            self.prefabCardListSortItem = CardListSortItemTemplate();
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -250}, .size = {220, 72}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
