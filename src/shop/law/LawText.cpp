#include "shop/law/LawText.h"

#include <chrono>
#include <utility>

#include "app/terms/Terms.h"
#include "data/HttpPoller.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/ConstDefine.h"
#include "platform/Http.h"
#include "ui/Indicator.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

LawText::LawText() = default;
LawText::~LawText() = default;

std::string LawText::UrlOf(int urlType) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstUrlList) return MstUrlList().GetUrl(urlType);
  return master->mstUrlList->GetUrl(urlType);
}

void LawText::ShowLawText(const std::string& url) {
  if (url.empty()) return;
  StartRoutine(DownLoadLawText(url));
}

void LawText::Initialize() {
  if (body) body->text.clear();
}

engine::Routine LawText::DownLoadLawText(std::string url) {
  Indicator::Show(1.0f);
  if (!Terms::IsWebAddress(url)) {
    // Only the text server's web addresses are fetched.
    Indicator::Hide();
    failed_ = true;
    co_return;
  }
  platform::HttpOptions options;
  options.stallLimit = std::chrono::seconds(Terms::kStallSeconds);
  options.maxBodyBytes = Terms::kMaxTextBytes;
  HttpPoller::Ensure();
  request_ = platform::Http::Shared().Get(url, options);
  co_await engine::WaitUntil{[this] { return !request_ || request_->IsDone(); }};
  Indicator::Hide();
  std::unique_ptr<platform::HttpRequest> request = std::move(request_);
  if (!request || request->Outcome() != platform::HttpOutcome::Done) {
    // Reported from the next frame: the dialog covers this popup, which
    // stops its routines, and this one must not be inside it then.
    failed_ = true;
    co_return;
  }
  if (body) body->text = Terms::ToNoBreakSpaces(request->Body());
}

void LawText::Update() {
  if (!failed_) return;
  failed_ = false;
  OnDownLoadFailed();
}

void LawText::OnDownLoadFailed() {
  engine::Ref<LawText> self(this);
  MenuPopup::ShowDialogOK(
      "", ConstDefine::TXT_NetworkError,
      [self] {
        if (LawText* t = self.get()) t->Close();
      },
      false);
}

void LawText::OnDestroy() {
  // Destroyed while its text is on the way (the stack cleared): the busy
  // indicator it showed goes with it.
  if (request_) {
    request_.reset();
    Indicator::Hide();
  }
}

void LawText::OnClose() {
  popupsound::Button();
  Close();
}

namespace {

template <class T>
T& BuildLawText(engine::Node& root, const char* heading) {
  popupui::Panel(root, {600, 1000});
  auto& self = root.AddComponent<T>();
  popupui::Text(root, "txtTitle", {.pos = {0, 450}, .size = {560, 60}}, 30, heading);
  // A scrolled, masked view: the text grows with its lines.
  engine::Node& content =
      ui::VerticalScrollView(root, "view", {.pos = {0, 20}, .size = {560, 800}}).content;
  content.AddComponent<engine::VerticalLayoutGroup>().childForceExpandHeight = false;
  // Legal texts are shown as written: markup in them stays literal.
  engine::Text& text = ui::PlainLabel(content, "body", ui::Fill(), 20);
  text.SetColor(popupui::kInk);
  text.alignment = engine::TextAnchor::UpperLeft;
  text.verticalOverflow = engine::VerticalWrapMode::Overflow;
  self.body = &text;
  popupui::CaptionButton(root, "btnClose", {.pos = {0, -430}, .size = {220, 72}}, "閉じる")
      .onClick.AddListener([&self] { self.OnClose(); });
  return self;
}

}  // namespace

engine::Template<Tokuteishoutori> TokuteishoutoriTemplate() {
  return {"Tokuteishoutori", [](engine::Node& root) -> Tokuteishoutori& {
            return BuildLawText<Tokuteishoutori>(root, "特定商取引法に基づく表記");
          }};
}

engine::Template<Shikin> ShikinTemplate() {
  return {"Shikin", [](engine::Node& root) -> Shikin& {
            return BuildLawText<Shikin>(root, "資金決済法に基づく表示");
          }};
}
