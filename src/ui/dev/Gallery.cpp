/*
 * Builds the "gallery" scene, one page that sets the engine's widgets side by side. BuildGallery
 * first draws its pictures pixel by pixel, then makes a camera and a star in the world, and a
 * canvas whose content hangs under a node kept on the safe area. Two components go on working
 * after the build: SafeAreaPanel refits its node on every late update, and GalleryMotion moves a
 * bar and a frame counter.
 */
#include "ui/dev/Gallery.h"

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/app/App.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"

namespace ui::dev {
namespace {

using namespace engine;
// The engine's widget types, not the vocabulary's functions of the same names.
using engine::Button;
using engine::Image;
using engine::Rect;

// Draws a w by h picture by asking px for the colour of each pixel, row by row from y = 0. Returns
// null when SDL can't make the surface. The border holds the margins for slicing and stays zero
// for pictures that are not sliced.
SpritePtr Picture(const char* name, int w, int h, const std::function<Color(int, int)>& px,
                  std::array<float, 4> border = {0, 0, 0, 0}) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* p = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color c = px(x, y);
      // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes. The RGBA32 format
      // keeps the bytes in r, g, b, a order on any machine, which the four writes below rely on.
      Uint8* q = p + y * s->pitch + x * 4;
      q[0] = Color::To8(c.r);
      q[1] = Color::To8(c.g);
      q[2] = Color::To8(c.b);
      q[3] = Color::To8(c.a);
    }
  }
  auto tex = Texture::FromSurface(s, name);
  // The surface belongs to this function, so it is freed once the texture has been made from it.
  SDL_FreeSurface(s);
  return Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f},
                        border, 100, name);
}

// A rounded frame: a light rim around a dark inside.
SpritePtr FrameSprite() {
  // The 16 pixel border is wider than the 12 pixel corner radius, so slicing keeps the round
  // corners unstretched.
  return Picture("frame", 48, 48,
                 [](int x, int y) {
                   // dx and dy measure how far the pixel lies outside an inner square from 12 to
                   // 35, which gives straight sides and round corners. At (0, 0) d is about 17, so
                   // the pixel is clear; at (0, 24) it is 12, the rim; at (4, 24) it is 8, the
                   // dark inside.
                   float dx = std::max({0.0f, 12.0f - x, x - 35.0f});
                   float dy = std::max({0.0f, 12.0f - y, y - 35.0f});
                   float d = std::sqrt(dx * dx + dy * dy);
                   if (d > 12) return Color::clear();
                   if (d > 8) return Color::FromRGBA8(0xF2, 0x9E, 0xC4);
                   return Color::FromRGBA8(0x2B, 0x22, 0x3D, 0xF0);
                 },
                 {16, 16, 16, 16});
}

SpritePtr CheckerSprite() {
  // Cells are 8 pixels wide, so the picture holds two by two of them and repeats without a seam
  // when tiled.
  return Picture("checker", 16, 16, [](int x, int y) {
    return ((x / 8) + (y / 8)) % 2 ? Color::FromRGBA8(0x58, 0x4A, 0x7A)
                                   : Color::FromRGBA8(0x3A, 0x30, 0x55);
  });
}

SpritePtr StarSprite() {
  return Picture("star", 64, 64, [](int x, int y) {
    float dx = x - 31.5f, dy = y - 31.5f;
    float r = std::sqrt(dx * dx + dy * dy);
    float a = std::atan2(dy, dx);
    // The outline's radius depends on the angle: 28 at a = 0 and every 72 degrees from there, 8
    // halfway between, which makes five points. The longest reach of 28 stays inside the picture,
    // whose centre is at 31.5.
    float edge = 18 + 10 * std::cos(5 * a);
    return r < edge ? Color::FromRGBA8(0xFF, 0xE0, 0x6A) : Color::clear();
  });
}

// The gallery is laid out from the top left of the safe area, y down.
ui::Rect At(float x, float y, float w, float h) {
  // The layout's y grows upward, so y is negated: At(20, 136, ...) puts the corner 20 to the right
  // of and 136 below the top left.
  return {.pos = {x, -y}, .size = {w, h}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft};
}

