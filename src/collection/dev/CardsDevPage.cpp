/*
 * Builds two development pages for trying out the card popups. The first has a button per member
 * and one for the archive; a tap sends a request, and the reply decides which popup opens and with
 * what counts. It also has a switch for the deck working copy, which lives in GameData and is
 * therefore shared with the rest of the program. The second page needs no server: it makes up
 * card-get reports from fixed numbers and opens the popup on them.
 */
#include "collection/dev/CardsDevPage.h"

#include <memory>
#include <utility>
#include <vector>

#include "api/Client.h"
#include "api/protocol/getIdolCardList.h"
#include "collection/card/CardGet.h"
#include "collection/card/CardList.h"
#include "collection/card/CardListArchive.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace collection::dev {
namespace {

const engine::Color kInk = engine::Color::FromRGBA8(0x30, 0x20, 0x30);
const engine::Color kButton = engine::Color::FromRGBA8(0xC8, 0x5A, 0x9A);
const engine::Color kOff = engine::Color::FromRGBA8(0x90, 0x88, 0x98);

void ButtonSE() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// The deck working copy as the collection tab makes it: copies of the
// player's decks, the current deck edited.
void MakeWorkingCopy(bool on) {
  GameData& data = GameData::Instance();
  // Switching off and having no decks to copy end the same way, with no working copy at all.
  if (!on || !data._userInfo || !data._userInfo->userIdolCardDeckList) {
    data.changedCardDeck.reset();
    return;
  }
  auto copy = std::make_shared<GameData::LocalChangedCardDeck>();
  // Without user data, deck 1 counts as the current one.
  copy->deckId = data._userData ? data._userData->cardDeckId : 1;
  copy->decks = std::make_shared<userIdolCardDeckList>();
  for (const auto& d : *data._userInfo->userIdolCardDeckList) {
    if (!d) continue;
    auto c = std::make_shared<userIdolCardDeck>();
    c->Copy(*d);
    copy->decks->push_back(c);
  }
  // Stored only once it is complete. Any earlier working copy is dropped here, along with the
  // edits in it.
  data.changedCardDeck = copy;
}

// Sends getIdolCardList and opens the list (or the archive) with the reply.
class CardsPage : public engine::Component {
 public:
  engine::Ref<engine::Text> txtCopy;

  // Member id 0 asks for the archive. The id travels with the reply handler, so OnList knows which
  // popup the answer is for.
  void Open(int memberId) {
    ButtonSE();
    Client* client = Client::Instance();
    if (!client) return;
    if (client->GetIdolCardList(memberId, IndicatorReply(this, &CardsPage::OnList, memberId)))
      Indicator::Show(1.0f);
  }
  void ToggleCopy() {
    ButtonSE();
    // Whether a copy exists is the only on/off state. Switching on can fail for lack of decks, so
    // ShowCopy reads GameData again instead of trusting this value.
    const bool on = !GameData::Instance().changedCardDeck;
    MakeWorkingCopy(on);
    ShowCopy();
  }
  void ShowCopy() {
    if (engine::Text* t = txtCopy.get())
      t->text = GameData::Instance().changedCardDeck ? "作業コピー：あり" : "作業コピー：なし";
  }

 private:
  void OnList(ClientBase::RESULTTYPE r, std::shared_ptr<mallowfen::protocol::getIdolCardList> m,
              int memberId) {
    if (r != ClientBase::SUCCESS) return MenuPopup::ShowAPIErrorDialog(r, m, nullptr, false);
    MenuPopup* manager = MenuPopup::Instance();
    if (!manager) return;
    // The list may hold cards the player does not have, marked by serial 0. Entries with serials 5
    // and 0 plus a null one give total 3 and owned 1.
    int owned = 0;
    int total = 0;
    if (m->userIdolCardList)
      for (const auto& c : *m->userIdolCardList) {
        ++total;
        if (c && c->cardSerialNo != 0) ++owned;
      }
    if (memberId == 0) {
      if (auto* a = manager->AddChild(nullptr, CardListArchiveTemplate()))
        a->Show(owned, m->userIdolCardList);
      return;
    }
    // The member stays null if the master table is not loaded or has no such id, and the list is
    // opened all the same.
    MasterData* master = MasterData::Instance();
    auto member = master && master->mstIdolMemberList
                      ? master->mstIdolMemberList->FindById(memberId)
                      : nullptr;
    if (auto* list = manager->AddChild(nullptr, CardListTemplate()))
      list->Show(member, owned, total, m->userIdolCardList, m->intimacy, nullptr);
  }
};

// Four columns of 140 with three gaps of 10 take 590 of the 600 width. Rows repeat every 74, so a
// height of 400 has room for five rows and 160 for two.
engine::Node& Grid(engine::Node& page, const char* name, float y, float height) {
  engine::Node& grid = ui::Box(
      page, name, {.pos = {0, y}, .size = {600, height}, .anchor = ui::kTop, .pivot = ui::kTop});
  auto& g = grid.AddComponent<engine::GridLayoutGroup>();
  g.cellSize = {140, 64};
  g.spacing = {10, 10};
  g.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  g.constraintCount = 4;
  return grid;
}

// --- card-get reports made up from the master table

using Step = std::vector<int>;  // level, exp, maxExp, rate in hundredths

// Each step must have all four numbers, as they are read without a length check. The rate is
// stored twice, as given and divided by 100: 215 also becomes 2.15. With evolvedId left at 0 the
// report has no evolved card.
std::shared_ptr<cardLevelUpInfo> Report(int cardId, std::vector<Step> steps, bool isNew,
                                        int evolvedId = 0) {
  auto r = std::make_shared<cardLevelUpInfo>();
  r->cardId = cardId;
  r->isNew = isNew;
  r->cardLevelUpList =
      std::make_shared<std::vector<std::shared_ptr<cardLevelUpInfo::CardLevelUp>>>();
  for (const Step& s : steps) {
    auto l = std::make_shared<cardLevelUpInfo::CardLevelUp>();
    l->level = s[0];
    l->exp = s[1];
    l->maxExp = s[2];
    l->suicidePctgNum = s[3];
    l->suicidePctg = static_cast<float>(s[3]) / 100.0f;
    r->cardLevelUpList->push_back(l);
  }
  if (evolvedId) {
    auto e = std::make_shared<cardLevelUpInfo::EvolveCardInfo>();
    e->cardId = evolvedId;
    e->level = 1;
    e->maxExp = 50;
    e->suicidePctgNum = 1250;
    e->suicidePctg = 12.5f;
    e->isNew = true;
    r->evolveCardInfo = e;
  }
  return r;
}

void OpenCardGet(std::vector<std::shared_ptr<cardLevelUpInfo>> reports) {
  ButtonSE();
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  auto list = std::make_shared<cardLevelUpInfoList>();
  for (auto& r : reports)
    list->push_back(r);
  // Up to three reports use the single-card layout and more than three use the list. Both open
  // under the same node name.
  CardGet* popup = manager->AddChild(
      nullptr, list->size() <= 3 ? CardGetTemplate() : CardGetListTemplate(), "CardGet");
  if (!popup) return;
  // The callback holds a Ref, so it does nothing if the popup is already gone when it runs.
  engine::Ref<CardGet> ref(popup);
  popup->Show(list, [ref] {
    if (CardGet* g = ref.get()) g->Close();
  });
}

}  // namespace

