/*
 * Lets the player pick an icon and previews the bonus total it gives. Initialize reads GameData,
 * takes the current icon as the choice, computes the total and fills the grid; a tap on a cell
 * comes back through OnSelectIcon, which moves the frame and recomputes. The preview, the frames
 * and the request all read selectId, while selectIdBuf keeps the icon the popup opened with.
 * Update moves the shown total towards the new one frame by frame. OnOK chains up to two requests,
 * the icon change and then the reset of the new marks, and the popup closes once those needed have
 * succeeded.
 */
#include "social/icon/IconSelect.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/protocol/changeIcon.h"
#include "api/protocol/resetNewFlg.h"
#include "data/BonusPercentage.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "social/icon/IconSelectItem.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"
#include "ui/grid/ListItemContent.h"
#include "ui/grid/ScrollGrid.h"
#include "ui/grid/UICustomGridLayoutGroup.h"

namespace {

constexpr const char* kMatchSE = "se_010_30";

void SetActive(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* p = n.get()) p->SetActive(on);
}

void ButtonSE() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// The entry of the deck in use with `iconId` in place of the player's icon.
BonusPercentage::Entry EntryFor(int iconId) {
  GameData& data = GameData::Instance();
  // Stands in while there is no user data, so DeckInUse still gets a valid reference.
  static const userData kNone;
  const userData& user = data._userData ? *data._userData : kNone;
  BonusPercentage::Entry e = BonusPercentage::DeckInUse(
      user, data._userInfo.get(), MasterData::Instance(), data.costumeUpSuicidePctg);
  // Must follow DeckInUse, which builds the whole entry; only the icon part is replaced here.
  e.icon = BonusPercentage::MakeIconData(iconId, MasterData::Instance());
  return e;
}

// Null when the master data or its icon list is absent, so callers test the result.
std::shared_ptr<MstIcon> FindIcon(int iconId) {
  MasterData* master = MasterData::Instance();
  return master && master->mstIconList ? master->mstIconList->FindById(iconId) : nullptr;
}

}  // namespace

void IconSelect::NameData::SetMemberName(const std::string& name) {
  if (engine::Text* t = member.get()) {
    t->text = name;
    t->node().SetActive(true);
  }
}

// The member's label takes the icon's colour too, so both change together. The sound plays on each
// call with a match, which includes the one made while the popup opens.
void IconSelect::NameData::SetIconName(const std::string& name, bool isMatch) {
  const engine::Color colour = isMatch ? match : normal;
  if (engine::Text* t = icon.get()) {
    t->text = name;
    t->SetColor(colour);
    t->node().SetActive(true);
  }
  if (engine::Text* t = member.get()) t->SetColor(colour);
  if (isMatch)
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(kMatchSE, 0);
  SetActive(effect, isMatch);
}

// Runs for each step of the count, so colour and crown follow the number on display, not the
// target: counting from 990 to 1010, the colour turns only once the shown value reaches 1000.
void IconSelect::TotalPctg::SetValue(float value) {
  if (engine::Text* t = txt.get()) {
    t->text = mallowfen::Format("{0:F1}%", value);
    t->SetColor(value >= 1000.0f ? over : normal);
    t->node().SetActive(true);
  }
  SetActive(crown, value >= 1525.0f);
}

// The order matters: SetOshiData and CalculationTotalPctg both compute with selectId, so it is set
// first.
void IconSelect::Initialize() {
  GameData& data = GameData::Instance();
  // Both start equal, which is how OnOK later tells that nothing was changed.
  selectId = selectIdBuf = data._userData ? data._userData->iconId : 0;
  SetOshiData();
  CalculationTotalPctg(false);

  selectIconList.clear();
  if (data._userInfo && data._userInfo->userIconList)
    for (const auto& icon : *data._userInfo->userIconList)
      if (icon) selectIconList.push_back(icon);
  // Taken over all owned icons, not only the visible ones; it decides whether OK has to send the
  // reset.
  hasNew = std::any_of(selectIconList.begin(), selectIconList.end(),
                       [](const auto& i) { return i->isNew; });
  // Highest id first: 3, 12, 7 becomes 12, 7, 3.
  std::stable_sort(selectIconList.begin(), selectIconList.end(),
                   [](const auto& a, const auto& b) { return a->iconId > b->iconId; });
  if (UICustomGridLayoutGroup* g = grid.get()) {
    // The grid keeps this callback, so it holds a Ref that reads null once the popup is gone,
    // instead of a bare pointer.
    engine::Ref<IconSelect> self(this);
    g->SetOnVisibleListItem([self](ListItemContent& item, std::function<void()> done) {
      if (IconSelect* s = self.get()) s->OnVisibleListItem(item, std::move(done));
    });
    // Comes last: the list is sorted and the callback set before the grid learns the count, so
    // cells it asks for from here on can be filled.
    g->ReSizeScrollArea(static_cast<int>(selectIconList.size()));
  }
}