Button& MakeButton(Node& parent, const char* name, const char* text, float x, float y,
                   const SpritePtr& frame) {
  // The size is fixed at 180 by 64, so buttons at x = 20 and x = 210 stand 10 apart.
  return ui::CaptionButton(parent, name, At(x, y, 180, 64), text, engine::Color::white(),
                           {.sprite = frame});
}

// Keeps its node on the screen's safe area.
class SafeAreaPanel : public Component {
 protected:
  void LateUpdate() override {
    Rect safe = Screen::safeArea();
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    UiRect& r = node().rect();
    // Anchors are fractions of the screen, so the pixel values are divided by its size: safe.x =
    // 32 on a screen 640 wide gives 0.05. With size delta and offset at zero, the node fills
    // exactly the area between the anchors.
    r.anchorMin = {safe.x / w, safe.y / h};
    r.anchorMax = {safe.xMax() / w, safe.yMax() / h};
    r.sizeDelta = {0, 0};
    r.anchoredPosition = {0, 0};
  }
  // Fits the node at once, so it is already in place before the first late update. Repeating the
  // fit later follows changes of the screen or its safe area.
  void Awake() override { LateUpdate(); }
};

// Moves the bars so the page shows motion; in fixed steps it is the same
// picture on every run.
class GalleryMotion : public Component {
 public:
  // Either may be left unset; Update skips the one that is missing.
  Ref<Image> bar;
  Ref<Text> counter;

 protected:
  void Update() override {
    ++frames_;
    // The fill climbs from 0.35 to just under 0.65 over 120 frames and then drops back; frame 60
    // gives 0.5.
    if (bar) bar->SetFillAmount(0.35f + 0.3f * std::fmod(frames_ / 120.0f, 1.0f));
    if (counter) counter->text = mallowfen::Format("フレーム <color=#FBFF8E>{0}</color>", frames_);
  }

 private:
  int frames_ = 0;
};

