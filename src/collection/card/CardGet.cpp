/*
 * Runs the card-get sequence as a small state machine. Show resets the flags and calls Fill, which
 * makes the cells, requests the evolution pictures and sets step_ to Start; Update then advances
 * step_, with wait_ as the pause before the next step. It waits until the cells have filled their
 * bars, then alternates NextEvolution and OpenEvolution until no evolving cell is left, and End
 * swaps the mask for the close button. While an evolution popup is open the machine rests in
 * Evolving, and the popup's callback moves it on.
 */
#include "collection/card/CardGet.h"

#include <exception>
#include <utility>

#include "data/model/userIdolCard.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"

namespace {

void SetActive(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* p = n.get()) p->SetActive(on);
}

// A report may carry evolveCardInfo with cardId 0, which counts as no evolution.
bool Evolves(const cardLevelUpInfo& r) {
  return r.evolveCardInfo && r.evolveCardInfo->cardId != 0;
}

}  // namespace

// If a cell cannot be made, the popup ends at once through onFinish, so the caller is not left
// waiting. isFinisehd is set before that call and keeps OnClose from reporting a second time.
void CardGet::Show(std::shared_ptr<::cardLevelUpInfoList> list, OnFinish finish) {
  cardLevelUpInfoList = std::move(list);
  onFinish = std::move(finish);
  isFinisehd = isSkiped = hasEvolution = false;
  cards.clear();
  try {
    Fill();
  } catch (const std::exception& e) {
    Debug::LogError("CardGet: the card cells could not be made (", e.what(), "): ended");
    isFinisehd = true;
    step_ = Step::Idle;
    if (onFinish) onFinish();
  }
}

void CardGet::Fill() {
  engine::Node* parent = goParent.get();
  if (cardLevelUpInfoList) {
    int n = 0;
    for (const std::shared_ptr<cardLevelUpInfo>& report : *cardLevelUpInfoList) {
      // Skipped reports get no cell, so a cell's place in cards may differ from its report's place
      // in the list. The later steps therefore read cell->info and do not index the list.
      if (!report || !parent || !prefabCardGetItem.build) continue;
      CardGetItem& cell = engine::Instantiate(prefabCardGetItem, *parent);
      cell.node().SetName(ui::ItemName(n++));
      engine::Ref<CardGet> self(this);
      cell.SetCardData(report, [self](std::shared_ptr<userIdolCard> card) {
        if (CardGet* g = self.get()) g->ShowCardInfo(std::move(card));
      });
      cards.emplace_back(cell);
    }
    // Requests the pictures for the evolutions while the bars are still filling: both cards at
    // middle size for the popup and the evolved card at small size for the cell. cached_ then
    // tells OnDestroy to give them back.
    for (const std::shared_ptr<cardLevelUpInfo>& report : *cardLevelUpInfoList) {
      if (!report || !Evolves(*report)) continue;
      hasEvolution = true;
      Common_Card_Base::CacheCardImage(report->cardId, Common_Card_Base::card_middle);
      Common_Card_Base::CacheCardImage(report->evolveCardInfo->cardId,
                                       Common_Card_Base::card_middle);
      Common_Card_Base::CacheCardImage(report->evolveCardInfo->cardId,
                                       Common_Card_Base::card_small);
    }
    cached_ = true;
  }
  SetActive(btn_close, false);
  SetActive(masking, true);
  step_ = Step::Start;
  wait_ = kStartWait;
}

// A destroyed cell does not count as busy, so it cannot hold up the sequence; with no cells the
// answer is false.
bool CardGet::IsCardBusy() const {
  for (const engine::Ref<CardGetItem>& c : cards)
    if (const CardGetItem* cell = c.get(); cell && cell->isBusy) return true;
  return false;
}

