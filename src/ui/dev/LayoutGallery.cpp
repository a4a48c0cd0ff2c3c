/*
 * Builds a scene that shows how the layout answers to the screen's shape and insets: a frame in
 * the world seen by the main camera, strips at the top and bottom, and a panel between them that
 * lists the measurements. The camera's setting component is added after the canvas, since it needs
 * a pointer to it. The measurements are read once while building, so the text keeps the values of
 * that moment.
 */
#include <cstdio>
#include <string>

#include "engine/app/App.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/dev/Galleries.h"
#include "ui/dev/GalleryKit.h"
#include "ui/layout/CameraSetting.h"
#include "ui/layout/FooterOffseter.h"
#include "ui/layout/HeaderOffseter.h"
#include "ui/layout/RectOffseter.h"
#include "ui/layout/SafeArea.h"

namespace ui::dev {
namespace {

using namespace kit;

// Gives one decimal place. snprintf never writes past the buffer and cuts a text longer than 31
// characters.
std::string Units(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

void Build() {
  if (engine::App* app = engine::App::Current()) app->SetClearColor(kBack);
  // The world behind: the 9:16 design frame, kept whole by the camera.
  engine::Node& camNode = engine::SceneManager::CreateRoot("Main Camera");
  auto& cam = camNode.AddComponent<engine::Camera>();
  cam.isMain = true;
  engine::Node& frame = engine::SceneManager::CreateRoot("DesignFrame");
  // The scale takes the picture as 0.64 units across, so the frame comes out 1.125 by 2 units, and
  // 1.125 / 2 = 9 / 16.
  frame.transform().localScale = {1.125f / 0.64f, 2.0f / 0.64f, 1};
  frame.AddComponent<engine::SpriteRenderer>().sprite = Picture("design", 64, 64, [](int x, int y) {
    // The rim is two pixels on each side: 0 and 1, 62 and 63. As the picture is stretched more in
    // height, the top and bottom rims look thicker than the side ones.
    bool rim = x < 2 || y < 2 || x > 61 || y > 61;
    return rim ? kGreen : kDark;
  });

  engine::Node& root = engine::SceneManager::CreateRoot("Canvas");
  auto& canvas = root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::CanvasScaler>();
  auto& setting = camNode.AddComponent<CameraSetting>();
  setting.canvas = &canvas;

  // Header and footer at the screen's edges, moved in by the insets.
  auto& header = ui::Image(root, "common_header",
                           {.pos = {0, 0},
                            .size = {0, 100},
                            .anchor = ui::kTopLeft,
                            .pivot = ui::kTop,
                            .anchorMax = ui::kTopRight},
                           nullptr, kMauve);
  header.node().AddComponent<HeaderOffseter>();
  ui::Label(header.node(), "Text", ui::Fill(), 28, "ヘッダー（上の余白だけ下がる）");
  auto& footer = ui::Image(root, "common_footer",
                           {.pos = {0, 0},
                            .size = {0, 110},
                            .anchor = ui::kBottomLeft,
                            .pivot = ui::kBottom,
                            .anchorMax = ui::kBottomRight},
                           nullptr, kMauve);
  footer.node().AddComponent<FooterOffseter>();
  ui::Label(footer.node(), "Text", ui::Fill(), 28, "フッター（下の余白だけ上がる）");

  // A panel between them, pulled in on every edge.
  auto& panel =
      ui::Image(root, "Panel", ui::Fill({.left = 24, .bottom = 134, .right = 24, .top = 124}),
                nullptr, kDark.WithAlpha(0.85f));
  // The fixed margins already clear the strips by 24: 100 + 24 = 124 at the top and 110 + 24 = 134
  // at the bottom. The insets come on top of these, just as they move the strips.
  auto& fit = panel.node().AddComponent<RectOffseter>();
  fit.top = fit.bottom = fit.left = fit.right = true;
  // The two rectangles are read differently. The edges of this one are printed as four margins in
  // canvas units, yMax for the top and xMax for the right, while the next one gives a width and
  // height in pixels.
  const engine::Rect in = mallowfen::SafeArea::GetSafeRect(&canvas);
  const engine::Rect safe = engine::Screen::safeArea();
  std::string info =
      mallowfen::Format("画面 {0}×{1} px\n安全領域 {2}×{3} px\n余白（単位）\n",
                        engine::Screen::width(), engine::Screen::height(),
                        static_cast<int>(safe.width), static_cast<int>(safe.height)) +
      "上 " + Units(in.yMax()) + "　下 " + Units(in.yMin()) + "\n左 " + Units(in.xMin()) + "　右 " +
      Units(in.xMax()) + "\n\n" + "緑の枠は 9:16 のデザイン領域";
  ui::Label(panel.node(), "Info", ui::Fill(24), 28, info).alignment = engine::TextAnchor::UpperLeft;
}

}  // namespace

void RegisterLayoutGallery() {
  engine::SceneManager::Register("gallery-layout", Build);
}

}  // namespace ui::dev