void BuildGallery() {
  if (App* app = App::Current()) app->SetClearColor(Color::FromRGBA8(0x1A, 0x15, 0x26));
  SpritePtr frame = FrameSprite();
  SpritePtr checker = CheckerSprite();
  SpritePtr star = StarSprite();
  const Color dark = Color::FromRGBA8(0x2B, 0x22, 0x3D);
  const Color shade = Color::FromRGBA8(0x3A, 0x30, 0x55);
  const Color mauve = Color::FromRGBA8(0x44, 0x3A, 0x5E);
  const Color pink = Color::FromRGBA8(0xF2, 0x9E, 0xC4);
  const Color green = Color::FromRGBA8(0x6A, 0xE0, 0x9A);

  // The world behind the UI.
  Node& camNode = SceneManager::CreateRoot("Main Camera");
  auto& cam = camNode.AddComponent<Camera>();
  // Half the height of the view in world units, so the camera shows 11.36 units from top to
  // bottom.
  cam.orthographicSize = 5.68f;
  cam.isMain = true;
  Node& starNode = SceneManager::CreateRoot("Star");
  starNode.transform().localPosition = {2.2f, -4.2f, 0};
  starNode.transform().localScale = {2, 2, 1};
  starNode.AddComponent<SpriteRenderer>().sprite = star;

  Node& root = SceneManager::CreateRoot("Canvas");
  root.AddComponent<Canvas>();
  root.AddComponent<CanvasScaler>();
  Node& safe = root.AddChild("SafeArea");
  safe.AddComponent<SafeAreaPanel>();

  // Title with colours, sizes, bold, outline and shadow.
  auto& title =
      ui::Label(safe, "Title", At(20, 16, 600, 110), 40,
                "ウィジェット<color=#F29EC4>ギャラリー</color>\n"
                "<size=20><color=#FBFF8E>イベント期間：</color>12月1日〜<b>12月31日</b></size>");
  title.alignment = TextAnchor::UpperLeft;
  title.lineSpacing = 1.1f;
  title.node().AddComponent<Outline>().effectColor = Color(0, 0, 0, 0.8f);
  title.node().AddComponent<Shadow>().effectDistance = {2, -3};

  // A sliced frame with wrapped Japanese text in it.
  auto& panel = ui::Image(safe, "Frame", At(20, 136, 360, 150), frame);
  ui::Label(
      panel.node(), "Body", ui::Fill(16), 20,
      "大富豪は、手札を早く出し切った人が勝ちのゲームです。「革命」が起きると強さが逆転します。")
      .alignment = TextAnchor::UpperLeft;

  // Filled bars: one horizontal that moves, one vertical.
  auto& barBack = ui::Image(safe, "BarBack", At(400, 136, 220, 28), nullptr, mauve);
  auto& bar = ui::Image(barBack.node(), "Bar", ui::Fill(3), nullptr, green);
  bar.SetType(Image::Type::Filled);
  // Equals the low end of GalleryMotion's range, so the bar does not jump when the motion starts.
  bar.SetFillAmount(0.35f);
  auto& gauge = ui::Image(safe, "Gauge", At(400, 176, 28, 110), nullptr, pink);
  gauge.SetType(Image::Type::Filled);
  gauge.SetFillMethod(Image::FillMethod::Vertical);
  gauge.SetFillAmount(0.6f);
  auto& counter = ui::Label(safe, "Counter", At(440, 176, 180, 40), 22);
  counter.alignment = TextAnchor::MiddleLeft;
  auto& motion = root.AddComponent<GalleryMotion>();
  motion.bar = &bar;
  motion.counter = &counter;

  // Buttons and toggles.
  MakeButton(safe, "btnOk", "OK", 20, 300, frame);
  MakeButton(safe, "btnDisabled", "無効", 210, 300, frame).SetInteractable(false);
  Node& tabs = ui::Box(safe, "Tabs", At(400, 300, 220, 64));
  auto& group = tabs.AddComponent<ToggleGroup>();
  for (int i = 0; i < 3; ++i) {
    auto& tab =
        ui::Image(tabs, "Tab" + std::to_string(i), At(i * 74.0f, 0, 70, 64), nullptr, mauve);
    auto& toggle = tab.node().AddComponent<Toggle>();
    toggle.graphic = &ui::Image(tab.node(), "Checkmark", ui::Fill(6), nullptr, pink);
    ui::Label(tab.node(), "Label", ui::Fill(), 24, mallowfen::Format("{0}", i + 1));
    toggle.SetGroup(&group);
    // The second tab starts selected, set without notifying so that no listener runs during the
    // build.
    if (i == 1) toggle.SetIsOnWithoutNotify(true);
  }

  // A scrolling list laid out by a vertical group and a fitter.
  auto& listBack = ui::Image(safe, "List", At(20, 384, 300, 330), nullptr, dark);
  Node& list = listBack.node();
  list.AddComponent<Mask>();
  auto& scroll = list.AddComponent<ScrollView>();
  scroll.horizontal = false;
  // The anchors run along the list's whole top edge, so a width of 0 means as wide as the list.
  // The height comes from the fitter below, and the top pivot makes the content grow downward.
  Node& content = ui::Box(
      list, "Content",
      {.size = {0, 0}, .anchor = ui::kTopLeft, .pivot = ui::kTop, .anchorMax = ui::kTopRight});
  auto& vg = content.AddComponent<VerticalLayoutGroup>();
  vg.padding = {8, 8, 8, 8};
  vg.spacing = 6;
  vg.childForceExpandHeight = false;
  // The 24 rows need 24 * 48 + 23 * 6 + 16 = 1306 units with spacing and padding, far more than
  // the list's 330, so there is something to scroll.
  content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &content;
  for (int i = 0; i < 24; ++i) {
    Node& row = ui::ListItem(content, i);
    row.AddComponent<Image>().SetColor(i % 2 ? shade : mauve);
    row.AddComponent<Button>();
    row.AddComponent<LayoutElement>().preferredHeightValue = 48;
    // The product scatters the scores but gives the same ones on every run: 0, 7919 and 5838 for
    // the first three rows.
    ui::Label(
        row, "Text", ui::Fill(6), 22,
        mallowfen::Format("行 {0}：<color=#6AE09A>スコア</color> {1}", i + 1, (i * 7919) % 10000))
        .alignment = TextAnchor::MiddleLeft;
  }

  // A masked region: a tilted, tiled picture cut by its parent.
  auto& window = ui::Image(safe, "Masked", At(340, 384, 280, 150), nullptr);
  // The window's image still sets the shape of the cut but is not drawn itself.
  window.node().AddComponent<Mask>().showMaskGraphic = false;
  // Half its side is 210, more than the window's half diagonal of about 159, so while the two
  // share a centre no rotation can bare a corner of the window.
  auto& tiles = ui::Image(window.node(), "Tiles", {.size = {420, 420}}, checker);
  tiles.node().transform().localRotation = Quaternion::Euler(0, 0, 20);
  tiles.SetType(Image::Type::Tiled);
  ui::Image(tiles.node(), "Star", {.size = {160, 160}}, star);

  // A grid of small cells.
  Node& grid = ui::Box(safe, "Grid", At(340, 548, 280, 170));
  auto& gg = grid.AddComponent<GridLayoutGroup>();
  // Four columns take 4 * 60 + 3 * 10 = 270 and three rows 3 * 48 + 2 * 8 = 160, so with the
  // padding all 12 cells fit in 280 by 170.
  gg.cellSize = {60, 48};
  gg.spacing = {10, 8};
  gg.padding = {2, 2, 4, 4};
  for (int i = 0; i < 12; ++i) {
    Node& cell = ui::ListItem(grid, i);
    // Dividing by 11, the last index, makes the first cell pure green and the last pure pink.
    cell.AddComponent<Image>().SetColor(Color::Lerp(green, pink, i / 11.0f));
    ui::Label(cell, "n", ui::Fill(), 20, mallowfen::Format("{0}", i + 1))
        .SetColor(Color::FromRGBA8(0x1A, 0x15, 0x26));
  }

  // A text field (what the player types is plain text) and a dropdown.
  auto& input = ui::Image(safe, "Input", At(20, 730, 380, 64), frame);
  auto& typed = ui::PlainLabel(input.node(), "Text", ui::Fill(14), 24);
  typed.alignment = TextAnchor::MiddleLeft;
  auto& hint = ui::Label(input.node(), "Placeholder", ui::Fill(14), 24, "名前を入力");
  hint.alignment = TextAnchor::MiddleLeft;
  hint.SetColor(Color(1, 1, 1, 0.45f));
  auto& field = input.node().AddComponent<InputField>();
  field.textComponent = &typed;
  field.placeholder = &hint;
  field.characterLimit = 10;

  auto& dd = ui::Image(safe, "Dropdown", At(420, 730, 200, 64), frame);
  auto& caption = ui::Label(dd.node(), "Label", ui::Fill(14), 24);
  caption.alignment = TextAnchor::MiddleLeft;
  auto& dropdown = dd.node().AddComponent<Dropdown>();
  dropdown.captionText = &caption;
  dropdown.AddOptions({"<color=#F29EC4>Sorrel</color>", "<color=#6AE09A>Tansy</color>",
                       "<color=#FBFF8E>Yarrow</color>", "TRAINEE"});

  // A raw picture and a semi-transparent group.
  auto& ri = ui::Box(safe, "Raw", At(20, 810, 120, 120)).AddComponent<RawImage>();
  ri.SetTexture(star->texture);
  ri.SetColor(green);
  ri.SetUvRect({0, 0, 1, 1});
  auto& faded = ui::Image(safe, "Faded", At(160, 810, 460, 120), frame);
  // The group's alpha covers the frame and the text under it, so neither needs a transparent
  // colour of its own.
  faded.node().AddComponent<CanvasGroup>().alpha = 0.5f;
  ui::Label(faded.node(), "Text", ui::Fill(12), 26,
            "半透明のグループ\n<size=18>CanvasGroup alpha 0.5</size>");
}

}  // namespace

void RegisterGallery() {
  SceneManager::Register("gallery", BuildGallery);
}

}  // namespace ui::dev
