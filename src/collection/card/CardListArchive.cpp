/*
 * Fills a scrolling grid with the card records it is given and opens the detail popup for a tapped
 * one. Show keeps its own filtered vector and gives the grid its size; the grid then asks
 * OnVisibleListItem for one cell at a time, which reads that vector by index. The template sets up
 * the labels, the grid and the detail popup's template that those methods rely on.
 */
#include "collection/card/CardListArchive.h"

#include <utility>

#include "collection/card/CardItem.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"
#include "ui/grid/ListItemContent.h"
#include "ui/grid/ScrollGrid.h"
#include "ui/grid/UICustomGridLayoutGroup.h"

// The labels and "nothing" follow count, while the grid follows the filtered list, so the caller
// has to pass a count that fits the list. Both labels show the same number.
void CardListArchive::Show(int count, std::shared_ptr<userIdolCardList> list) {
  if (engine::Node* n = nothing.get()) n->SetActive(count <= 0);
  if (engine::Text* t = cardCount.have.get()) t->text = mallowfen::Format("{0}", count);
  if (engine::Text* t = cardCount.total.get()) t->text = mallowfen::Format("{0}", count);
  // Null records and those with serial 0 get no cell: a list of five with one such record sizes
  // the grid to four. A null list sizes it to zero.
  userIdolCards.clear();
  if (list)
    for (const auto& c : *list)
      if (c && c->cardSerialNo != 0) userIdolCards.push_back(c);
  UICustomGridLayoutGroup* g = grid.get();
  if (!g) return;
  engine::Ref<CardListArchive> self(this);
  // Set before the resize below, so that a cell asked for from then on finds its handler. The Ref
  // turns a call after the popup is gone into a no-op.
  g->SetOnVisibleListItem([self](ListItemContent& item, std::function<void()> done) {
    if (CardListArchive* a = self.get()) a->OnVisibleListItem(item, std::move(done));
  });
  g->ReSizeScrollArea(static_cast<int>(userIdolCards.size()));
}

// Binds one cell to the record at its index. complete is called even when the cell is skipped, so
// the grid is not left waiting for it.
void CardListArchive::OnVisibleListItem(ListItemContent& item, std::function<void()> complete) {
  UICustomGridLayoutGroup* g = grid.get();
  CardItem* cell = item.node().GetComponent<CardItem>();
  // The test for negative values comes before the cast, since -1 as size_t would be a huge number.
  if (g && cell && item.index >= 0 && item.index < g->listItemCount() &&
      static_cast<std::size_t>(item.index) < userIdolCards.size()) {
    const std::shared_ptr<userIdolCard>& card = userIdolCards[static_cast<std::size_t>(item.index)];
    MasterData* master = MasterData::Instance();
    // Stays null for a card without a master record; the cell is bound all the same.
    std::shared_ptr<MstIdolCard> mst = master && master->mstIdolCardList
                                           ? master->mstIdolCardList->FindByCardId(card->cardId)
                                           : nullptr;
    engine::Ref<CardListArchive> self(this);
    cell->SetCardData(mst, card, false, [self](std::shared_ptr<userIdolCard> c) {
      CardListArchive* a = self.get();
      MenuPopup* manager = MenuPopup::Instance();
      if (!a || !manager) return;
      if (CardInformation* info =
              manager->AddChild(nullptr, a->prefabCardInformation, "CardInformation"))
        info->Show(std::move(c), false, nullptr, false);
    });
  }
  if (complete) complete();
}

void CardListArchive::OnClose() {
  // Set on the first tap, so a second one neither plays the sound nor closes again.
  if (closed_) return;
  closed_ = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  Close();
}

engine::Template<CardListArchive> CardListArchiveTemplate() {
  return {
      "CardListArchive", [](engine::Node& root) -> CardListArchive& {
        popupui::Panel(root, {620, 1000});
        auto& self = root.AddComponent<CardListArchive>();
        popupui::Text(root, "title", {.pos = {0, 450}, .size = {560, 56}}, 32, "アーカイブ");
        popupui::Text(root, "captionHave", {.pos = {-160, 390}, .size = {140, 40}}, 24, "所持数");
        self.cardCount.have =
            popupui::Text(root, "have", {.pos = {-60, 390}, .size = {70, 40}}, 26);
        popupui::Text(root, "slash", {.pos = {-15, 390}, .size = {20, 40}}, 26, "/");
        self.cardCount.total =
            popupui::Text(root, "total", {.pos = {30, 390}, .size = {70, 40}}, 26);

        auto list = ui::VerticalScrollGrid(root, "scroll", {.pos = {0, -10}, .size = {580, 720}},
                                           engine::Color::FromRGBA8(0x4A, 0x3A, 0x48));
        engine::Image& view = list.frame;
        UICustomGridLayoutGroup& grid = list.grid;
        grid.SetCellTemplate(CardItemTemplate());
        grid.padding = {.left = 10, .right = 0, .top = 10, .bottom = 10};
        grid.SetCellSize({kCardItemWidth, kCardItemHeight});
        grid.SetCellSpacing({10, 10});
        grid.SetLineCount(4);
        self.grid = grid;
        engine::Text& nothing = popupui::Text(view.node(), "nothing", {.size = {520, 80}}, 26,
                                              "所持しているカードはありません");
        nothing.SetColor(engine::Color::white());
        nothing.node().SetActive(false);
        self.nothing = nothing.node();
        popupui::CaptionButton(root, "btnClose", {.pos = {0, -440}, .size = {240, 72}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        self.prefabCardInformation = CardInformationTemplate();
        return self;
      }};
}
