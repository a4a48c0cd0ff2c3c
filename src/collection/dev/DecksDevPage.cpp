/*
 * Builds two pages for trying the deck editors on the player's own decks. The decks page works as
 * a chain: Open asks the server for the collection info, the reply copies the decks into
 * GameData::changedCardDeck and creates the editor, and Commit sends the copy back. Readout turns
 * the same copy into text on each frame, and OnDestroy drops it. The grand-prix page sends no
 * request of its own; it holds two panels, shows one of them and writes the chosen kind's first id
 * into the player's record.
 */
#include "collection/dev/DecksDevPage.h"

#include <map>
#include <string>

#include "api/Client.h"
#include "api/protocol/getCollectionInfoList.h"
#include "api/protocol/setIdolCardDeck.h"
#include "collection/deck/CardDeckGP.h"
#include "collection/deck/CardDeckUI.h"
#include "data/GameData.h"
#include "data/model/userCollection.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace collection::dev {
namespace {

const engine::Color kInk = engine::Color::FromRGBA8(0x30, 0x20, 0x30);
const engine::Color kButton = engine::Color::FromRGBA8(0xC8, 0x5A, 0x9A);

engine::Text& Ink(engine::Node& parent, const char* name, const ui::Rect& rect, float size,
                  std::string_view text = {}) {
  engine::Text& t = ui::Label(parent, name, rect, size, text);
  t.SetColor(kInk);
  return t;
}

// With deck 2 current and a single deck of id 2, favourite serial 31 and slots 31, empty, 44, the
// text is "deck 2 | 2:31[31 0 44]". An empty slot prints as 0, while a null deck is left out
// altogether.
std::string Readout() {
  const auto& copy = GameData::Instance().changedCardDeck;
  if (!copy || !copy->decks) return "no working copy";
  std::string text = mallowfen::Format("deck {0}", copy->deckId);
  for (const auto& deck : *copy->decks) {
    if (!deck) continue;
    text += mallowfen::Format(" | {0}:{1}[", deck->cardDeckId, deck->oshiCardSerialNo);
    const std::size_t n = deck->userIdolCardList ? deck->userIdolCardList->size() : 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& card = (*deck->userIdolCardList)[i];
      text += mallowfen::Format("{0}{1}", std::string_view(i ? " " : ""),
                                card ? card->cardSerialNo : 0);
    }
    text += "]";
  }
  return text;
}

}  // namespace

void DecksDevPage::Open() {
  Client* client = Client::Instance();
  if (!client) return;
  // The indicator goes up only when the call returns true; the handler is passed wrapped in an
  // IndicatorReply, as in Commit.
  if (client->GetCollectionInfoList(IndicatorReply(this, &DecksDevPage::OnCollectionInfo)))
    Indicator::Show(1.0f);
}

