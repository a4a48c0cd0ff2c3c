/*
 * Builds a demonstration page of the canvas widgets under the scene name "gallery". Small painters
 * make the sprites in memory, so the page needs no picture files, and placing helpers hang nodes
 * at fixed spots counted from the top left. BuildGallery puts a camera and a star in the world,
 * then a canvas whose safe-area child holds the widgets. Two components run afterwards: one refits
 * that child to the safe area, the other moves a bar and counts frames.
 */
#include "engine/dev/Gallery.h"

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Toggle.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/App.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Text.h"

namespace engine::dev {
namespace {

// Calls `px` for each pixel, with y counted down from the top row, and wraps the result in a
// texture and a sprite. Gives a null sprite when the surface cannot be made. `border` is the
// margin that a sliced image keeps unstretched.
SpritePtr Picture(const char* name, int w, int h, const std::function<Color(int, int)>& px,
                  std::array<float, 4> border = {0, 0, 0, 0}) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* p = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color c = px(x, y);
      // Rows are `pitch` bytes apart, which may be more than 4 * w.
      Uint8* q = p + y * s->pitch + x * 4;
      q[0] = Color::To8(c.r);
      q[1] = Color::To8(c.g);
      q[2] = Color::To8(c.b);
      q[3] = Color::To8(c.a);
    }
  }
  auto tex = Texture::FromSurface(s, name);
  SDL_FreeSurface(s);
  return Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f},
                        border, 100, name);
}

// A rounded frame: a light rim around a dark inside.
SpritePtr FrameSprite() {
  // The border of 16 holds the whole rounded corner, so slicing stretches only straight parts.
  return Picture("frame", 48, 48,
                 [](int x, int y) {
                   // dx and dy are zero between 12 and 35, so d grows only toward the edges and
                   // gives corners of radius 12. At (0, 0) d is about 17 and the pixel is clear;
                   // at (0, 24) it is 12, the rim; at (4, 24) it is 8, the inside.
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
    // The radius swings between 8 and 28 five times per turn, which makes five points, the first
    // one straight to the right.
    float edge = 18 + 10 * std::cos(5 * a);
    return r < edge ? Color::FromRGBA8(0xFF, 0xE0, 0x6A) : Color::clear();
  });
}

// Anchor and pivot both sit at the top left and y is negated, so callers give x to the right and y
// down from the parent's corner.
Node& Box(Node& parent, std::string name, float x, float y, float w, float h) {
  Node& n = parent.AddChild(std::move(name));
  n.rect().anchorMin = n.rect().anchorMax = {0, 1};
  n.rect().pivot = {0, 1};
  n.rect().anchoredPosition = {x, -y};
  n.rect().sizeDelta = {w, h};
  return n;
}

Node& Fill(Node& parent, std::string name, float inset = 0) {
  Node& n = parent.AddChild(std::move(name));
  n.rect().anchorMin = {0, 0};
  n.rect().anchorMax = {1, 1};
  // The size is relative to the anchors, here the whole parent: an inset of 16 in a 360x150 panel
  // leaves 328x118.
  n.rect().sizeDelta = {-2 * inset, -2 * inset};
  return n;
}

Text& Label(Node& n, std::string text, float size, Color color = Color::white(),
            TextAnchor align = TextAnchor::MiddleCenter) {
  auto& t = n.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.alignment = align;
  t.SetColor(color);
  // A label must not catch the pointer, or it would take presses meant for the widget under it.
  t.raycastTarget = false;
  return t;
}

Button& MakeButton(Node& parent, const char* name, const char* text, float x, float y,
                   const SpritePtr& frame) {
  Node& n = Box(parent, name, x, y, 180, 64);
  auto& img = n.AddComponent<Image>();
  img.SetSprite(frame);
  img.SetType(Image::Type::Sliced);
  auto& b = n.AddComponent<Button>();
  Label(Fill(n, "Text"), text, 26);
  return b;
}

