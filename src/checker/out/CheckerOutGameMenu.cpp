/*
 * Runs the checker's menu: it selects a member and a card, opens the popups, keeps the date filter
 * and leaves for other scenes. dicMembers and dicCards hold their entries in the order of their
 * dropdowns' options, so a dropdown's value is an index into the vector. Selecting a member
 * rebuilds the cards before the first one's picture is loaded. The accepted date stays in `filter`
 * between popups and is handed to each card list as it opens.
 */
#include "checker/out/CheckerOutGameMenu.h"

#include "app/AppWidgets.h"
#include "app/SceneChanger.h"
#include "checker/out/CardCheckerInfo.h"
#include "checker/out/CardCheckerList.h"
#include "checker/out/CheckerIconSelect.h"
#include "checker/out/CheckerOutScene.h"
#include "checker/out/CheckerSyougouSelect.h"
#include "checker/out/CheckerSyutampSelect.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/InputField.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/audio/TitleCall.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace OutGameChecker {

namespace {

void Load(const char* scene) {
  popupsound::Button();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->CloseAndLoad(scene);
}

// Gives null without a popup manager or a builder in the template, so callers that fill the popup
// test the result first.
template <class T>
T* Open(const engine::Template<T>& tmpl) {
  MenuPopup* manager = MenuPopup::Instance();
  return manager && tmpl.build ? manager->AddChild(nullptr, tmpl) : nullptr;
}

// The option one step from the current one, when it exists.
bool Step(engine::Dropdown& dropdown, bool isNext, bool notify) {
  const int target = dropdown.value() + (isNext ? 1 : -1);
  if (target < 0 || target >= static_cast<int>(dropdown.options.size())) return false;
  // With notice, the dropdown's change handler does the follow-up work. Without it, the caption
  // has to be refreshed here and the caller reacts to the result itself.
  if (notify) {
    dropdown.SetValue(target);
  } else {
    dropdown.SetValueWithoutNotify(target);
    dropdown.RefreshShownValue();
  }
  return true;
}

// Labels go in by entry order, which At depends on. The value returns to 0 without notice, so no
// handler runs during the rebuild and the callers act on the first entry themselves.
template <class Entry>
void Refill(engine::Dropdown& dropdown, const std::vector<Entry>& entries) {
  std::vector<std::string> labels;
  labels.reserve(entries.size());
  for (const auto& e : entries)
    labels.push_back(e.first);
  dropdown.ClearOptions();
  dropdown.AddOptions(labels);
  dropdown.SetValueWithoutNotify(0);
  dropdown.RefreshShownValue();
}

// Looks up by position, so entries with equal labels do not get mixed up. An empty vector gives
// null as well, since value 0 is already outside it.
template <class Entry>
decltype(Entry::second) At(const std::vector<Entry>& entries, const engine::Dropdown* dropdown) {
  if (!dropdown) return nullptr;
  const int i = dropdown->value();
  if (i < 0 || i >= static_cast<int>(entries.size())) return nullptr;
  return entries[static_cast<std::size_t>(i)].second;
}

}  // namespace

// A member with id 12 and name "A" becomes "12_A"; a graduate's label is red and carries no id.
std::string CheckerOutGameMenu::MemberLabel(const MstIdolMember& member) {
  if (member.isGraduate) return "<color=red>(卒業)" + member.memberName + "</color>";
  return mallowfen::Format("{0}_{1}", member.memberId, member.memberName);
}

// Later uses of a name get a number from one counter shared by all names: A, B, A, B becomes "A",
// "B", "A : 0", "B : 1". The cards must not be null, which SetCardList sees to.
std::vector<std::string> CheckerOutGameMenu::CardLabels(
    const std::vector<std::shared_ptr<MstIdolCard>>& cards) {
  std::vector<std::string> labels;
  std::vector<std::string> names;
  int repeats = 0;
  for (const auto& card : cards) {
    const std::string& name = card->cardName;
    bool seen = false;
    for (const std::string& n : names)
      seen = seen || n == name;
    names.push_back(name);
    labels.push_back(seen ? name + mallowfen::Format(" : {0}", repeats++) : name);
  }
  return labels;
}

void CheckerOutGameMenu::IsShowMenu(bool isShow) {
  node().SetActive(isShow);
}

void CheckerOutGameMenu::SetMemberList() {
  dicMembers.clear();
  MasterData* master = MasterData::Instance();
  if (master && master->mstIdolMemberList)
    for (const auto& member : *master->mstIdolMemberList)
      if (member) dicMembers.emplace_back(MemberLabel(*member), member);
  if (ddnMember) Refill(*ddnMember, dicMembers);
  // Refill raised no change, so the first member is selected explicitly. Without members or a
  // dropdown the earlier selection stays.
  if (std::shared_ptr<MstIdolMember> first = At(dicMembers, ddnMember)) SetMember(first);
}

