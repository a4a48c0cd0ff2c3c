/*
 * Builds three hidden windows once and then, in each update, shows or hides them according to what
 * the desktop store, the ad video and the two sign-in services report. Building keeps pointers to
 * the parts that change later, and the update writes the services' state into those parts. Clicks
 * go the other way: a button looks up the service that is waiting at that moment and hands it the
 * answer. No button hides its window; that happens when a later update finds nothing waiting.
 */
#include "services/desktop/DesktopOverlays.h"

#include <cmath>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "platform/AdNetworks.h"
#include "platform/AppleSignIn.h"
#include "platform/LineLogin.h"
#include "platform/Store.h"

namespace {

engine::Node& Box(engine::Node& parent, const char* name, engine::Vector2 pos,
                  engine::Vector2 size) {
  engine::Node& n = parent.AddChild(name);
  n.rect().anchoredPosition = pos;
  n.rect().sizeDelta = size;
  return n;
}

engine::Node& Panel(engine::Node& parent, const char* name, engine::Vector2 pos,
                    engine::Vector2 size, engine::Color color) {
  engine::Node& n = Box(parent, name, pos, size);
  n.AddComponent<engine::Image>().SetColor(color);
  return n;
}

engine::Text& Label(engine::Node& parent, const char* name, engine::Vector2 pos,
                    engine::Vector2 size, float fontSize, const std::string& text) {
  auto& t = Box(parent, name, pos, size).AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = engine::TextAnchor::MiddleCenter;
  // Rich text is off so that markup characters in a product title or price show as plain text. The
  // raycast flag below is off so that a label does not catch clicks meant for the button or field
  // it lies on.
  t.supportRichText = false;
  t.raycastTarget = false;
  t.SetColor(engine::Color::FromRGBA8(0x33, 0x33, 0x33));
  return t;
}

// Returns the button component so that the caller can attach its click. The fixed width of 150
// sets the spacing of the rows: centres 180 apart, as in the store dialog, leave gaps of 30.
engine::Button& Button(engine::Node& parent, const char* name, engine::Vector2 pos,
                       const std::string& text) {
  engine::Node& n = Panel(parent, name, pos, {150, 72}, engine::Color::FromRGBA8(0xE8, 0x6A, 0x9A));
  Label(n, "label", {0, 0}, {150, 72}, 26, text).SetColor(engine::Color::white());
  return n.AddComponent<engine::Button>();
}

// The store the game uses, when it is the desktop one waiting for a person.
platform::DesktopStore* WaitingStore() {
  // The cast gives null when the shared store is some other implementation, and a desktop store
  // without an open question counts as not waiting, so callers need a single null test.
  auto* store = dynamic_cast<platform::DesktopStore*>(&platform::Store::Shared());
  return store && store->question() ? store : nullptr;
}

platform::DesktopLineLogin* WaitingLine() {
  auto* login = dynamic_cast<platform::DesktopLineLogin*>(&platform::LineLogin::Shared());
  return login && login->waitingForPerson() ? login : nullptr;
}

platform::DesktopAppleSignIn* WaitingApple() {
  auto* login = dynamic_cast<platform::DesktopAppleSignIn*>(&platform::AppleSignIn::Shared());
  return login && login->waitingForPerson() ? login : nullptr;
}

}  // namespace

void DesktopOverlays::Awake() {
  Build();
}