// Keeps its node on the screen's safe area.
class SafeAreaPanel : public Component {
 protected:
  // Anchors are fractions of the parent, so the parent has to span the screen. Working them out
  // every frame follows a change of window size or safe area; with a width of 1000, a safe area
  // starting at x = 50 gives an anchor of 0.05.
  void LateUpdate() override {
    Rect safe = Screen::safeArea();
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    UiRect& r = node().rect();
    r.anchorMin = {safe.x / w, safe.y / h};
    r.anchorMax = {safe.xMax() / w, safe.yMax() / h};
    r.sizeDelta = {0, 0};
    r.anchoredPosition = {0, 0};
  }
  // Fits once right away, so the panel does not wait for the first LateUpdate.
  void Awake() override { LateUpdate(); }
};

// Moves the bars so the page shows motion; in fixed steps it is the same
// picture on every run.
class GalleryMotion : public Component {
 public:
  Ref<Image> bar;
  Ref<Text> counter;

 protected:
  void Update() override {
    ++frames_;
    // Counts frames rather than seconds. The bar climbs from 0.35 toward 0.65 over 120 frames,
    // then drops back: frame 60 shows 0.5.
    if (bar) bar->SetFillAmount(0.35f + 0.3f * std::fmod(frames_ / 120.0f, 1.0f));
    if (counter) counter->text = "フレーム <color=#FBFF8E>" + std::to_string(frames_) + "</color>";
  }

 private:
  int frames_ = 0;
};