// A null member is ignored and the current one kept, which covers a dropdown value outside the
// list.
void CheckerOutGameMenu::SetMember(const std::shared_ptr<MstIdolMember>& selectMember) {
  if (!selectMember) return;
  member_ = selectMember;
  // Has to come before the picture is loaded, because dicCards still holds the previous member's
  // cards until then.
  SetCardList(*selectMember);
  if (ddCard) {
    ddCard->SetValueWithoutNotify(0);
    ddCard->RefreshShownValue();
  }
  // The front card is the one option 0 stands for. A member without cards leaves the picture as it
  // was, yet the title call below is still played.
  if (!dicCards.empty() && checkerOutScene)
    checkerOutScene->LoadMemberImage(dicCards.front().second);
  TitleCall::Play(selectMember->memberId);
}

void CheckerOutGameMenu::SetCardList(const MstIdolMember& member) {
  dicCards.clear();
  std::vector<std::shared_ptr<MstIdolCard>> cards;
  MasterData* master = MasterData::Instance();
  if (master && master->mstIdolCardList)
    for (const auto& card : *master->mstIdolCardList)
      if (card && card->memberId == member.memberId) cards.push_back(card);
  // One label comes back per card in the same order, so both vectors can be walked with one index.
  const std::vector<std::string> labels = CardLabels(cards);
  for (std::size_t i = 0; i < cards.size(); ++i)
    dicCards.emplace_back(labels[i], cards[i]);
  if (ddCard) Refill(*ddCard, dicCards);
}

std::shared_ptr<MstIdolCard> CheckerOutGameMenu::SelectedCard() const {
  return At(dicCards, ddCard);
}

// The date is passed as it stands at this moment; setting or clearing the filter later does not
// alter a list already open.
void CheckerOutGameMenu::ShowList(bool isNormal) {
  if (!member_) return;
  if (CardCheckerList* list = Open(prefabCardCheckerList))
    list->Show(member_, isNormal, filter.txt);
}

// Reads the dropdown instead of the argument, so the selection has one source.
void CheckerOutGameMenu::OnChangeMember(int /*value*/) {
  SetMember(At(dicMembers, ddnMember));
}

void CheckerOutGameMenu::OnListMemberChange(bool isNext) {
  popupsound::Button();
  // Steps with notice, so OnChangeMember loads the member. At either end only the button sound is
  // heard.
  if (ddnMember) Step(*ddnMember, isNext, true);
}

void CheckerOutGameMenu::OnSelectCard() {
  if (std::shared_ptr<MstIdolCard> card = SelectedCard())
    if (checkerOutScene) checkerOutScene->LoadMemberImage(card);
}

void CheckerOutGameMenu::OnChangeCard(bool isNext) {
  popupsound::Button();
  // Steps without notice and then calls OnSelectCard directly; with notice the dropdown's own
  // listener would load the picture too.
  if (ddCard && Step(*ddCard, isNext, false)) OnSelectCard();
}

void CheckerOutGameMenu::OnCardInfo() {
  popupsound::Button();
  std::shared_ptr<MstIdolCard> card = SelectedCard();
  if (!card) return;
  // The info popup pages through all the member's cards in dropdown order, normal and evolved
  // alike, unlike the one opened from a card list.
  std::vector<std::shared_ptr<MstIdolCard>> cards;
  for (const auto& e : dicCards)
    cards.push_back(e.second);
  if (CardCheckerInfo* info = Open(prefabCardCheckerInfo)) info->Show(card, cards);
}

void CheckerOutGameMenu::OnCardList(bool isNormal) {
  popupsound::Button();
  ShowList(isNormal);
}

void CheckerOutGameMenu::OnShowIcon() {
  popupsound::Button();
  Open(prefabIconSelect);
}

void CheckerOutGameMenu::OnShowSyougou() {
  popupsound::Button();
  Open(prefabSyougouSelect);
}

void CheckerOutGameMenu::OnShowSyutamp() {
  popupsound::Button();
  Open(prefabSyutampSelect);
}

void CheckerOutGameMenu::OnFilterSet() {
  popupsound::Button();
  // The filter is set before the message is built, because the success text quotes the new
  // filter.txt. On an error the dialog shows the reason and the earlier date remains.
  auto [error, message] = filter.SetFilter();
  MenuPopup::ShowDialogOK(
      "", error ? message : "リスト選択時に\n" + filter.txt + "以降のカードだけ表示します。",
      nullptr, false);
}

void CheckerOutGameMenu::OnFilterClear() {
  popupsound::Button();
  // Card lists opened from now on receive an empty date and so show every card of their kind.
  filter.ClearFilter();
  MenuPopup::ShowDialogOK("", "フィルターをクリアしました。\n全てのカードを表示します。", nullptr,
                          false);
}

