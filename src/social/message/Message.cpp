/*
 * Builds the message composer and runs it from word choice to post. Show resets the state, Build
 * makes one tab and one scrolling page per word type, and a tapped word goes through AddMessage
 * into inputDatas, the list that the preview, the counter and the posted ids are drawn from.
 * OnSendMessage asks for confirmation before posting, and OnPostMessage closes the popup on
 * success. Two flags hold back repeated input: isClicked while the tab strip slides, sending_
 * while a post is under way.
 */
#include "social/message/Message.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/protocol/postMessage.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMessageWord.h"
#include "data/master/MstIdolMessageWordType.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/scene/Time.h"
#include "foundation/TextFormat.h"
#include "social/message/MessageConfirm.h"
#include "social/message/MessageItem.h"
#include "social/message/MessagePopups.h"
#include "social/message/MessageText.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace {

// {0} is the number of words chosen so far and {1} the limit, so two words out of five read "2 /
// 5".
constexpr const char* kWordCount =
    "入力可能ワード数：<color=#FF8D00FF>{0}</color> <color=#333333FF>/ {1}</color>";
constexpr const char* kOverLimit = "入力可能ワード数を超過しました。";

}  // namespace

// The page is reset before Build, which marks the tab equal to page as selected, and ShowPage
// comes after it because it walks the scrolls that Build fills.
void Message::Show() {
  page = 0;
  if (btnSend) btnSend->SetInteractable(false);
  inputDatas.clear();
  Build();
  ShowPage();
  Redraw();
}

// Without the master lists or the parent nodes nothing is built, and the composer opens with no
// tabs and no words.
void Message::Build() {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIdolMessageWordTypeList || !master->mstIdolMessageWordList) return;
  if (!tsGroup || !goScrollParent) return;
  int i = 0;
  for (const auto& type : *master->mstIdolMessageWordTypeList) {
    if (!type) continue;
    MessageToggle& tab = engine::Instantiate(MessageToggleTemplate(), *tsGroup);
    tab.node().SetName(ui::ItemName(i));
    // Gives x = -180, -60, 60 and 180 for the first four tabs, which fill the 480-wide window; tab
    // 4 at 300 lies outside until the strip moves.
    tab.node().transform().localPosition = {static_cast<float>(i * toggle_w - toggle_startX), 0, 0};
    engine::Ref<Message> self(this);
    tab.SetToggle(i, type, i == page, toggleGroup.get(), [self](int n) {
      if (self) self->OnChangePage(n);
    });
    messageToggles.push_back(&tab);

    engine::Node& pageNode = ui::Stretch(*goScrollParent, "page" + std::to_string(i));
    ui::Image(pageNode, "bg", ui::Fill(), nullptr, engine::Color::FromRGBA8(0xF4, 0xE8, 0xD8));
    pageNode.AddComponent<engine::Mask>();
    auto& scroll = pageNode.AddComponent<engine::ScrollView>();
    scroll.horizontal = false;
    engine::Node& content = ui::Box(
        pageNode, "content",
        {.size = {0, 0}, .anchor = ui::kTopLeft, .pivot = ui::kTop, .anchorMax = ui::kTopRight});
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {168, 64};
    grid.spacing = {10, 10};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Three cells of 168 and two gaps of 10 take 524, inside the 560 width of goScrollParent.
    grid.constraintCount = 3;
    grid.childAlignment = engine::TextAnchor::UpperCenter;
    grid.padding.top = grid.padding.bottom = 10;
    content.AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    // The content has no height of its own: the fitter takes it from the grid, so the scroll range
    // follows the number of words.
    scroll.content = &content;
    scrolls.push_back(&scroll);
    int k = 0;
    for (const auto& word : *master->mstIdolMessageWordList) {
      // The whole word list is scanned for each type; a word whose type has no tab is not shown. k
      // counts only the words placed, so item names run without gaps on each page.
      if (!word || word->wordType != type->wordType) continue;
      MessageItem& item = engine::Instantiate(MessageItemTemplate(), content);
      item.node().SetName(ui::ItemName(k++));
      item.SetMessageData(word, [self](std::shared_ptr<MstIdolMessageWord> w) {
        if (self) self->AddMessage(std::move(w));
      });
    }
    // Raised only for types that got a tab, which keeps i equal to the index in both
    // messageToggles and scrolls. ShowPage relies on this match.
    ++i;
  }
}