// Looks up the favourite card of the deck in use and derives its figures. The reset at the top
// means that each early return leaves oshiData at zero.
void IconSelect::SetOshiData() {
  oshiData = {};
  GameData& data = GameData::Instance();
  MasterData* master = MasterData::Instance();
  if (!data._userData || !data._userInfo || !data._userInfo->userIdolCardDeckList) return;
  auto deck = data._userInfo->userIdolCardDeckList->FindById(data._userData->cardDeckId);
  if (!deck || !deck->userIdolCardList) return;
  std::shared_ptr<userIdolCard> oshi;
  // A serial of 0 never matches; otherwise a deck whose oshiCardSerialNo is 0 would take a card
  // with serial 0 as its favourite.
  for (const auto& card : *deck->userIdolCardList)
    if (card && card->cardSerialNo != 0 && card->cardSerialNo == deck->oshiCardSerialNo) {
      oshi = card;
      break;
    }
  if (!oshi || !master) return;
  // Done before the card's master is looked up, so the name shows even when that record is
  // missing.
  if (master->mstIdolMemberList)
    if (auto member = master->mstIdolMemberList->FindById(oshi->memberId))
      nameData.SetMemberName(member->memberName);
  const BonusPercentage::Entry e = EntryFor(selectId);
  auto card =
      master->mstIdolCardList ? master->mstIdolCardList->FindByCardId(oshi->cardId) : nullptr;
  if (!card) return;
  oshiData.costumeId = card->costumeId;
  oshiData.deckTotalPctg = BonusPercentage::Compute(e).C;
  oshiData.intimacyBonus = static_cast<int>(e.intimacyFactor);
}

// Besides returning the factor it refreshes the icon's name, colour, effect and sound. When
// selectId has no master record, the label keeps what it showed before.
int IconSelect::IconBonus() {
  const BonusPercentage::Total t = BonusPercentage::Compute(EntryFor(selectId));
  if (auto icon = FindIcon(selectId)) nameData.SetIconName(icon->iconName, t.costumeMatch);
  return static_cast<int>(t.B);
}

int IconSelect::IconCountBonus(int costumeId) {
  GameData& data = GameData::Instance();
  return static_cast<int>(
      BonusPercentage::IconCountBonus(costumeId, data._userInfo.get(), MasterData::Instance()));
}

// With isChange false the shown value jumps to the new total, so Update has nothing to do. With
// true it stays where it is, even in the middle of a count, and Update moves on from there.
void IconSelect::CalculationTotalPctg(bool isChange) {
  // Called for its effect on the name label; the returned factor is not used here.
  IconBonus();
  // The deck editor's and the match's own computation, with the chosen
  // icon: the preview is the number the next match sends.
  const BonusPercentage::Total t = BonusPercentage::Compute(EntryFor(selectId));
  // Tenths become a percentage with one decimal: 15250 gives 1525.0, the value from which the
  // crown shows.
  new_totalPctg = static_cast<float>(t.R) / 10.0f;
  if (!isChange) old_totalPctg = new_totalPctg;
  totalPctg.SetValue(old_totalPctg);
  // Each new choice gets the full defTime, also when it interrupts a running count.
  time = 0;
}

// Each frame covers the share time / defTime of the distance still left, so the steps compound.
// From 1000 to 1300 with frames of 0.1 s: the first adds 0.1 * 300 / 0.3 = 100, the second 0.2 *
// 200 / 0.3 = 133.3, giving 1233.3.
void IconSelect::Update() {
  if (old_totalPctg == new_totalPctg) return;
  time += engine::Time::deltaTime();
  if (time < defTime) {
    old_totalPctg += time * (new_totalPctg - old_totalPctg) / defTime;
  } else {
    // The exact assignment ends the count: the equality test at the top would otherwise depend on
    // rounding and might not hold.
    old_totalPctg = new_totalPctg;
    time = 0;
  }
  totalPctg.SetValue(old_totalPctg);
}

// Fills a cell the grid brings into view. An index outside the list leaves the cell untouched, but
// complete is still called, so the grid gets its answer either way.
void IconSelect::OnVisibleListItem(ListItemContent& item, std::function<void()> complete) {
  IconSelectItem* cell = item.node().GetComponent<IconSelectItem>();
  if (cell && item.index >= 0 && static_cast<std::size_t>(item.index) < selectIconList.size()) {
    const auto& icon = selectIconList[static_cast<std::size_t>(item.index)];
    engine::Ref<IconSelect> self(this);
    // The frame is decided from selectId at each fill, so an icon scrolled out and back in keeps
    // its mark.
    cell->SetIconData(icon, icon->iconId == selectId, [self](int iconId) {
      if (IconSelect* s = self.get()) s->OnSelectIcon(iconId);
    });
  }
  if (complete) complete();
}

// selectId changes first because both calls below read it.
void IconSelect::OnSelectIcon(int iconId) {
  selectId = iconId;
  ActiveSelectFrame();
  CalculationTotalPctg(true);
}