void BuildGallery() {
  if (App* app = App::Current()) app->SetClearColor(Color::FromRGBA8(0x1A, 0x15, 0x26));
  SpritePtr frame = FrameSprite();
  SpritePtr checker = CheckerSprite();
  SpritePtr star = StarSprite();

  // The world behind the UI.
  Node& camNode = SceneManager::CreateRoot("Main Camera");
  auto& cam = camNode.AddComponent<Camera>();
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
  Node& title = Box(safe, "Title", 20, 16, 600, 110);
  auto& tt = Label(title,
                   "ウィジェット<color=#F29EC4>ギャラリー</color>\n"
                   "<size=20><color=#FBFF8E>イベント期間：</color>12月1日〜<b>12月31日</b></size>",
                   40, Color::white(), TextAnchor::UpperLeft);
  tt.lineSpacing = 1.1f;
  title.AddComponent<Outline>().effectColor = Color(0, 0, 0, 0.8f);
  title.AddComponent<Shadow>().effectDistance = {2, -3};

  // A sliced frame with wrapped Japanese text in it.
  Node& panel = Box(safe, "Frame", 20, 136, 360, 150);
  auto& pimg = panel.AddComponent<Image>();
  pimg.SetSprite(frame);
  pimg.SetType(Image::Type::Sliced);
  Label(Fill(panel, "Body", 16),
        "大富豪は、手札を早く出し切った人が勝ちのゲームです。「革命」が起きると強さが逆転します。",
        20, Color::white(), TextAnchor::UpperLeft);

  // Filled bars: one horizontal that moves, one vertical.
  Node& barBack = Box(safe, "BarBack", 400, 136, 220, 28);
  barBack.AddComponent<Image>().SetColor(Color::FromRGBA8(0x44, 0x3A, 0x5E));
  Node& barNode = Fill(barBack, "Bar", 3);
  auto& bar = barNode.AddComponent<Image>();
  bar.SetColor(Color::FromRGBA8(0x6A, 0xE0, 0x9A));
  bar.SetType(Image::Type::Filled);
  bar.SetFillAmount(0.35f);
  Node& vbar = Box(safe, "Gauge", 400, 176, 28, 110);
  auto& v = vbar.AddComponent<Image>();
  v.SetColor(Color::FromRGBA8(0xF2, 0x9E, 0xC4));
  v.SetType(Image::Type::Filled);
  v.SetFillMethod(Image::FillMethod::Vertical);
  v.SetFillAmount(0.6f);
  Node& count = Box(safe, "Counter", 440, 176, 180, 40);
  Text& counter = Label(count, "", 22, Color::white(), TextAnchor::MiddleLeft);
  auto& motion = root.AddComponent<GalleryMotion>();
  motion.bar = &bar;
  motion.counter = &counter;

  // Buttons and toggles.
  MakeButton(safe, "btnOk", "OK", 20, 300, frame);
  auto& off = MakeButton(safe, "btnDisabled", "無効", 210, 300, frame);
  off.SetInteractable(false);
  Node& group = Box(safe, "Tabs", 400, 300, 220, 64);
  auto& tg = group.AddComponent<ToggleGroup>();
  for (int i = 0; i < 3; ++i) {
    Node& t = Box(group, "Tab" + std::to_string(i), i * 74.0f, 0, 70, 64);
    t.AddComponent<Image>().SetColor(Color::FromRGBA8(0x44, 0x3A, 0x5E));
    auto& toggle = t.AddComponent<Toggle>();
    Node& mark = Fill(t, "Checkmark", 6);
    mark.AddComponent<Image>().SetColor(Color::FromRGBA8(0xF2, 0x9E, 0xC4));
    Label(Fill(t, "Label"), std::to_string(i + 1), 24);
    toggle.graphic = mark.GetComponent<Image>();
    toggle.SetGroup(&tg);
    // The second tab starts chosen, set after joining the group and without raising a change
    // event.
    if (i == 1) toggle.SetIsOnWithoutNotify(true);
  }

  // A scrolling list laid out by a vertical group and a fitter.
  Node& list = Box(safe, "List", 20, 384, 300, 330);
  list.AddComponent<Image>().SetColor(Color::FromRGBA8(0x2B, 0x22, 0x3D));
  list.AddComponent<Mask>();
  auto& scroll = list.AddComponent<ScrollView>();
  scroll.horizontal = false;
  Node& content = list.AddChild("Content");
  // Hangs from the top edge across the full width and grows downward. The height starts at zero
  // because the fitter sets it from the rows: 24 * 48 + 23 * 6 + 16 = 1306, far more than the
  // list's 330, so it scrolls.
  content.rect().anchorMin = {0, 1};
  content.rect().anchorMax = {1, 1};
  content.rect().pivot = {0.5f, 1};
  content.rect().sizeDelta = {0, 0};
  auto& vg = content.AddComponent<VerticalLayoutGroup>();
  vg.padding = {8, 8, 8, 8};
  vg.spacing = 6;
  vg.childForceExpandHeight = false;
  content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &content;
  for (int i = 0; i < 24; ++i) {
    Node& row = content.AddChild("Row" + std::to_string(i));
    row.AddComponent<Image>().SetColor(i % 2 ? Color::FromRGBA8(0x3A, 0x30, 0x55)
                                             : Color::FromRGBA8(0x44, 0x3A, 0x5E));
    row.AddComponent<Button>();
    row.AddComponent<LayoutElement>().preferredHeightValue = 48;
    // The score is a fixed scramble of the row number, the same on each run: rows 1 to 3 get 0,
    // 7919 and 5838.
    Label(Fill(row, "Text", 6),
          "行 " + std::to_string(i + 1) + "：<color=#6AE09A>スコア</color> " +
              std::to_string((i * 7919) % 10000),
          22, Color::white(), TextAnchor::MiddleLeft);
  }

  // A masked region: a tilted, tiled picture cut by its parent.
  Node& window = Box(safe, "Masked", 340, 384, 280, 150);
  window.AddComponent<Image>().SetColor(Color::white());
  // The white image only gives the mask its shape and is not drawn itself.
  window.AddComponent<Mask>().showMaskGraphic = false;
  Node& tiles = window.AddChild("Tiles");
  // Half of 420 is more than the window's half diagonal of about 159, so the tilted square leaves
  // no corner of the window bare when both share a centre.
  tiles.rect().sizeDelta = {420, 420};
  tiles.transform().localRotation = Quaternion::Euler(0, 0, 20);
  auto& timg = tiles.AddComponent<Image>();
  timg.SetSprite(checker);
  timg.SetType(Image::Type::Tiled);
  // As a child of the tiles it takes on their tilt and is cut by the same mask.
  Node& big = tiles.AddChild("Star");
  big.rect().sizeDelta = {160, 160};
  big.AddComponent<Image>().SetSprite(star);

  // A grid of small cells.
  Node& grid = Box(safe, "Grid", 340, 548, 280, 170);
  auto& gg = grid.AddComponent<GridLayoutGroup>();
  // Four columns take 4 * 60 + 3 * 10 = 270 of the 280 width, so the 12 cells fill three rows.
  gg.cellSize = {60, 48};
  gg.spacing = {10, 8};
  gg.padding = {2, 2, 4, 4};
  for (int i = 0; i < 12; ++i) {
    Node& cell = grid.AddChild("Cell" + std::to_string(i));
    // Dividing by 11 makes the last cell, i = 11, reach the end colour exactly.
    cell.AddComponent<Image>().SetColor(Color::Lerp(Color::FromRGBA8(0x6A, 0xE0, 0x9A),
                                                    Color::FromRGBA8(0xF2, 0x9E, 0xC4), i / 11.0f));
    Label(Fill(cell, "n"), std::to_string(i + 1), 20, Color::FromRGBA8(0x1A, 0x15, 0x26));
  }

  // A text field and a dropdown.
  Node& input = Box(safe, "Input", 20, 730, 380, 64);
  auto& iimg = input.AddComponent<Image>();
  iimg.SetSprite(frame);
  iimg.SetType(Image::Type::Sliced);
  Node& itext = Fill(input, "Text", 14);
  Label(itext, "", 24, Color::white(), TextAnchor::MiddleLeft);
  Node& ph = Fill(input, "Placeholder", 14);
  Label(ph, "名前を入力", 24, Color(1, 1, 1, 0.45f), TextAnchor::MiddleLeft);
  auto& field = input.AddComponent<InputField>();
  // The field works on two overlapping labels with the same inset: the typed text and the paler
  // hint.
  field.textComponent = itext.GetComponent<Text>();
  field.placeholder = ph.GetComponent<Text>();
  field.characterLimit = 10;

  Node& dd = Box(safe, "Dropdown", 420, 730, 200, 64);
  auto& dimg = dd.AddComponent<Image>();
  dimg.SetSprite(frame);
  dimg.SetType(Image::Type::Sliced);
  Node& cap = Fill(dd, "Label", 14);
  auto& dropdown = dd.AddComponent<Dropdown>();
  dropdown.captionText = &Label(cap, "", 24, Color::white(), TextAnchor::MiddleLeft);
  dropdown.AddOptions({"<color=#F29EC4>Sorrel</color>", "<color=#6AE09A>Tansy</color>",
                       "<color=#FBFF8E>Yarrow</color>", "TRAINEE"});

  // A raw picture and a semi-transparent group.
  Node& raw = Box(safe, "Raw", 20, 810, 120, 120);
  auto& ri = raw.AddComponent<RawImage>();
  ri.SetTexture(star->texture);
  ri.SetColor(Color::FromRGBA8(0x6A, 0xE0, 0x9A));
  ri.SetUvRect({0, 0, 1, 1});
  Node& faded = Box(safe, "Faded", 160, 810, 460, 120);
  // Set on the parent, the alpha fades both the frame image and the label below it.
  faded.AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& fimg = faded.AddComponent<Image>();
  fimg.SetSprite(frame);
  fimg.SetType(Image::Type::Sliced);
  Label(Fill(faded, "Text", 12), "半透明のグループ\n<size=18>CanvasGroup alpha 0.5</size>", 26);
}

}  // namespace

void RegisterGallery() {
  // Only names the builder; no node is created here.
  SceneManager::Register("gallery", BuildGallery);
}

}  // namespace engine::dev