// As the collection tab: the working copy is a deep copy of the player's
// decks, the current deck the one in use.
void DecksDevPage::OnCollectionInfo(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::getCollectionInfoList> message) {
  // On failure nothing is built: the working copy stays as it was and no editor opens.
  if (result != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
    return;
  }
  GameData& data = GameData::Instance();
  auto copy = std::make_shared<GameData::LocalChangedCardDeck>();
  // Without a player's record the copy starts on deck 1. The deck list is created even when there
  // is nothing to copy, so the code below can test it for being empty without a null check.
  copy->deckId = data._userData ? data._userData->cardDeckId : 1;
  copy->decks = std::make_shared<userIdolCardDeckList>();
  if (data._userInfo && data._userInfo->userIdolCardDeckList) {
    for (const auto& deck : *data._userInfo->userIdolCardDeckList) {
      if (!deck) continue;
      // Pushing the player's own pointer instead would let each edit of the working copy change
      // the saved decks at once, before any commit.
      auto c = std::make_shared<userIdolCardDeck>();
      c->Copy(*deck);
      copy->decks->push_back(c);
    }
  }
  // Stored before the editor is set up, since the deck-change callback below finds the copy
  // through GameData and doesn't capture it.
  data.changedCardDeck = copy;
  // Intimacy level by member id, for the editor. If a member appears twice in the reply, the later
  // entry wins; with no list the map is simply empty.
  std::map<int, int> levels;
  if (message && message->userCollectionList)
    for (const auto& member : *message->userCollectionList)
      if (member) levels[member->memberId] = member->intimacyLevel;
  // The working copy stays in place on this early return, so Readout and Commit still work on it
  // without an editor.
  if (copy->decks->empty() || !editorParent) return;
  CardDeckUI& deckUI = engine::Instantiate(CardDeckUITemplate(), *editorParent);
  editor = deckUI;
  // The long-tap callback holds a Ref and checks it on each call, because the editor keeps the
  // callback beyond this method and the page may be gone by then.
  engine::Ref<DecksDevPage> self(this);
  deckUI.Initialize(
      levels,
      [](int deckId) {
        // Looked up afresh on each call, as the copy may have been cleared or replaced since the
        // editor was set up.
        if (auto& working = GameData::Instance().changedCardDeck; working && working->decks)
          working->deckId = deckId;
      },
      [self](std::shared_ptr<userIdolCard> card) {
        if (DecksDevPage* s = self.get(); s && s->txtLongTap && card)
          s->txtLongTap->text = mallowfen::Format("{0}", card->cardId);
      });
}

void DecksDevPage::Commit() {
  const auto& copy = GameData::Instance().changedCardDeck;
  Client* client = Client::Instance();
  // There is nothing to send until OnCollectionInfo has succeeded and stored a copy.
  if (!copy || !client) return;
  if (client->SetIdolCardDeck(copy->deckId, copy->decks,
                              IndicatorReply(this, &DecksDevPage::OnSetDeck)))
    Indicator::Show(1.0f);
}

void DecksDevPage::OnSetDeck(ClientBase::RESULTTYPE result,
                             std::shared_ptr<mallowfen::protocol::setIdolCardDeck> message) {
  if (result != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
    return;
  }
  // The text isn't reset by later edits, so it tells that a save went through, not that the copy
  // is still the same as what was saved.
  if (txtCommit) txtCommit->text = "saved";
}

void DecksDevPage::Update() {
  if (debugDecks) debugDecks->text = Readout();
}

// The working copy lives while the editor is open, as with the tab.
void DecksDevPage::OnDestroy() {
  GameData::Instance().changedCardDeck = nullptr;
}

void BuildDecksPage(engine::Node& page) {
  auto& self = page.AddComponent<DecksDevPage>();
  self.editorParent = ui::Box(
      page, "editor", {.pos = {0, -10}, .size = {620, 640}, .anchor = ui::kTop, .pivot = ui::kTop});
  Ink(page, "longTapCaption", {.pos = {-220, -180}, .size = {160, 40}}, 20, "長押し:");
  self.txtLongTap = Ink(page, "txtLongTap", {.pos = {-80, -180}, .size = {160, 40}}, 22, "-");
  // The listener keeps a plain reference to the component, which holds because button and
  // component belong to the same page.
  ui::CaptionButton(page, "btnCommit", {.pos = {200, -180}, .size = {180, 56}}, "デッキ保存",
                    kButton, {.fontSize = 22})
      .onClick.AddListener([&self] { self.Commit(); });
  self.txtCommit = Ink(page, "txtCommit", {.pos = {200, -230}, .size = {180, 36}}, 20);
  engine::Text& readout =
      Ink(page, "debugDecks", {.pos = {0, 120}, .size = {600, 200}, .anchor = ui::kBottom}, 18);
  self.debugDecks = readout;
  // Comes last, so that the editor's parent and the labels are already set when a reply arrives,
  // however early.
  self.Open();
}