void Message::ShowPage() {
  for (std::size_t i = 0; i < scrolls.size(); ++i)
    if (scrolls[i]) scrolls[i]->node().SetActive(static_cast<int>(i) == page);
}

void Message::OnChangePage(int n) {
  // A report for the page already shown is ignored, so it makes no sound.
  if (n == page) return;
  popupsound::Button();
  page = n;
  ShowPage();
}

// Button state and counter are worked out afresh on each update, so code that changes inputDatas
// or sending_ need not refresh them itself.
void Message::Update() {
  if (btnSend) btnSend->SetInteractable(!inputDatas.empty() && !sending_);
  if (txtWordCount)
    txtWordCount->text =
        mallowfen::Format(kWordCount, static_cast<int>(inputDatas.size()), maxWordCount);
}

void Message::AddMessage(std::shared_ptr<MstIdolMessageWord> word) {
  if (!word) return;
  // With the limit at 5, the sixth word is refused with a dialog and the list stays as it was. The
  // same word may be chosen more than once.
  if (static_cast<int>(inputDatas.size()) >= maxWordCount) {
    MenuPopup::ShowDialogOK("", kOverLimit, nullptr, false);
    return;
  }
  inputDatas.push_back({word->wordId, word->word});
  Redraw();
}

// Rebuilds the preview from the whole list, with the words joined directly and no separator. Call
// it after a change to inputDatas, since Update does not touch this text.
void Message::Redraw() {
  std::string text;
  for (const auto& d : inputDatas)
    text += d.word;
  if (txtInput) txtInput->text = messagetext::NoBreakSpaces(text);
}

void Message::OnDeleteMessage() {
  popupsound::Button();
  if (!inputDatas.empty()) inputDatas.pop_back();
  Redraw();
}

std::string Message::WordIds() const {
  std::string out;
  for (const auto& d : inputDatas) {
    // The separator goes before every id except the first, so there is none at the end, and no
    // words give an empty string.
    if (!out.empty()) out += '|';
    out += mallowfen::Format("{0}", d.wordId);
  }
  return out;
}

void Message::OnRight() {
  if (!tsGroup || isClicked) return;
  // At x = 0 the first tab is already in view, so there is nothing earlier to bring in.
  if (tsGroup->transform().localPosition.x >= 0) return;
  Move(static_cast<float>(toggle_w));
}

void Message::OnLeft() {
  if (!tsGroup || isClicked) return;
  // The furthest left the strip may go. Six tabs give 480 - 720 = -240, two steps of 120; with
  // four tabs or fewer the value is 0 or more and the strip stays put.
  const float least =
      static_cast<float>(stripWidth - toggle_w * static_cast<int>(messageToggles.size()));
  if (tsGroup->transform().localPosition.x <= least) return;
  Move(-static_cast<float>(toggle_w));
}

// Takes the lock that OnRight and OnLeft test, so steps cannot overlap. The end point is also kept
// in target_, from which OnDisable finishes an interrupted move.
void Message::Move(float by) {
  isClicked = true;
  popupsound::Button();
  target_ = tsGroup->transform().localPosition.x + by;
  StartRoutine(MoveStrip(target_));
}

engine::Routine Message::MoveStrip(float target) {
  const float start = engine::Time::unscaledTime();
  while (true) {
    const float now = engine::Time::unscaledTime();
    // Tested again on each pass, as the node may have gone while the routine waited for a frame.
    if (!tsGroup) co_return;
    auto p = tsGroup->transform().localPosition;
    if (now >= start + moveTime) {
      // The last step sets the target exactly, so rounding does not build up and the limit tests
      // in OnRight and OnLeft meet whole steps.
      p.x = target;
      tsGroup->transform().localPosition = p;
      isClicked = false;
      co_return;
    }
    const float t = std::clamp((now - start) / moveTime, 0.0f, 1.0f);
    // t is applied to the distance still left, not to the full step: at t = 0.5 with 80 to go,
    // this frame moves 40.
    p.x = p.x + t * (target - p.x);
    tsGroup->transform().localPosition = p;
    auto next = engine::NextFrame{};
    co_await next;
  }
}

void Message::OnDisable() {
  // A child popup hides the composer and its routines stop: a move cut
  // short ends where it was going, so the arrows work again.
  if (isClicked && tsGroup) {
    auto p = tsGroup->transform().localPosition;
    p.x = target_;
    tsGroup->transform().localPosition = p;
  }
  // Cleared outside the check, so the lock is released even when tsGroup is gone.
  isClicked = false;
}

