/*
 * Plants known faults on a small canvas and checks the words UiDriver answers with. Nodes are
 * placed under the fixture's canvas, a frame is stepped, and CoverOf, ClipOf or PictureOf is then
 * asked about a node by its path; an empty string means no fault was found. In these look checks a
 * change to the tree is followed by another step before the next question. The last test drives
 * input instead, clearing a field and typing into it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"
#include "support/PlaceNode.h"
#include "support/UiDriver.h"

// The checks of what a player sees that the walks use: covered, clipped,
// picture. Each fixture plants the fault the check must name.
namespace {

using engine::Node;
using engine::Rect;

using support::Place;

// A solid, opaque 4 x 4 sprite. The name goes to both the texture and the sprite and is the one
// thing that differs between two such pictures. The surface is freed here once the texture has
// been made from it.
engine::SpritePtr Picture(const std::string& name) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  auto t = engine::Texture::FromSurface(s, name);
  SDL_FreeSurface(s);
  return engine::Sprite::Create(t, name);
}

class UiDriverLookTest : public support::HeadlessApp {
 protected:
  // The HeadlessApp base and the member initialisers below run before this body, so the canvas
  // node already exists here and ui has bound the base's app and frames.
  UiDriverLookTest() {
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
  }
  Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  support::UiDriver ui{app, frames};
};

TEST_F(UiDriverLookTest, ANodeDrawnOverTheCentreCoversButtonsAndLabels) {
  Node& button = Place(canvas, "btnPlay", {100, 100, 200, 80});
  button.AddComponent<engine::Image>();
  button.AddComponent<engine::Button>();
  Node& label = Place(canvas, "txtGuide", {100, 400, 300, 60});
  label.AddComponent<engine::Text>().raycastTarget = false;  // labels let taps through
  frames.Step();
  EXPECT_EQ(ui.CoverOf("Canvas/btnPlay"), "");
  // The label does not take taps, yet it must still be found at its own centre. The check
  // therefore has to turn raycastTarget on for a moment, which is why the next line looks at the
  // flag again.
  EXPECT_EQ(ui.CoverOf("Canvas/txtGuide"), "");
  EXPECT_FALSE(label.GetComponent<engine::Text>()->raycastTarget) << "the check sets it back";

  // A bar drawn later over both (as a stamp bar over the hand would be).
  Node& bar = Place(canvas, "stampBar", {0, 90, 640, 400});
  // The bar reaches from y 90 to 490, so it holds both centres: the button's at (200, 140) and the
  // label's at (250, 430).
  bar.AddComponent<engine::Image>();
  frames.Step();
  EXPECT_EQ(ui.CoverOf("Canvas/btnPlay"), "covered by Canvas/stampBar");
  EXPECT_EQ(ui.CoverOf("Canvas/txtGuide"), "covered by Canvas/stampBar");

  // A child of the node itself does not cover it; a hidden node is not seen.
  bar.SetActive(false);
  // This image fills the button and so lies over its centre just as the bar did, but it belongs to
  // the button's own subtree and must not be reported.
  Place(button, "Text", {0, 0, 200, 80}).AddComponent<engine::Image>();
  frames.Step();
  EXPECT_EQ(ui.CoverOf("Canvas/btnPlay"), "");
  EXPECT_EQ(ui.CoverOf("Canvas/stampBar"), "not shown");
  EXPECT_EQ(ui.CoverOf("Canvas/nowhere"), "no such node");
  // The canvas node is active but carries only Canvas and CanvasScaler, with no image or text, so
  // this answer differs from a hidden node and from a wrong path.
  EXPECT_EQ(ui.CoverOf("Canvas"), "nothing of it is drawn at its centre");
}

TEST_F(UiDriverLookTest, ARectangleReachingPastTheScreenOrItsParentIsClipped) {
  Node& panel = Place(canvas, "panel", {20, 20, 600, 300});
  panel.AddComponent<engine::Image>();
  Place(panel, "inside", {10, 10, 100, 40});
  // Its right edge is at 510 + 100 = 610 inside a panel 600 wide, so it leaves the panel by 10. On
  // the screen it ends at 20 + 610 = 630, which still fits, so the answer depends on the frame
  // named in the second argument.
  Place(panel, "pastTheRight", {510, 10, 100, 40});
  Place(canvas, "offTheBottom", {0, 1100, 200, 80});
  frames.Step();
  EXPECT_EQ(ui.ClipOf("Canvas/panel/inside"), "");
  EXPECT_EQ(ui.ClipOf("Canvas/panel/inside", "Canvas/panel"), "");
  EXPECT_EQ(ui.ClipOf("Canvas/panel/pastTheRight"), "") << "still on the screen";
  EXPECT_NE(ui.ClipOf("Canvas/panel/pastTheRight", "Canvas/panel"), "");
  const std::string off = ui.ClipOf("Canvas/offTheBottom");
  EXPECT_NE(off.find("outside"), std::string::npos) << off;
  EXPECT_NE(off.find("the screen"), std::string::npos) << off;
}

TEST_F(UiDriverLookTest, AWrappedTextThatLosesItsLastLineIsClipped) {
  Node& box = Place(canvas, "ticket", {20, 20, 300, 80});
  auto& caption = Place(box, "txt", {0, 0, 150, 40}).AddComponent<engine::Text>();
  caption.fontSize = 22;
  caption.text = "大富豪チケット";  // seven characters of 22 in 150: one wraps
  frames.Step();
  // The question is put to the box, whose own rectangle fits; the fault is in its child's text, so
  // the check has to look below the node it is given.
  const std::string cut = ui.ClipOf("Canvas/ticket");
  EXPECT_NE(cut.find("the text of Canvas/ticket/txt needs"), std::string::npos) << cut;
  // At 20 the seven characters take 140 of the 150, so they stay on one line and the height of 40
  // is enough.
  caption.fontSize = 20;
  frames.Step();
  EXPECT_EQ(ui.ClipOf("Canvas/ticket"), "");
}

TEST_F(UiDriverLookTest, OnlyALoadedPictureCounts) {
  Place(canvas, "blank", {0, 0, 50, 50}).AddComponent<engine::Image>();
  Place(canvas, "loaded", {0, 60, 50, 50})
      .AddComponent<engine::Image>()
      .SetSprite(Picture("icon_123"));
  // The pixels are the same as those of the loaded picture. Only the name differs, so the verdict
  // here hangs on the name.
  Place(canvas, "standIn", {0, 120, 50, 50})
      .AddComponent<engine::Image>()
      .SetSprite(Picture("defalut/000000000_s"));
  Place(canvas, "rawBlank", {0, 180, 50, 50}).AddComponent<engine::RawImage>();
  Place(canvas, "box", {0, 240, 50, 50});
  frames.Step();
  EXPECT_EQ(ui.PictureOf("Canvas/loaded"), "");
  EXPECT_EQ(ui.PictureOf("Canvas/blank"), "a blank rectangle (no picture)");
  EXPECT_EQ(ui.PictureOf("Canvas/standIn"), "a placeholder (defalut/000000000_s)");
  EXPECT_EQ(ui.PictureOf("Canvas/rawBlank"), "a blank rectangle (no texture)");
  EXPECT_EQ(ui.PictureOf("Canvas/box"), "no picture on it");
}

TEST_F(UiDriverLookTest, AClearedFieldTakesTheNewTextAlone) {
  Node& n = Place(canvas, "inputName", {100, 100, 300, 60});
  n.AddComponent<engine::Image>();
  auto& field = n.AddComponent<engine::InputField>();
  field.SetText("old name");
  frames.Step();
  ASSERT_TRUE(ui.ClearField("Canvas/inputName"));
  // The tap gives the field the typing that follows. Both steps are asserted because the text
  // compared below means nothing if either fails.
  ASSERT_TRUE(ui.Tap("Canvas/inputName"));
  ui.Type("新しい");
  // The match is exact, so it fails if any part of the old name outlives the clearing.
  EXPECT_EQ(field.text(), "新しい");
  EXPECT_FALSE(ui.ClearField("Canvas/nowhere"));
}

}  // namespace