void BuildCardsPage(engine::Node& page) {
  auto& self = page.AddComponent<CardsPage>();
  ui::Label(page, "txtTitle", {.pos = {0, -40}, .size = {600, 50}, .anchor = ui::kTop}, 30,
            "カード一覧")
      .SetColor(kInk);
  engine::Node& grid = Grid(page, "members", -90, 400);
  MasterData* master = MasterData::Instance();
  int i = 0;
  if (master && master->mstIdolMemberList) {
    for (const auto& m : *master->mstIdolMemberList) {
      if (!m || m->isGraduate) continue;
      // The listener gets its own copy of the id, not the loop's reference to the member.
      const int id = m->memberId;
      ui::CaptionButton(grid, mallowfen::Format("btn_member{0}", id), {.size = {140, 64}},
                        m->memberName, kButton, {.fontSize = 20})
          .onClick.AddListener([&self, id] { self.Open(id); });
      ++i;
    }
  }
  ui::CaptionButton(grid, "btn_archive", {.size = {140, 64}}, "アーカイブ", kOff, {.fontSize = 22})
      .onClick.AddListener([&self] { self.Open(0); });
  engine::Button& copy =
      ui::CaptionButton(page, "btnCopy", {.pos = {0, -540}, .size = {360, 64}, .anchor = ui::kTop},
                        "", kButton, {.fontSize = 24});
  copy.onClick.AddListener([&self] { self.ToggleCopy(); });
  // The caption starts empty and is written by ShowCopy, which does nothing while this reference
  // is unset. It therefore has to be found before the ShowCopy call below.
  self.txtCopy = *copy.node().Find("Text")->GetComponent<engine::Text>();
  // Opening the page makes a fresh working copy, replacing one that may already exist.
  MakeWorkingCopy(true);
  self.ShowCopy();
}

void BuildCardGetPage(engine::Node& page) {
  ui::Label(page, "txtTitle", {.pos = {0, -40}, .size = {600, 50}, .anchor = ui::kTop}, 30,
            "カード獲得")
      .SetColor(kInk);
  engine::Node& grid = Grid(page, "cases", -90, 160);
  ui::CaptionButton(grid, "btn_one", {.size = {140, 64}}, "1枚", kButton, {.fontSize = 24})
      .onClick.AddListener([] {
        OpenCardGet({Report(10211, {{1, 0, 40, 200}}, true)});
      });
  ui::CaptionButton(grid, "btn_three", {.size = {140, 64}}, "3枚", kButton, {.fontSize = 24})
      .onClick.AddListener([] {
        // A new card with a single step, then one that climbs from level 3 at 20/90 through 90/90
        // to level 4 and level 5, its rate going from 2.10 to 2.20. The third fills level 40 to
        // 2000/2000 and evolves into 10132.
        OpenCardGet(
            {Report(10311, {{1, 0, 40, 100}}, true),
             Report(10121,
                    {{3, 20, 90, 210}, {3, 90, 90, 210}, {4, 30, 120, 215}, {5, 60, 150, 220}},
                    false),
             Report(10131, {{40, 100, 2000, 545}, {40, 2000, 2000, 545}}, false, 10132)});
      });
  ui::CaptionButton(grid, "btn_many", {.size = {140, 64}}, "6枚", kButton, {.fontSize = 24})
      .onClick.AddListener([] {
        std::vector<std::shared_ptr<cardLevelUpInfo>> six;
        // Six reports are enough to bring up the list layout. Each one ends at level 99 with a
        // maxExp of 0, and only 10111 is marked as new.
        for (int id : {10111, 10211, 10311, 10411, 10511, 10611})
          six.push_back(
              Report(id, {{98, 10, 100, 990}, {98, 100, 100, 990}, {99, 0, 0, 1000}}, id == 10111));
        OpenCardGet(std::move(six));
      });
}

}  // namespace collection::dev
