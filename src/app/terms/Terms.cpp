/*
 * Downloads a legal text, shows it in a scrolled view and reports the player's answer once.
 * ShowTerms resets the views and buttons and starts DownLoad, which waits without blocking and
 * fills the view of the chosen mode. A failure only sets failed_; a later Update turns it into a
 * dialog whose OK answers no. Buttons and dialog alike end in Answer, where answered_ lets a
 * single answer through.
 */
#include "app/terms/Terms.h"

#include <chrono>
#include <utility>

#include "data/HttpPoller.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "platform/Http.h"
#include "ui/Indicator.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace {

constexpr const char* kDownLoadError =
    "通信エラー。\n通信環境が不安定です。\n電波の良いところで再度試してください。";

void Reset(Terms::TermsView& view) {
  if (view.node) view.node->SetActive(false);
  if (view.body) view.body->text.clear();
}

void SetActive(engine::Ref<engine::Node>& node, bool b) {
  if (node) node->SetActive(b);
}

}  // namespace

// Defined here because the header only declares HttpRequest, and the unique_ptr member needs the
// full type to delete it.
Terms::Terms() = default;
Terms::~Terms() = default;

// Each space grows from one byte to the two UTF-8 bytes of U+00A0, so "a b" goes from 3 bytes to
// 4. Going byte by byte works for Japanese text too, as 0x20 never occurs inside a multi-byte
// character.
std::string Terms::ToNoBreakSpaces(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == ' ') {
      out += "\xC2\xA0";
    } else {
      out += c;
    }
  }
  return out;
}

