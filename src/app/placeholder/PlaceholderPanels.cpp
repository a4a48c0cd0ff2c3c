/*
 * Builds simple tab pages, each with a backdrop, a heading and a line for the last call.
 * BuildPlaceholderPage returns the page hidden; Show switches its node and, when turning it on,
 * starts the tune and copies the label into txtCall.
 */
#include "app/placeholder/PlaceholderPanels.h"

#include <string_view>

#include "data/GameData.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace {

const engine::Color kPage = engine::Color::FromRGBA8(0xF6, 0xE7, 0xEE);
const engine::Color kInk = engine::Color::FromRGBA8(0x30, 0x20, 0x30);

engine::Text& InkLabel(engine::Node& parent, const char* name, const ui::Rect& rect, float size,
                       std::string_view text = {}) {
  engine::Text& t = ui::Label(parent, name, rect, size, text);
  t.SetColor(kInk);
  return t;
}

engine::Node& Page(engine::Node& parent, const char* name) {
  engine::Node& root = ui::Stretch(parent, name);
  ui::Image(root, "bg", ui::Fill(), nullptr, kPage);
  return root;
}

// Every out-game tab plays the out-game tune; the same tune again goes on.
void OutGameTune() {
  // Without an audio manager the page still opens, just silently.
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayBGM("BGM_01", GameData::Instance().enableBgmIntro);
}

}  // namespace

// --- PlaceholderPage

void PlaceholderPage::Show(bool active) {
  node().SetActive(active);
  if (active) OutGameTune();
  if (active && txtCall) txtCall->text = label;
}

// --- the pages

namespace {

// The heading of each stand-in page: the tab's name as the footer writes it.
const char* Heading(std::string_view label) {
  // An unknown label gives an empty heading and not null, since InkLabel takes a string_view,
  // which must not be built from a null pointer.
  if (label == "Home") return "ホーム";
  if (label == "Gacha") return "ガチャ";
  if (label == "Collection") return "コレクション";
  return "";
}

}  // namespace

PlaceholderPage& BuildPlaceholderPage(engine::Node& panels, const char* label) {
  engine::Node& root = Page(panels, label);
  auto& page = root.AddComponent<PlaceholderPage>();
  // Needed before the first Show, which copies it into txtCall; that line is empty until then.
  page.label = label;
  InkLabel(root, "txtLabel", {.pos = {0, 200}, .size = {560, 80}}, 44, Heading(label));
  page.txtCall = &InkLabel(root, "txtCall", {.pos = {0, 0}, .size = {560, 60}}, 32);
  root.SetActive(false);
  return page;
}