// As the grand-prix event popup: both kinds' panels from the player's saved
// decks, the kind buttons setting the grand-prix deck to 1 or 101 when the
// kind changes, and "btnClose" asking the panel shown whether another deck
// was chosen ("txtChanged").
void BuildGpDeckPage(engine::Node& page) {
  Ink(page, "txtTitle", {.pos = {0, -34}, .size = {600, 44}, .anchor = ui::kTop}, 28,
      "グランプリデッキ");
  const auto& user = GameData::Instance()._userData;
  // An id of 0 or less is replaced in the player's record itself, not just for this page, so the
  // panels find a usable id there.
  if (user && user->gpCardDeckId <= 0) user->gpCardDeckId = 1;
  // Taken once while the page is built; "btnClose" compares with this id however often the kind is
  // switched in between.
  const int opened = user ? user->gpCardDeckId : 1;
  struct Panels {
    engine::Ref<CardDeckGP> normal;
    engine::Ref<CardDeckGP> sec;
  };
  // Shared ownership keeps the two Refs alive for the listeners, which run long after this
  // function has returned.
  auto panels = std::make_shared<Panels>();
  for (bool normal : {true, false}) {
    CardDeckGP& panel = engine::Instantiate(CardDeckGPTemplate(normal), page);
    ui::Rect{.pos = {0, -140}, .size = {620, 520}, .anchor = ui::kTop, .pivot = ui::kTop}.ApplyTo(
        panel.node().rect());
    panel.Initialize("冬のきらめき");
    (normal ? panels->normal : panels->sec) = panel;
  }
  // Ids below 100 belong to the normal panel and the rest to the other: 3 opens the normal one,
  // 101 the SEC one. Only the panel chosen gets SetData here; the other waits for its button.
  const bool startNormal = opened < 100;
  if (CardDeckGP* p = (startNormal ? panels->normal : panels->sec).get()) p->SetData(startNormal);
  for (bool normal : {true, false}) {
    ui::CaptionButton(
        page, normal ? "btnNormal" : "btnSec",
        {.pos = {normal ? -80.0f : 80.0f, -100}, .size = {150, 52}, .anchor = ui::kTop},
        normal ? "通常デッキ" : "SECデッキ", kButton, {.fontSize = 22})
        .onClick.AddListener([panels, normal] {
          CardDeckGP* show = (normal ? panels->normal : panels->sec).get();
          CardDeckGP* hide = (normal ? panels->sec : panels->normal).get();
          // A tap on the kind already shown must not reset the deck: with deck 3 open, "btnNormal"
          // leaves it at 3, while "btnSec" sets 101 and a return to normal then gives 1. The test
          // relies on a hidden panel's node being inactive.
          if (!show || !hide || show->node().activeSelf()) return;
          const auto& u = GameData::Instance()._userData;
          // SetData is told the kind but not the id, so the id has to be in the player's record
          // before the panel is shown.
          if (u) u->gpCardDeckId = normal ? 1 : 101;
          hide->Hide();
          show->SetData(normal);
        });
  }
  engine::Text& changed =
      Ink(page, "txtChanged", {.pos = {100, -720}, .size = {300, 44}, .anchor = ui::kTop}, 22);
  ui::CaptionButton(page, "btnClose", {.pos = {-170, -720}, .size = {160, 52}, .anchor = ui::kTop},
                    "閉じる", kButton, {.fontSize = 22})
      .onClick.AddListener([panels, opened, changedText = engine::Ref<engine::Text>(changed)] {
        // One of the two panels is taken to be showing, so when the normal one isn't active the
        // SEC one is asked.
        CardDeckGP* shown = panels->normal && panels->normal->node().activeSelf()
                                ? panels->normal.get()
                                : panels->sec.get();
        if (!shown) return;
        auto [isChanged, deckId] = shown->IsChanged(opened);
        if (changedText)
          changedText->text =
              isChanged ? mallowfen::Format("changed {0}", deckId) : std::string("unchanged");
      });
}

}  // namespace collection::dev