bool Terms::IsWebAddress(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

void Terms::ShowTerms(const std::string& url, bool consent, PopupYesNoDelegate onYesNo) {
  Reset(termsViewConsent);
  Reset(termsViewConfirmation);
  SetActive(btnConsent, false);
  SetActive(btnDissent, false);
  SetActive(btnClose, false);

  onYesNoDelegate = std::move(onYesNo);
  SetActive(btnConsent, consent);
  SetActive(btnDissent, consent);
  SetActive(btnClose, !consent);

  // The buttons are already set up, so the popup can still be answered without a text.
  if (url.empty()) return;
  StartRoutine(DownLoad(url, consent));
}

// The address is taken by value because the routine goes on after ShowTerms has returned and its
// reference may have ended.
engine::Routine Terms::DownLoad(std::string url, bool consent) {
  Indicator::Show(kIndicatorDelay);
  if (!IsWebAddress(url)) {
    // Nothing but the text server's web addresses is fetched.
    Indicator::Hide();
    failed_ = true;
    co_return;
  }
  platform::HttpOptions options;
  options.stallLimit = std::chrono::seconds(kStallSeconds);
  options.maxBodyBytes = kMaxTextBytes;
  HttpPoller::Ensure();
  request_ = platform::Http::Shared().Get(url, options);
  auto finished = engine::WaitUntil{[this] { return !request_ || request_->IsDone(); }};
  co_await finished;
  Indicator::Hide();
  // Moved to a local, so the member is free again and the body lives until this routine ends.
  std::unique_ptr<platform::HttpRequest> request = std::move(request_);
  if (!request || request->Outcome() != platform::HttpOutcome::Done) {
    // Reported from the next frame: the dialog covers this popup, which
    // stops its routines, and this one must not be inside it then.
    failed_ = true;
    co_return;
  }
  TermsView& view = consent ? termsViewConsent : termsViewConfirmation;
  const std::string& text = request->Body();
  // An empty body is no failure: the view stays hidden and no dialog comes up.
  if (text.empty()) co_return;
  if (view.body) view.body->text = ToNoBreakSpaces(text);
  if (view.node) view.node->SetActive(true);
}

void Terms::Update() {
  if (!failed_) return;
  // Cleared before the dialog is opened, so one failure gives one dialog.
  failed_ = false;
  OnDownLoadFailed();
}

void Terms::OnDownLoadFailed() {
  // The popup may be gone by the time the dialog is confirmed, so the handler checks the Ref.
  engine::Ref<Terms> self(this);
  MenuPopup::ShowDialogOK(
      "", kDownLoadError,
      [self] {
        if (Terms* t = self.get()) t->Answer(false);
      },
      false);
}

void Terms::Answer(bool yes) {
  if (answered_) return;
  answered_ = true;
  // Copied before Close, so that the call does not depend on the popup's members afterwards.
  PopupYesNoDelegate callback = onYesNoDelegate;
  Close();
  if (callback) callback(yes);
}

void Terms::OnConsent() {
  if (answered_) return;
  popupsound::Button();
  // The version is recorded before the answer goes out: the title's callback may run Login again,
  // and with the request still set it would show the same text once more.
  TermsVersion();
  Answer(true);
}

void Terms::OnDissent() {
  if (answered_) return;
  popupsound::Cancel();
  Answer(false);
}

void Terms::OnClose() {
  if (answered_) return;
  popupsound::Button();
  // Leaving the read-only view counts as yes; only dissent and a failed download answer no.
  Answer(true);
}

void Terms::PostAnser(bool anser) {
  Answer(anser);
}

namespace {

Terms::TermsView MakeView(engine::Node& root, const char* name) {
  // A scrolled, masked view: the text grows with its lines.
  engine::Image& frame = ui::Image(root, name, {.pos = {0, 30}, .size = {560, 780}}, nullptr,
                                   engine::Color(1, 1, 1, 0.01f));
  engine::Node& box = frame.node();
  box.AddComponent<engine::Mask>();
  auto& scroll = box.AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  // Anchored to both top corners, the content takes the width of the box; with its pivot at the
  // top it grows downward as the fitter sets its height.
  engine::Node& content = ui::Box(
      box, "content",
      {.size = {0, 0}, .anchor = ui::kTopLeft, .pivot = ui::kTop, .anchorMax = ui::kTopRight});
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  column.childForceExpandHeight = false;
  content.AddComponent<engine::ContentSizeFitter>().verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &content;
  engine::Text& body = ui::PlainLabel(content, "body", ui::Fill(), 20);
  body.SetColor(popupui::kInk);
  body.alignment = engine::TextAnchor::UpperLeft;
  body.verticalOverflow = engine::VerticalWrapMode::Overflow;
  Terms::TermsView view;
  view.node = engine::Ref<engine::Node>(&box);
  view.body = engine::Ref<engine::Text>(&body);
  // Stays hidden until DownLoad has a text for it.
  box.SetActive(false);
  return view;
}

}  // namespace

void BuildTermsLayout(engine::Node& root, Terms& self, const char* heading) {
  popupui::Panel(root, {600, 1000});
  popupui::Text(root, "txtTitle", {.pos = {0, 450}, .size = {560, 60}}, 30, heading);
  // Legal texts are shown as written: markup in them stays literal.
  self.termsViewConsent = MakeView(root, "termsViewConsent");
  self.termsViewConfirmation = MakeView(root, "termsViewConfirmation");
  engine::Button& consent = popupui::CaptionButton(
      root, "btnConsent", {.pos = {130, -420}, .size = {220, 72}}, "同意する");
  consent.onClick.AddListener([&self] { self.OnConsent(); });
  engine::Button& dissent =
      popupui::CaptionButton(root, "btnDissent", {.pos = {-130, -420}, .size = {220, 72}},
                             "同意しない", popupui::kButtonQuiet);
  dissent.onClick.AddListener([&self] { self.OnDissent(); });
  // At x 0 and 220 wide this button would overlap the pair at 130 and -130. ShowTerms shows either
  // the pair or this one.
  engine::Button& close =
      popupui::CaptionButton(root, "btnClose", {.pos = {0, -420}, .size = {220, 72}}, "閉じる");
  close.onClick.AddListener([&self] { self.OnClose(); });
  self.btnConsent = engine::Ref<engine::Node>(&consent.node());
  self.btnDissent = engine::Ref<engine::Node>(&dissent.node());
  self.btnClose = engine::Ref<engine::Node>(&close.node());
}
