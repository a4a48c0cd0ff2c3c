/*
 * Edits working copies of the cheering decks and commits them when the editor closes. Open makes
 * the copies and picks the page; choosing a slot and then an item changes the copy of the deck
 * shown. Closing is a chain: changed decks are sent first, then the new marks are cleared if there
 * were any, and only then does Close save and leave. pending_ is set while a request is out and
 * blocks a second close; a failed step leaves the editor open.
 */
#include "collection/cheer/CheerDeckSelect.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/resetNewFlg.h"
#include "collection/cheer/CheerArt.h"
#include "data/GameData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"

namespace {

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace

void CheerDeckSelect::Start() {
  // The decks are set up once; a repeated Start would otherwise replace edited copies with new
  // ones.
  if (opened_) return;
  opened_ = true;
  Open();
}

void CheerDeckSelect::Open() {
  deckNo = -1;
  // Only decks 1..3 exist here: a deck in use outside them (none yet, or
  // one the editor does not know) becomes deck 1, as none does.
  if (int* inUse = DeckInUse()) {
    if (*inUse < 1 || *inUse > deckMaxCnt) *inUse = 1;
    selectDeckIdBuf = *inUse;
  } else {
    selectDeckIdBuf = 1;
  }
  for (int i = 0; i < deckMaxCnt; ++i) {
    NewWorkingDeck(i);
    // deckNo counts from 0 and deck ids from 1: deck 2 in use gives deckNo 1.
    if (selectDeckIdBuf == i + 1) deckNo = i;
  }
  if (deckNo < 0) deckNo = DeckNoOf(selectDeckIdBuf);
  // No slot is selected yet, so a tapped item changes nothing until one is.
  deckItemNo = -1;
  BuildCells();
  UpdateDeck();
}

void CheerDeckSelect::UpdateDeck() {
  if (deckNo < 0 || deckNo >= deckMaxCnt) return;
  // Slots are filled only once master data is there, but the page numbers are always written. A
  // missing working deck shows as empty slots, id 0.
  if (MasterLoaded()) {
    const DeckIds* deck = WorkingDeck(deckNo);
    for (int i = 0; i < slotCnt; ++i)
      FillSlot(i, deck ? (*deck)[static_cast<std::size_t>(i)] : 0);
  }
  if (engine::Text* t = txtDeckNow.get()) t->text = mallowfen::Format("{0}", deckNo + 1);
  if (engine::Text* t = txtDeckMax.get()) t->text = mallowfen::Format("{0}", deckMaxCnt);
}

// The cells' set marks depend on the deck shown, so they are renewed together with the slots.
void CheerDeckSelect::DeckChanged() {
  UpdateDeck();
  MarkCells();
}

void CheerDeckSelect::OnLeft() {
  ButtonSound();
  // Adding 2 modulo 3 is one step back without going negative: 0 gives 2, 2 gives 1. This holds
  // for three decks only; another deckMaxCnt needs deckMaxCnt - 1 here.
  deckNo = (deckNo + 2) % deckMaxCnt;
  DeckChanged();
}

void CheerDeckSelect::OnRight() {
  ButtonSound();
  deckNo = (deckNo + 1) % deckMaxCnt;
  DeckChanged();
}

void CheerDeckSelect::OnDeckItemChange(int n) {
  // Choosing the selected slot again is ignored, without a sound.
  if (n == deckItemNo || n < 0 || n >= slotCnt) return;
  ButtonSound();
  deckItemNo = n;
}

void CheerDeckSelect::ChooseItem(int id) {
  ButtonSound();
  if (deckItemNo < 0 || deckItemNo >= slotCnt) return;
  // Choosing the item the slot already holds takes it out: with 7 in the slot, 7 gives 0 and 9
  // gives 9.
  FillSlot(deckItemNo, SlotId(deckItemNo) == id ? 0 : id);
  // All slots are copied back, not just the selected one, so the working deck is exactly what the
  // slots show. MarkCells comes after this because IsSet reads the working deck.
  if (DeckIds* deck = WorkingDeck(deckNo))
    for (int i = 0; i < slotCnt; ++i)
      (*deck)[static_cast<std::size_t>(i)] = SlotId(i);
  MarkCells();
}

// Looks only at the deck shown. Empty slots hold 0, so an id of 0 is found whenever one is empty.
bool CheerDeckSelect::IsSet(int id) const {
  const DeckIds* deck = WorkingDeck(deckNo);
  if (!deck) return false;
  for (int held : *deck)
    if (held == id) return true;
  return false;
}

bool CheerDeckSelect::IsChangedDeck() const {
  // Merely turning the page counts as a change, since the deck shown is the one committed as in
  // use: opened on deck 2 and left on deck 3, 3 differs from 2.
  if (deckNo + 1 != selectDeckIdBuf) return true;
  for (int id = 1; id <= deckMaxCnt; ++id) {
    const DeckIds* stored = StoredDeck(id);
    const DeckIds* working = WorkingDeck(id - 1);
    // A deck missing on either side counts as changed, so it is sent rather than passed over.
    if (!stored || !working || *stored != *working) return true;
  }
  return false;
}

void CheerDeckSelect::OnClose() {
  if (pending_) return;
  ButtonSound();
  if (!IsChangedDeck()) return SendResetNew();
  if (!Client::Instance()) {
    Debug::LogWarning("CheerDeckSelect: no client to send the decks; the editor stays open");
    return;
  }
  if (SendDecks(deckNo + 1)) {
    pending_ = true;
    Indicator::Show(1.0f);
  } else {
    Debug::LogWarning("CheerDeckSelect: the deck commit was not queued; the editor stays open");
  }
}

void CheerDeckSelect::OnDecksSent(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr message) {
  // Cleared before the result is looked at, so that after an error dialog the player can try to
  // close again.
  pending_ = false;
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
  SendResetNew();
}

void CheerDeckSelect::SendResetNew() {
  // Without new marks there is nothing to ask the server, and the editor closes at once.
  if (!hasNew) return Close();
  Client* client = Client::Instance();
  if (!client) {
    Debug::LogWarning("CheerDeckSelect: no client to clear the new marks; the editor stays open");
    return;
  }
  if (client->ResetNewFlg(NewFlag(), 0, IndicatorReply(this, &CheerDeckSelect::OnResetNewFlg))) {
    pending_ = true;
    Indicator::Show(1.0f);
  } else {
    Debug::LogWarning("CheerDeckSelect: the new-mark reset was not queued; the editor stays open");
  }
}

void CheerDeckSelect::OnResetNewFlg(ClientBase::RESULTTYPE result,
                                    std::shared_ptr<mallowfen::protocol::resetNewFlg> message) {
  pending_ = false;
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
  Close();
}

// Both ways out, with and without a reset request, pass through here, so the game data is saved
// before the popup goes.
void CheerDeckSelect::Close() {
  GameData::Instance().Save();
  AbstractPopup::Close();
}

namespace cheer {

// Builds the parts around the slots and returns the row and the toggle group for them. The
// handlers keep a plain reference to self, so it has to live as long as the buttons.
EditorFrame BuildEditorFrame(engine::Node& root, CheerDeckSelect& self, const char* title) {
  popupui::Panel(root, {620, 1000});
  popupui::Text(root, "title", {.pos = {0, 452}, .size = {560, 56}}, 32, title);
  engine::Node& page = ui::Box(root, "page", {.pos = {0, 392}, .size = {240, 40}});
  popupui::Text(page, "caption", {.pos = {-70, 0}, .size = {110, 40}}, 24, "デッキ");
  self.txtDeckNow = popupui::Text(page, "txtDeckNow", {.pos = {20, 0}, .size = {40, 40}}, 28, "1");
  popupui::Text(page, "slash", {.pos = {50, 0}, .size = {20, 40}}, 28, "/");
  self.txtDeckMax = popupui::Text(page, "txtDeckMax", {.pos = {80, 0}, .size = {40, 40}}, 28, "3");

  engine::Image& band = ui::Image(root, "deckBand", {.pos = {0, 282}, .size = {600, 150}},
                                  BuiltinResources::LoadSprite("ui/cheer/deck_band"),
                                  engine::Color::FromRGBA8(0xF6, 0xE2, 0xEC));
  band.raycastTarget = false;
  ArrowButton(root, "btnLeft", {.pos = {-272, 282}, .size = {48, 96}}, true)
      .onClick.AddListener([&self] { self.OnLeft(); });
  ArrowButton(root, "btnRight", {.pos = {272, 282}, .size = {48, 96}}, false)
      .onClick.AddListener([&self] { self.OnRight(); });
  engine::Node& deck = ui::Box(root, "deck", {.pos = {0, 282}, .size = {480, 100}});
  ui::Row(deck, 8);
  auto& group = deck.AddComponent<engine::ToggleGroup>();
  // Nothing is selected when the editor opens; a second tap on the selected
  // slot keeps it (BindSlot).
  group.allowSwitchOff = true;

  popupui::Text(root, "listCaption", {.pos = {0, 180}, .size = {560, 36}}, 22,
                "スロットを選んでからアイテムをタップしてください");
  ui::ScrollList list =
      ui::VerticalScrollView(root, "scroll", {.pos = {0, -124}, .size = {580, 560}}, "goParent");
  list.frame.SetColor(engine::Color::FromRGBA8(0xF4, 0xE6, 0xD4));
  auto& grid = list.content.AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = {kCellWidth, kCellHeight};
  grid.spacing = {10, 12};
  grid.padding = {12, 12, 12, 12};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // Four columns fit the 580 wide list: 4 * 130 for the cells, 3 * 10 between them and 2 * 12 at
  // the sides make 574.
  grid.constraintCount = 4;
  self.goParent = list.content;

  popupui::CaptionButton(root, "btnClose", {.pos = {0, -448}, .size = {240, 72}}, "閉じる",
                         popupui::kButtonQuiet)
      .onClick.AddListener([&self] { self.OnClose(); });
  return {deck, group};
}

// Makes a slot selectable. SlotFrame must have been called on it before, or there is no "imgFrame"
// for the toggle to show and hide.
void BindSlot(engine::Node& slot, int index, EditorFrame& frame, CheerDeckSelect& self) {
  auto& toggle = slot.AddComponent<engine::Toggle>();
  if (engine::Node* f = slot.Find("imgFrame")) toggle.graphic = f->GetComponent<engine::Image>();
  toggle.SetGroup(&frame.slots);
  engine::ToggleGroup* group = &frame.slots;
  // Turning the toggle back on without notifying keeps this handler from running again for the
  // same tap. The group pointer is used on later taps, so the group must live as long as the slot.
  toggle.onValueChanged.AddListener([&self, &toggle, group, index](bool on) {
    if (on) return self.OnDeckItemChange(index);
    // Tapped again while selected: it stays selected (and nothing happens);
    // turned off because another slot was chosen: let it go.
    if (!group->AnyTogglesOn()) toggle.SetIsOnWithoutNotify(true);
  });
}

}  // namespace cheer