// Visits the cells now in showObjectDic, clearing the old frame and setting the new one in a
// single pass. Icons without a cell need nothing, as OnVisibleListItem sets their frame when they
// appear.
void IconSelect::ActiveSelectFrame() {
  UICustomGridLayoutGroup* g = grid.get();
  if (!g) return;
  for (const auto& [index, ref] : g->showObjectDic()) {
    ListItemContent* item = ref.get();
    IconSelectItem* cell = item ? item->node().GetComponent<IconSelectItem>() : nullptr;
    if (cell && cell->userIcon) cell->ActiveSelectFrame(cell->userIcon->iconId == selectId);
  }
}

void IconSelect::OnOK() {
  if (sending_) return;
  ButtonSE();
  // An unchanged choice skips the icon request, but the new marks may still have to be cleared.
  if (selectId == selectIdBuf) return SendResetNew();
  Client* client = Client::Instance();
  if (!client) return;
  // sending_ is raised only when the client took the request. Raised without one, it would stay
  // set, since the answer is what clears it, and OK would be dead.
  if (client->ChangeIcon(selectId, IndicatorReply(this, &IconSelect::OnChangeIcon))) {
    sending_ = true;
    Indicator::Show(1.0f);
  }
}

void IconSelect::OnChangeIcon(ClientBase::RESULTTYPE result,
                              std::shared_ptr<mallowfen::protocol::changeIcon> message) {
  // Cleared before the result is looked at, so that after an error OK can be pressed again.
  sending_ = false;
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  SendResetNew();
}

// Second step of OK, reached directly or after a successful icon change. With no new icon there is
// nothing to send and the popup closes at once.
void IconSelect::SendResetNew() {
  if (!hasNew) return Close();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->ResetNewFlg(mallowfen::protocol::resetNewFlg::flg_icon, 0,
                          IndicatorReply(this, &IconSelect::OnResetNewFlg))) {
    sending_ = true;
    Indicator::Show(1.0f);
  }
}

void IconSelect::OnResetNewFlg(ClientBase::RESULTTYPE result,
                               std::shared_ptr<mallowfen::protocol::resetNewFlg> message) {
  sending_ = false;
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  Close();
}

engine::Template<IconSelect> IconSelectTemplate() {
  return {
      "IconSelect", [](engine::Node& root) -> IconSelect& {
        popupui::Panel(root, {620, 1040});
        auto& self = root.AddComponent<IconSelect>();
        popupui::Text(root, "title", {.pos = {0, 470}, .size = {560, 56}}, 34, "アイコン変更");

        engine::Node& names = ui::Box(root, "nameData", {.pos = {0, 370}, .size = {600, 120}});
        engine::Image& effect = ui::Image(names, "effect", {.pos = {0, 30}, .size = {440, 64}},
                                          BuiltinResources::LoadSprite("ui/profile/effect_match"));
        // The effect, the crown and the texts filled later start hidden; SetIconName,
        // SetMemberName and SetValue show them once they have content.
        effect.node().SetActive(false);
        self.nameData.effect = effect.node();
        engine::Text& icon =
            popupui::Text(names, "txtIcon", {.pos = {0, 30}, .size = {560, 48}}, 30);
        icon.node().SetActive(false);
        self.nameData.icon = icon;
        engine::Text& member =
            popupui::Text(names, "txtMember", {.pos = {0, -26}, .size = {560, 40}}, 24);
        member.node().SetActive(false);
        self.nameData.member = member;

        engine::Image& total = ui::Image(root, "totalPctg", {.pos = {0, 250}, .size = {600, 64}},
                                         BuiltinResources::LoadSprite("ui/profile/plate"));
        popupui::Text(total.node(), "caption", {.pos = {-180, 0}, .size = {200, 48}}, 24,
                      "総合ボーナス");
        engine::Image& crown = ui::Image(total.node(), "crown", {.pos = {30, 0}, .size = {56, 42}},
                                         BuiltinResources::LoadSprite("ui/profile/crown"));
        crown.node().SetActive(false);
        self.totalPctg.crown = crown.node();
        engine::Text& txt =
            popupui::Text(total.node(), "txt", {.pos = {170, 0}, .size = {220, 52}}, 34);
        txt.node().SetActive(false);
        self.totalPctg.txt = txt;

        auto list = ui::VerticalScrollGrid(root, "scroll", {.pos = {0, -110}, .size = {580, 620}},
                                           engine::Color::FromRGBA8(0xF3, 0xE8, 0xF0));
        UICustomGridLayoutGroup& grid = list.grid;
        grid.SetCellTemplate(IconSelectItemTemplate());
        // Four cells of 128 with three gaps of 12 take 548; with 14 on the left that is 562 of the
        // 580 available. The margin also leaves room for the selection frame, which reaches 8
        // beyond the cell on each side.
        grid.padding = {.left = 14, .right = 0, .top = 14, .bottom = 14};
        grid.SetCellSize({kIconSelectItemSize, kIconSelectItemSize});
        grid.SetCellSpacing({12, 12});
        grid.SetLineCount(4);
        self.grid = grid;

        popupui::CaptionButton(root, "btnOK", {.pos = {0, -462}, .size = {240, 72}}, "OK")
            .onClick.AddListener([&self] { self.OnOK(); });
        return self;
      }};
}