void CheckerOutGameMenu::OnTitle() {
  Load("menu");
}

void CheckerOutGameMenu::OnInGame() {
  Load("Checker_In");
}

void CheckerOutGameMenu::OnVoice() {
  Load("Checker_voice");
}

engine::Template<CheckerOutGameMenu> CheckerOutGameMenuTemplate() {
  return {
      "CheckerOutGameMenu", [](engine::Node& root) -> CheckerOutGameMenu& {
        popupui::Panel(root, {640, 520}, engine::Color::FromRGBA8(0xFF, 0xF6, 0xE9, 0xEE));
        auto& self = root.AddComponent<CheckerOutGameMenu>();
        // Open does nothing for a template without a builder, so all five are set here along with
        // the buttons.
        self.prefabCardCheckerList = CardCheckerListTemplate();
        self.prefabCardCheckerInfo = CardCheckerInfoTemplate();
        self.prefabIconSelect = CheckerIconSelectTemplate();
        self.prefabSyougouSelect = CheckerSyougouSelectTemplate();
        self.prefabSyutampSelect = CheckerSyutampSelectTemplate();
        // Captures root by reference, which is enough because the helper is used only while this
        // builder runs.
        auto button = [&root](const char* name, float x, float y, float w,
                              const char* caption) -> engine::Button& {
          return popupui::CaptionButton(root, name, {.pos = {x, y}, .size = {w, 64}}, caption);
        };
        // Member and card, each with previous / next at its sides.
        self.ddnMember = &appui::Choice(root, "ddnMember", {.pos = {0, 210}, .size = {380, 64}});
        self.ddnMember->onValueChanged.AddListener([&self](int v) { self.OnChangeMember(v); });
        button("btnPrevMember", -250, 210, 100, "前へ").onClick.AddListener([&self] {
          self.OnListMemberChange(false);
        });
        button("btnNextMember", 250, 210, 100, "次へ").onClick.AddListener([&self] {
          self.OnListMemberChange(true);
        });
        self.ddCard = &appui::Choice(root, "ddCard", {.pos = {0, 130}, .size = {380, 64}});
        // The new value is ignored because SelectedCard reads it from the dropdown.
        self.ddCard->onValueChanged.AddListener([&self](int) { self.OnSelectCard(); });
        button("btnPrevCard", -250, 130, 100, "前へ").onClick.AddListener([&self] {
          self.OnChangeCard(false);
        });
        button("btnNextCard", 250, 130, 100, "次へ").onClick.AddListener([&self] {
          self.OnChangeCard(true);
        });
        button("btnCardInfo", -205, 50, 190, "カード情報").onClick.AddListener([&self] {
          self.OnCardInfo();
        });
        button("btnNormalList", 0, 50, 190, "通常一覧").onClick.AddListener([&self] {
          self.OnCardList(true);
        });
        button("btnEvolvedList", 205, 50, 190, "進化一覧").onClick.AddListener([&self] {
          self.OnCardList(false);
        });
        button("btnIcon", -205, -30, 190, "アイコン").onClick.AddListener([&self] {
          self.OnShowIcon();
        });
        button("btnSyougou", 0, -30, 190, "称号").onClick.AddListener([&self] {
          self.OnShowSyougou();
        });
        button("btnSyutamp", 205, -30, 190, "スタンプ").onClick.AddListener([&self] {
          self.OnShowSyutamp();
        });
        // The date filter.
        engine::InputField& input =
            appui::Input(root, "inputFilter", {.pos = {-130, -110}, .size = {340, 64}}, "YYYYMMDD");
        // More than the eight digits needed can be typed; nine digits, for example, pass the
        // length test and are then refused as an invalid date.
        input.characterLimit = 16;
        // SetFilter reads the typed text through this link; without it every attempt would count
        // as empty.
        self.filter.input = &input;
        button("btnFilterSet", 110, -110, 120, "設定").onClick.AddListener([&self] {
          self.OnFilterSet();
        });
        button("btnFilterClear", 240, -110, 120, "クリア").onClick.AddListener([&self] {
          self.OnFilterClear();
        });
        // The other scenes.
        auto away = [&root](const char* name, float x, const char* caption) -> engine::Button& {
          return popupui::CaptionButton(root, name, {.pos = {x, -190}, .size = {190, 64}}, caption,
                                        popupui::kButtonQuiet);
        };
        away("btnTitle", -205, "タイトル").onClick.AddListener([&self] { self.OnTitle(); });
        away("btnInGame", 0, "インゲーム").onClick.AddListener([&self] { self.OnInGame(); });
        away("btnVoice", 205, "ボイス").onClick.AddListener([&self] { self.OnVoice(); });
        return self;
      }};
}

}  // namespace OutGameChecker