void Message::OnExample() {
  popupsound::Button();
  MenuPopup::Open<MessagePopups::MessageExample>(PopupPlace::stacked);
}

void Message::OnSendMessage() {
  if (inputDatas.empty() || sending_) return;
  popupsound::Button();
  engine::Ref<Message> self(this);
  const std::string text = txtInput ? txtInput->text : std::string();
  MenuPopup::Open<MessagePopups::MessageConfirm>(PopupPlace::stacked, text, [self](bool yes) {
    // The composer may have closed while the question was open, so the reference is tested before
    // use.
    if (!yes || !self) return;
    Client* client = Client::Instance();
    if (!client) return;
    if (client->PostMessage(self->WordIds(), IndicatorReply(self.get(), &Message::OnPostMessage))) {
      // Set only when PostMessage reports that it took the request; otherwise no reply would come
      // to clear the flag and sending would stay blocked.
      self->sending_ = true;
      Indicator::Show(1.0f);
    }
  });
}

void Message::OnPostMessage(ClientBase::RESULTTYPE result,
                            std::shared_ptr<mallowfen::protocol::postMessage> message) {
  // Cleared before the result is looked at, so a failed post leaves the button usable again.
  sending_ = false;
  if (result != ClientBase::SUCCESS) {
    // The words stay for another try.
    MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
    return;
  }
  Close();
}

void Message::OnClose() {
  popupsound::Cancel();
  Close();
}

namespace {

// At x = ±270 and 44 wide, an arrow starts at 248, just clear of the strip's edge at 240.
engine::Button& Arrow(engine::Node& root, const char* name, float x, const char* caption) {
  return popupui::CaptionButton(root, name, {.pos = {x, 190}, .size = {44, 56}}, caption,
                                popupui::kButtonQuiet);
}

}  // namespace

engine::Template<Message> MessageTemplate() {
  return {"Message", [](engine::Node& root) -> Message& {
            popupui::Panel(root, {600, 1000});
            auto& self = root.AddComponent<Message>();
            popupui::Text(root, "txtTitle", {.pos = {0, 455}, .size = {500, 50}}, 30,
                          "メッセージを投稿");
            ui::Image(root, "inputBg", {.pos = {0, 360}, .size = {540, 110}}, nullptr,
                      engine::Color::white());
            engine::Text& input =
                ui::PlainLabel(root, "txtInput", {.pos = {0, 360}, .size = {520, 100}}, 26);
            input.SetColor(popupui::kInk);
            self.txtInput = input;
            self.txtWordCount =
                popupui::Text(root, "txtWordCount", {.pos = {0, 275}, .size = {540, 40}}, 22);
            // The tabs' window: four at a time, the strip moved by the arrows.
            engine::Node& strip = ui::Box(root, "strip", {.pos = {0, 190}, .size = {480, 60}});
            strip.AddComponent<engine::Image>().SetColor(engine::Color::FromRGBA8(0, 0, 0, 0));
            strip.AddComponent<engine::Mask>();
            engine::Node& group = ui::Box(strip, "tsGroup", {.size = {0, 56}});
            // Tab i is centred at i * 120 - 180 within the strip.
            self.tsGroup = &group;
            auto& toggles = group.AddComponent<engine::ToggleGroup>();
            self.toggleGroup = toggles;
            // The left arrow brings in earlier tabs, which means sliding the strip itself to the
            // right, hence OnRight; the other arrow is the mirror case.
            Arrow(root, "btnLeft", -270, "<").onClick.AddListener([&self] { self.OnRight(); });
            Arrow(root, "btnRight", 270, ">").onClick.AddListener([&self] { self.OnLeft(); });
            self.goScrollParent =
                &ui::Box(root, "goScrollParent", {.pos = {-0, -160}, .size = {560, 600}});
            popupui::CaptionButton(root, "btnDelete", {.pos = {215, 275}, .size = {110, 40}},
                                   "1語消す", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnDeleteMessage(); });
            popupui::CaptionButton(root, "btnExample", {.pos = {-195, -470}, .size = {170, 56}},
                                   "例文", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnExample(); });
            engine::Button& send = popupui::CaptionButton(
                root, "btnSend", {.pos = {0, -470}, .size = {170, 56}}, "投稿");
            send.onClick.AddListener([&self] { self.OnSendMessage(); });
            self.btnSend = send;
            popupui::CaptionButton(root, "btnClose", {.pos = {195, -470}, .size = {170, 56}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