// Each window is filled first and switched off as its last step, so nothing is seen until Update
// finds a reason to show it.
void DesktopOverlays::Build() {
  engine::Node& root = node();
  root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
  // Sizes below are meant for a screen of 640 by 1136; a panel 560 wide leaves 40 free on either
  // side.
  root.AddComponent<engine::CanvasScaler>().referenceResolution = {640, 1136};

  // The store's purchase dialog.
  engine::Node& store = root.AddChild("StoreDialog");
  // Anchors at opposite corners with a zero sizeDelta stretch the node over the whole canvas, so
  // its half-transparent black dims all that lies behind the panel.
  store.rect().anchorMin = {0, 0};
  store.rect().anchorMax = {1, 1};
  store.rect().sizeDelta = {0, 0};
  store.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.5f});
  engine::Node& panel = Panel(store, "panel", {0, 0}, {560, 420}, engine::Color::white());
  Label(panel, "title", {0, 150}, {520, 60}, 32, "購入（開発用）");
  storeProduct_ = &Label(panel, "product", {0, 40}, {520, 120}, 26, "");
  // The click handlers keep no store pointer. They ask WaitingStore again, so a click that comes
  // after the question is gone does nothing.
  Button(panel, "btnBuy", {-180, -130}, "購入").onClick.AddListener([] {
    if (auto* s = WaitingStore()) s->Answer(platform::DesktopStore::Decision::Buy);
  });
  Button(panel, "btnCancel", {0, -130}, "キャンセル").onClick.AddListener([] {
    if (auto* s = WaitingStore()) s->Answer(platform::DesktopStore::Decision::Cancel);
  });
  Button(panel, "btnFail", {180, -130}, "失敗").onClick.AddListener([] {
    if (auto* s = WaitingStore()) s->Answer(platform::DesktopStore::Decision::Fail);
  });
  storeDialog_ = &store;
  store.SetActive(false);

  // The ad placeholder.
  engine::Node& ad = root.AddChild("AdOverlay");
  ad.rect().anchorMin = {0, 0};
  ad.rect().anchorMax = {1, 1};
  ad.rect().sizeDelta = {0, 0};
  ad.AddComponent<engine::Image>().SetColor(engine::Color::FromRGBA8(0x20, 0x20, 0x28));
  Label(ad, "title", {0, 120}, {560, 80}, 40, "広告（開発用）").SetColor(engine::Color::white());
  adCountdown_ = &Label(ad, "countdown", {0, 0}, {560, 120}, 72, "3");
  adCountdown_->SetColor(engine::Color::white());
  engine::Node& close = Panel(ad, "btnClose", {250, 500}, {80, 80}, {1, 1, 1, 0.2f});
  Label(close, "label", {0, 0}, {80, 80}, 48, "×").SetColor(engine::Color::white());
  // The countdown is not checked here: a click before it ends reaches Close just as a later one
  // does.
  close.AddComponent<engine::Button>().onClick.AddListener([] {
    if (platform::DesktopAdVideo* video = platform::DesktopAdVideo::Showing()) video->Close();
  });
  adOverlay_ = &ad;
  ad.SetActive(false);

  // The sign-in window of the LINE and Apple stand-ins: an account name of
  // the reference server's sign-in page.
  engine::Node& signIn = root.AddChild("SignInDialog");
  signIn.rect().anchorMin = {0, 0};
  signIn.rect().anchorMax = {1, 1};
  signIn.rect().sizeDelta = {0, 0};
  signIn.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.5f});
  engine::Node& box = Panel(signIn, "panel", {0, 0}, {560, 420}, engine::Color::white());
  signInTitle_ = &Label(box, "title", {0, 150}, {520, 60}, 30, "");
  Label(box, "caption", {0, 80}, {520, 40}, 22, "アカウント名");
  engine::Node& field =
      Panel(box, "account", {0, 20}, {460, 64}, engine::Color::FromRGBA8(0xF2, 0xF2, 0xF2));
  engine::Text& typed = Label(field, "Text", {0, 0}, {440, 64}, 26, "");
  // Overrides the centring that Label sets, so typed text starts at the left edge, 10 units inside
  // the 460 wide box.
  typed.alignment = engine::TextAnchor::MiddleLeft;
  auto& input = field.AddComponent<engine::InputField>();
  input.textComponent = &typed;
  input.characterLimit = 64;
  signInAccount_ = &input;
  // LINE comes first when both services wait; Apple gets the name only when LINE is not waiting.
  // The name is handed on as typed, an empty one included.
  Button(box, "btnLogin", {-100, -130}, "ログイン").onClick.AddListener([this] {
    std::string name = signInAccount_ ? signInAccount_->text() : std::string();
    if (auto* l = WaitingLine()) {
      l->Answer(name);
    } else if (auto* a = WaitingApple()) {
      a->Answer(name);
    }
  });
  Button(box, "btnCancel", {100, -130}, "キャンセル").onClick.AddListener([] {
    if (auto* l = WaitingLine()) {
      l->Cancel();
    } else if (auto* a = WaitingApple()) {
      a->Cancel();
    }
  });
  signInDialog_ = &signIn;
  signIn.SetActive(false);
}

void DesktopOverlays::Update() {
  // The sign-in services answer their callers here, on the main thread.
  platform::LineLogin::Shared().Poll();
  platform::AppleSignIn::Shared().Poll();
  // Read after both polls, so a request that ends during them closes the window in this same
  // frame.
  const bool line = WaitingLine() != nullptr;
  const bool signIn = line || WaitingApple() != nullptr;
  // Title and field are set only in the frame the window appears. Clearing the field in every
  // frame would wipe out what the person is typing.
  if (signInDialog_ && signInDialog_->activeSelf() != signIn) {
    if (signIn && signInTitle_)
      signInTitle_->text = line ? "LINEログイン（開発用）" : "Appleでサインイン（開発用）";
    if (signIn && signInAccount_) signInAccount_->SetText("");
    signInDialog_->SetActive(signIn);
  }
  platform::DesktopStore* store = WaitingStore();
  if (storeDialog_) {
    if (store) {
      const auto& q = *store->question();
      // Written in every frame while a question is open, so a new question that follows at once
      // shows its own product even if the dialog never closed.
      storeProduct_->text = q.title + "\n" + q.price;
    }
    if (storeDialog_->activeSelf() != (store != nullptr)) storeDialog_->SetActive(store != nullptr);
  }
  platform::DesktopAdVideo* video = platform::DesktopAdVideo::Showing();
  if (adOverlay_) {
    // Rounded up, so 2.3 seconds left reads "3" and 0.4 reads "1"; the text goes blank once the
    // video has ended.
    if (video)
      adCountdown_->text =
          video->ended() ? "" : std::to_string(static_cast<int>(std::ceil(video->remaining())));
    if (adOverlay_->activeSelf() != (video != nullptr)) adOverlay_->SetActive(video != nullptr);
  }
}
