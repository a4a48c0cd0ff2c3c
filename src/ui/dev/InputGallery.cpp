/*
 * Builds a page where each kind of touch component reports its events in a label of its own. Build
 * makes each widget and attaches its handlers straight away; after that the page changes only when
 * input calls them. Some handlers hold plain references to labels or components of the same page,
 * so those nodes must live as long as the widgets that call the handlers.
 */
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/dev/Galleries.h"
#include "ui/dev/GalleryKit.h"
#include "ui/input/TouchInput.h"
#include "ui/input/UIButtonCustom.h"
#include "ui/input/UICustomButton.h"
#include "ui/input/UIEventLongTap.h"
#include "ui/input/UIEventLongTapeRepeat.h"
#include "ui/input/UITab.h"
#include "ui/input/UITabGroup.h"

namespace ui::dev {
namespace {

using namespace kit;

// The casts cut the fraction towards zero, so (12.7, -3.9) reads "12, -3".
std::string Point(engine::Vector2 p) {
  return mallowfen::Format("{0}, {1}", static_cast<int>(p.x), static_cast<int>(p.y));
}

engine::Text& Caption(engine::Node& parent, const std::string& text) {
  return ui::Label(parent, "Text", ui::Fill(6), 24, text);
}

void Build() {
  engine::Node& page = Page("入力 <size=22>タップ・長押し・タブ</size>");

  // A touch pad that reports what the finger does, in its own units.
  auto& pad = ui::Image(page, "TouchPad", At(20, 76, 600, 200), nullptr, kDark);
  auto& padText = Caption(pad.node(), "タップ・長押し・ドラッグ");
  auto& touch = pad.node().AddComponent<TouchInput>();
  touch.enableLongTap = true;
  touch.useUIposition = true;
  engine::Ref<engine::Text> padRef(&padText);
  // Makes one handler for each event name. The name and the Ref are captured by value, since the
  // parameter is gone when the handler runs, and the Ref is tested in case the label is gone too.
  auto show = [padRef](std::string what) {
    return [padRef, what](engine::Vector2 p) {
      if (padRef) padRef->text = what + "  (" + Point(p) + ")";
    };
  };
  touch.onTap = show("タップ");
  touch.onLongtapStart = show("長押し");
  touch.onLongtapEnd = show("長押し終了");
  touch.onDraging = show("ドラッグ");
  touch.onEndDrag = show("ドラッグ終了");

  // A tap or a long tap on one object.
  auto& card = ui::Image(page, "LongTap", At(20, 296, 290, 110), nullptr, kMauve);
  auto& cardText = Caption(card.node(), "タップ／長押し");
  auto& lt = card.node().AddComponent<UIEventLongTap>();
  lt.onClick.AddListener([&cardText] { cardText.text = "タップしました"; });
  lt.onLongtap.AddListener([&cardText] { cardText.text = "長押ししました"; });

  // A counter that repeats while held.
  auto& rep = ui::Image(page, "Repeat", At(330, 296, 290, 110), nullptr, kMauve);
  auto& repText = Caption(rep.node(), "押し続けると増える: 0");
  auto& repeat = rep.node().AddComponent<UIEventLongTapeRepeat>();
  // bump is copied into both listeners, and the shared pointer makes the copies use one count: a
  // tap and then two repeats show 3. A plain int captured by value would give each listener its
  // own.
  auto count = std::make_shared<int>(0);
  auto bump = [count, &repText] {
    ++*count;
    repText.text = mallowfen::Format("押し続けると増える: {0}", *count);
  };
  repeat.onClick.AddListener(bump);
  repeat.onLongtap.AddListener(bump);

  // Three tabs, the middle one disabled for a moment at start.
  engine::Node& tabs = ui::Box(page, "Tabs", At(20, 426, 600, 80));
  auto& group = tabs.AddComponent<UITabGroup>();
  group.selected = 0;
  const char* names[] = {"ホーム", "コレクション", "ショップ"};
  for (int i = 0; i < 3; ++i) {
    auto& t =
        ui::Image(tabs, "tab" + std::to_string(i), At(i * 202.0f, 0, 196, 80), nullptr, kPink);
    auto& tab = t.node().AddComponent<UITab>();
    tab.isDisabled = i == 2;
    Caption(t.node(), names[i]).SetColor(kBack);
  }
  auto& tabText = ui::Label(page, "TabSelected", At(20, 512, 600, 36), 22, "選択: ホーム");
  // The lambda copies the array of pointers, and the literals they point to last for the whole
  // run, so names stays usable after Build returns. The index must be 0 to 2.
  group.onSelect.AddListener(
      [&tabText, names](int i) { tabText.text = std::string("選択: ") + names[i]; });

  // A button whose picture and icon alpha follow its state, and a switch.
  auto on = Picture("btn_on", 8, 8, [](int, int) { return kGreen; });
  auto off = Picture("btn_off", 8, 8, [](int, int) { return kMauve; });
  auto& face = ui::Image(page, "CustomButton", At(20, 566, 290, 100), on);
  auto& icon =
      ui::Image(face.node(), "icon", {.pos = {-118, 0}, .size = {36, 36}}, nullptr, kYellow);
  Caption(face.node(), "カスタムボタン").SetColor(kBack);
  auto& custom = face.node().AddComponent<UICustomButton>();
  // Both states name the same icon and differ in the picture and the alpha, 1 against 0.3.
  custom.s_enable = {on, &icon, 1};
  custom.s_disable = {off, &icon, 0.3f};

  auto& sw = ui::Button(page, "btnSwitch", At(330, 566, 290, 100), nullptr);
  sw.node().GetComponent<engine::Image>()->SetColor(kMauve);
  Caption(sw.node(), "有効／無効");
  auto& wrapper = sw.node().AddComponent<UIButtonCustom>();
  // The wrapper sits on the switch but acts on the custom button and its face, so the switch
  // itself can still be pressed when that button is off.
  wrapper.button = &custom;
  wrapper.img = &face;
  wrapper.disableColor = {0.6f, 0.6f, 0.6f, 1};
  // Reads the present state at each click, so no separate flag can get out of step with it.
  sw.onClick.AddListener([&wrapper] { wrapper.Interactable(!wrapper.IsInteractable()); });
}

}  // namespace

void RegisterInputGallery() {
  engine::SceneManager::Register("gallery-input", Build);
}

}  // namespace ui::dev