void CardGet::Update() {
  // One timer serves the whole sequence: a step sets wait_ along with the next step_, and that
  // next step runs in the same frame in which the time is used up.
  if (wait_ > 0) {
    wait_ -= engine::Time::deltaTime();
    if (wait_ > 0) return;
    wait_ = 0;
  }
  switch (step_) {
    case Step::Idle:
    case Step::Done:
    case Step::Evolving:
      return;
    case Step::Start:
      step_ = Step::Cells;
      return;
    case Step::Cells:
      if (IsCardBusy()) return;
      if (!hasEvolution) return End();
      step_ = Step::NextEvolution;
      i_ = 0;
      wait_ = kEvolutionWait;
      return;
    case Step::NextEvolution:
      return NextEvolution();
    case Step::OpenEvolution: {
      // The cell was chosen 0.2 s earlier and may have gone since, so it is checked again; if it
      // fails, the search goes on from the next one.
      CardGetItem* cell = i_ < cards.size() ? cards[i_].get() : nullptr;
      if (!cell || !cell->info || !Evolves(*cell->info)) {
        ++i_;
        step_ = Step::NextEvolution;
        return;
      }
      // Set before the popup is opened, so that this assignment cannot overwrite the step_ left by
      // a callback that runs early.
      step_ = Step::Evolving;
      waiting_ = true;
      engine::Ref<CardGet> self(this);
      // The callback works from this copy of the index: it turns that cell into the evolved card
      // and continues with the one after it.
      const std::size_t at = i_;
      AbstractPopup* popup = MenuPopup::ShowCardEvolution(
          cell->info->cardId, cell->info->evolveCardInfo->cardId, [self, at] {
            CardGet* g = self.get();
            if (!g) return;
            g->cardEvolution.reset();
            if (at < g->cards.size())
              if (CardGetItem* c = g->cards[at].get()) c->Evolution();
            g->waiting_ = false;
            g->i_ = at + 1;
            g->step_ = Step::NextEvolution;
          });
      // No popup means no callback, so the sequence is moved on here; otherwise it would stay in
      // Evolving and the close button would not appear. The cell keeps its unevolved card.
      if (!popup) {
        Debug::LogWarning("CardGet: the evolution of card ", cell->info->cardId,
                          " could not be shown");
        waiting_ = false;
        ++i_;
        step_ = Step::NextEvolution;
        return;
      }
      cardEvolution = *popup;
      return;
    }
  }
}

// Looks for the next cell to evolve, starting at i_. With three cells of which 0 and 2 evolve, the
// first call stops at 0, the callback sets i_ to 1, the second call passes over 1 and stops at 2,
// and the third starts at 3 and ends the sequence.
void CardGet::NextEvolution() {
  for (; i_ < cards.size(); ++i_) {
    CardGetItem* cell = cards[i_].get();
    if (!cell || !cell->node().activeInHierarchy() || !cell->enabled() || !cell->info ||
        !Evolves(*cell->info))
      continue;
    step_ = Step::OpenEvolution;
    wait_ = kEachEvolutionWait;
    return;
  }
  End();
}

void CardGet::End() {
  step_ = Step::Done;
  SetActive(masking, false);
  SetActive(btn_close, true);
}

// Works once per Show. It sets a flag that each cell uses at its next EXP_UP step; the evolutions
// are still shown one by one.
void CardGet::OnSkip() {
  if (isSkiped) return;
  isSkiped = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  for (const engine::Ref<CardGetItem>& c : cards)
    if (CardGetItem* cell = c.get()) cell->forceSkip = true;
}

void CardGet::OnClose() {
  if (isFinisehd) return;
  isFinisehd = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (onFinish) {
    // Called through a copy, because the callback may destroy the popup, and OnDestroy clears
    // onFinish while the function is still running.
    OnFinish f = onFinish;
    f();
  }
}

void CardGet::ShowCardInfo(std::shared_ptr<userIdolCard> card) {
  if (auto* animator = node().GetComponent<engine::Animator>()) animator->SetEnabled(false);
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager || !card) return;
  if (CardInformation* info = manager->AddChild(nullptr, prefabCardInformation, "CardInformation"))
    info->Show(std::move(card), false, nullptr, false);
}

void CardGet::OnDestroy() {
  onFinish = nullptr;
  // An evolution popup that is still open goes down with this one; its callback would find no
  // CardGet to continue.
  if (engine::Ref<AbstractPopup> evo = cardEvolution; evo) evo->node().Destroy();
  if (!cached_ || !cardLevelUpInfoList) return;
  for (const std::shared_ptr<cardLevelUpInfo>& report : *cardLevelUpInfoList) {
    if (!report) continue;
    Common_Card_Base::UncacheCardImage(report->cardId, Common_Card_Base::card_small);
    if (!Evolves(*report)) continue;
    Common_Card_Base::UncacheCardImage(report->cardId, Common_Card_Base::card_middle);
    Common_Card_Base::UncacheCardImage(report->evolveCardInfo->cardId,
                                       Common_Card_Base::card_middle);
    Common_Card_Base::UncacheCardImage(report->evolveCardInfo->cardId,
                                       Common_Card_Base::card_small);
  }
}

