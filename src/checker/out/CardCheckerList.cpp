/*
 * Lists one member's cards of one kind in a popup grid and narrows that list by a date or by one
 * period. Show gathers the matching master cards into mstIdolCards, and the date filter and the
 * dropdown both select from that vector, not from the master data. Each entry shown is also
 * recorded in cardItems, which gives the next entry its number and tells the info popup what to
 * page through. The grid and cardItems therefore have to be emptied together before a relist, as
 * ClearCards does.
 */
#include "checker/out/CardCheckerList.h"

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <system_error>

#include "app/AppWidgets.h"
#include "checker/out/CardCheckerInfo.h"
#include "checker/out/CardCheckerListElement.h"
#include "checker/out/CheckerGrid.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Dropdown.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace OutGameChecker {

namespace {

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is not scanned again. `from`
  // must not be empty: an empty text is found at every position and the loop would not end.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

std::size_t CountDots(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    n += c == '.';
  return n;
}

// A whole number as a text may carry one: blanks around it, a sign.
std::optional<int> ReadInt(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  // std::from_chars accepts a minus but neither blanks nor a plus, so those are removed before the
  // call.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The end pointer has to reach the end of the text, which turns down "12a"; a number too large
  // for an int is reported through `ec`.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// "{0:Dn}": at least n digits, a minus sign before them.
std::string Padded(int value, std::size_t width) {
  // Widening to long long before negating keeps the smallest int from overflowing. With width 2, 7
  // becomes "07" and -7 becomes "-07".
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

// Splits at each dot, keeping empty parts and ignoring those after the third. "2020.1.5" splits
// into 2020, 1 and 5 and gives "20200105".
std::optional<std::string> CardCheckerList::ParseString(std::string_view s) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string_view::npos ? s.npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 3) return std::nullopt;
  // Taking digits alone lets text around the day pass, but digits of a time would join it: "31
  // 13:59" reads as 311359. FilterCards strips the known time endings first for that reason.
  std::string dayDigits;
  for (char c : parts[2])
    if (c >= '0' && c <= '9') dayDigits += c;
  const std::optional<int> year = ReadInt(parts[0]);
  const std::optional<int> month = ReadInt(parts[1]);
  const std::optional<int> day = ReadInt(dayDigits);
  if (!year || !month || !day) return std::nullopt;
  return Padded(*year, 4) + Padded(*month, 2) + Padded(*day, 2);
}

void CardCheckerList::Show(const std::shared_ptr<MstIdolMember>& mstIdolMember, bool isNormal,
                           const std::string& filter) {
  // Cards are collected before SetFilter runs because the dropdown's periods are read from them.
  // An odd rarityType such as 3 leaves a remainder and counts as normal, 4 as evolved.
  mstIdolCards.clear();
  MasterData* master = MasterData::Instance();
  if (mstIdolMember && master && master->mstIdolCardList)
    for (const auto& card : *master->mstIdolCardList)
      if (card && card->memberId == mstIdolMember->memberId &&
          (card->rarityType % 2 != 0) == isNormal)
        mstIdolCards.push_back(card);
  SetFilter();
  cardItems.clear();
  // FilterCards returns false only before it has added a card, so falling back to AllCards cannot
  // list one twice. A valid date that no card passes leaves the list empty instead of showing
  // everything.
  if (!FilterCards(filter)) AllCards();
}

// Offers each distinct period once, in card order after kAll. Texts already among the dropdown's
// options are compared too, so a period offered there is not added again.
void CardCheckerList::SetFilter() {
  if (!dropFilter) return;
  std::vector<std::string> texts{kAll};
  for (const auto& card : mstIdolCards) {
    bool present = false;
    for (const std::string& t : texts)
      present = present || t == card->sucidePeriod;
    for (const auto& option : dropFilter->options)
      present = present || option.text == card->sucidePeriod;
    if (!present) texts.push_back(card->sucidePeriod);
  }
  dropFilter->AddOptions(texts);
  dropFilter->RefreshShownValue();
}

bool CardCheckerList::FilterCards(const std::string& date) {
  if (date.empty()) return false;
  const std::string dotted = ReplaceAll(date, "/", ".");
  if (CountDots(dotted) != 2) return false;
  const std::optional<std::string> filterKey = ParseString(dotted);
  if (!filterKey) return false;
  for (const auto& card : mstIdolCards) {
    // The card's period is brought to the same dotted form as the date; the card itself keeps its
    // text, which OnRefineCards compares unchanged.
    std::string period = ReplaceAll(card->sucidePeriod, "/", ".");
    if (CountDots(period) != 2) continue;
    for (const char* ending : {" 13:59まで", " 23:59まで", " まで"})
      period = ReplaceAll(std::move(period), ending, "");
    // Zero-padded keys of equal length sort as text in date order, so no date type is needed. The
    // comparison is strict: for the filter 20200131, a period ending on 20200131 is left out and
    // 20200201 is listed.
    const std::optional<std::string> key = ParseString(period);
    // A period with two "." that yields no key is never listed.
    if (key && *key > *filterKey) AddCard(card);
  }
  return true;
}

void CardCheckerList::AllCards() {
  for (const auto& card : mstIdolCards)
    AddCard(card);
}

void CardCheckerList::AddCard(const std::shared_ptr<MstIdolCard>& card) {
  if (!content || !prefabCardCheckerListElement.build) return;
  CardCheckerListElement& item = engine::Instantiate(prefabCardCheckerListElement, *content);
  // The name uses the count before this entry is appended, so numbering starts at 0 after a clear.
  item.node().SetName(ui::ItemName(static_cast<int>(cardItems.size())));
  // The tap callback holds a Ref and checks it at the tap, so it does nothing once the Ref yields
  // no list.
  engine::Ref<CardCheckerList> self(this);
  item.SetCardData(card, [self](std::shared_ptr<MstIdolCard> tapped) {
    if (CardCheckerList* list = self.get()) list->ShowCardInfo(tapped);
  });
  cardItems.emplace_back(&item);
}

void CardCheckerList::ClearCards() {
  if (content) ClearChildren(*content);
  cardItems.clear();
}

// Relists from mstIdolCards, not from the entries on show. Choosing an option therefore replaces
// the date filter's result, and kAll also brings back cards the date had left out.
void CardCheckerList::OnRefineCards(int value) {
  if (!dropFilter || value < 0 || value >= static_cast<int>(dropFilter->options.size())) return;
  const std::string text = dropFilter->options[static_cast<std::size_t>(value)].text;
  // An option without text leaves the present list as it is.
  if (text.empty()) return;
  ClearCards();
  if (text == kAll) return AllCards();
  for (const auto& card : mstIdolCards)
    if (card->sucidePeriod == text) AddCard(card);
}

void CardCheckerList::OnClose() {
  popupsound::Button();
  Close();
}

void CardCheckerList::ShowCardInfo(const std::shared_ptr<MstIdolCard>& card) {
  MenuPopup* manager = MenuPopup::Instance();
  CardCheckerInfo* info = manager && prefabCardCheckerInfo.build
                              ? manager->AddChild(nullptr, prefabCardCheckerInfo)
                              : nullptr;
  if (!info) return;
  popupsound::Button();
  // The paging list is built at the tap from the active entries, so it follows the current
  // narrowing and the order on screen.
  std::vector<std::shared_ptr<MstIdolCard>> listed;
  for (const auto& item : cardItems)
    if (item && item->node().activeSelf() && item->mstCard) listed.push_back(item->mstCard);
  info->Show(card, listed);
}

engine::Template<CardCheckerList> CardCheckerListTemplate() {
  return {
      "CardCheckerList", [](engine::Node& root) -> CardCheckerList& {
        popupui::Panel(root, {620, 1040});
        auto& self = root.AddComponent<CardCheckerList>();
        // Both templates must be set before Show and taps, since AddCard and ShowCardInfo give up
        // without a builder.
        self.prefabCardCheckerListElement = CardCheckerListElementTemplate();
        self.prefabCardCheckerInfo = CardCheckerInfoTemplate();
        popupui::Text(root, "txtTitle", {.pos = {0, 470}, .size = {560, 56}}, 32, "カード一覧");
        self.dropFilter = &appui::Choice(root, "dropFilter", {.pos = {0, 396}, .size = {520, 64}});
        self.dropFilter->onValueChanged.AddListener([&self](int v) { self.OnRefineCards(v); });
        self.content = &CheckerGrid(root, {.pos = {0, -30}, .size = {580, 780}}, {176, 300});
        popupui::CaptionButton(root, "btnClose", {.pos = {0, -470}, .size = {240, 64}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}

}  // namespace OutGameChecker