namespace {

// The part both layouts share. The title is placed from the panel's height, 50 below the top edge:
// 620 / 2 - 50 = 260, or 450 in the 1000 high list.
CardGet& Frame(engine::Node& root, engine::Vector2 size) {
  popupui::Panel(root, size);
  auto& self = root.AddComponent<CardGet>();
  popupui::Text(root, "title", {.pos = {0, size.y / 2 - 50}, .size = {size.x - 40, 56}}, 34,
                "カード獲得");
  self.prefabCardGetItem = CardGetItemTemplate();
  self.prefabCardInformation = CardInformationTemplate();
  return self;
}

// The mask over the cells while the sequence runs, then the two buttons.
void Buttons(engine::Node& root, CardGet& self, engine::Vector2 size, const ui::Rect& cells) {
  // Fully transparent and exactly over the cells' rectangle, so it takes their taps without
  // changing the look. Both templates call Buttons after making the cells' parent, which puts the
  // mask on top.
  engine::Image& mask =
      ui::Image(root, "masking", cells, nullptr, engine::Color::FromRGBA8(0, 0, 0, 0));
  self.masking = mask.node();
  // Counted from the bottom edge: -620 / 2 + 70 = -240 in the small layout and -430 in the list.
  const float y = -size.y / 2 + 70;
  popupui::CaptionButton(root, "btnSkip", {.pos = {-130, y}, .size = {220, 72}}, "スキップ",
                         popupui::kButtonQuiet)
      .onClick.AddListener([&self] { self.OnSkip(); });
  engine::Button& close =
      popupui::CaptionButton(root, "btn_close", {.pos = {130, y}, .size = {220, 72}}, "閉じる");
  close.onClick.AddListener([&self] { self.OnClose(); });
  close.node().SetActive(false);
  self.btn_close = close.node();
}

}  // namespace

engine::Template<CardGet> CardGetTemplate() {
  return {"CardGet", [](engine::Node& root) -> CardGet& {
            const engine::Vector2 size{620, 620};
            CardGet& self = Frame(root, size);
            const ui::Rect cells{.pos = {0, 20}, .size = {580, 380}};
            engine::Node& parent = ui::Box(root, "goParent", cells);
            // Three cells of 180 and two gaps of 16 make 572, which fits the width of 580.
            ui::Row(parent, 16);
            self.goParent = parent;
            Buttons(root, self, size, cells);
            return self;
          }};
}

engine::Template<CardGet> CardGetListTemplate() {
  return {"CardGet", [](engine::Node& root) -> CardGet& {
            const engine::Vector2 size{620, 1000};
            CardGet& self = Frame(root, size);
            const ui::Rect cells{.pos = {0, 10}, .size = {580, 780}};
            engine::Image& view = ui::Image(root, "scroll", cells, nullptr,
                                            engine::Color::FromRGBA8(0xF4, 0xE6, 0xD4));
            view.node().AddComponent<engine::Mask>();
            auto& scroll = view.node().AddComponent<engine::ScrollView>();
            scroll.horizontal = false;
            // Anchored between the view's top corners, the content takes the view's width. The
            // fitter below sets its height from the rows, which is what gives the view something
            // to scroll.
            engine::Node& content = ui::Box(view.node(), "goParent",
                                            {.size = {0, 0},
                                             .anchor = ui::kTopLeft,
                                             .pivot = ui::kTopLeft,
                                             .anchorMax = ui::kTopRight});
            scroll.content = &content;
            auto& grid = content.AddComponent<engine::GridLayoutGroup>();
            // The cell size repeats the 180 by 360 of CardGetItemTemplate. Three columns and two
            // gaps of 10 take 560 of the 580 width and leave the rest for padding.
            grid.cellSize = {180, 360};
            grid.spacing = {10, 16};
            grid.padding = {5, 5, 12, 12};
            grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
            grid.constraintCount = 3;
            auto& fit = content.AddComponent<engine::ContentSizeFitter>();
            fit.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
            self.goParent = content;
            Buttons(root, self, size, cells);
            return self;
          }};
}
