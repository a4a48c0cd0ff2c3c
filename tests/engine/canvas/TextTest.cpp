#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::TextLayout;
using engine::TextSettings;

class TextTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    ASSERT_NE(engine::Font::Default(), nullptr) << "Noto Sans CJK JP missing";
  }
  TextLayout Lay(std::string text, float width, bool rich = true, float size = 20) {
    TextSettings s;
    s.text = std::move(text);
    s.font = engine::Font::Default();
    s.fontSize = size;
    s.extents = {width, 10000};
    s.richText = rich;
    return engine::LayoutText(s, 1);
  }
  // The visible characters of each line.
  std::vector<std::u32string> Lines(const TextLayout& l) {
    std::vector<std::u32string> out(l.lineCount);
    for (const auto& c : l.characters)
      out[c.line] += c.character;
    return out;
  }
};

TEST_F(TextTest, JapaneseWrapsBetweenCharactersAndKeepsPunctuationOffLineStarts) {
  // Full-width characters are one em wide: 20 units at size 20.
  auto l = Lay("あいうえおかきくけこ", 100);
  EXPECT_EQ(Lines(l), (std::vector<std::u32string>{U"あいうえお", U"かきくけこ"}));
  EXPECT_NEAR(l.width, 100, 0.5);
  // "。" may not start a line: it goes down with the character before it.
  l = Lay("あいうえお。かき", 100);
  EXPECT_EQ(Lines(l), (std::vector<std::u32string>{U"あいうえ", U"お。かき"}));
  // An opening bracket may not end one.
  l = Lay("あいうえ「お」", 100);
  EXPECT_EQ(Lines(l), (std::vector<std::u32string>{U"あいうえ", U"「お」"}));
}

TEST_F(TextTest, LatinWrapsAtSpacesNeverAtNoBreakSpaces) {
  auto l = Lay("hello world again", 120);
  auto lines = Lines(l);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], U"hello world ");
  // With no-break spaces the words cannot part: the line breaks inside them.
  l = Lay("hello\u00A0world\u00A0again", 120);
  for (const auto& line : Lines(l)) {
    EXPECT_NE(line.back(), U'\u00A0');
  }
  EXPECT_GE(l.lineCount, 2);
  EXPECT_EQ(Lay("a\nb\n\nc", 500).lineCount, 4);
}

TEST_F(TextTest, RichTextColoursSizesAndLiteralUnknownTags) {
  auto l =
      Lay("<color=#FF0000>赤</color><color=#0f08>緑</color><color=blue><b>青</b></color>", 500);
  ASSERT_EQ(l.runs.size(), 3u);
  EXPECT_EQ(l.runs[0].color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(l.runs[1].color, engine::Color::FromRGBA8(0, 255, 0, 0x88));
  EXPECT_TRUE(l.runs[2].bold);
  EXPECT_EQ(l.runs[2].color, engine::Color(0, 0, 1, 1));
  EXPECT_EQ(l.characters.size(), 3u);

  // Nesting: the inner size ends, the colour stays.
  l = Lay("<color=#FBFF8E>期間<size=40>大</size>後</color>", 500);
  ASSERT_EQ(l.runs.size(), 3u);
  EXPECT_EQ(l.runs[1].pixelSize, 40);
  EXPECT_EQ(l.runs[2].pixelSize, 20);
  EXPECT_TRUE(l.runs[2].hasColor);
  EXPECT_GT(l.height, Lay("期間後", 500).height);

  // Unknown and unmatched tags are text; sizes are clamped.
  EXPECT_EQ(engine::StripRichText("<i>x</i></b><color=nope>y"), "<i>x</i></b><color=nope>y");
  EXPECT_EQ(Lay("<size=100000>大</size>", 5000).runs[0].pixelSize, 300);
  // Plain mode shows the tags as they are.
  l = Lay("<color=red>名前</color>", 1000, false);
  EXPECT_EQ(l.characters.size(), std::u32string(U"<color=red>名前</color>").size());
}

TEST_F(TextTest, PreferredSizesOfWrappedJapaneseText) {
  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::Node& n = canvas.AddChild("label");
  n.rect().sizeDelta = {200, 40};
  auto& t = n.AddComponent<engine::Text>();
  t.fontSize = 20;
  t.text = "今日はいい天気ですね。明日も晴れるといいですね。";  // 24 characters
  EXPECT_NEAR(t.preferredWidth(), 480, 1);
  float one = t.GetPreferredHeight(1000);
  struct Case {
    float width;
    int lines;
  } cases[] = {{480, 1}, {240, 2}, {200, 3}, {100, 5}};
  for (auto c : cases) {
    EXPECT_NEAR(t.GetPreferredHeight(c.width), one * c.lines, 0.5) << c.width;
  }
  EXPECT_NEAR(t.preferredHeight(), one * 3, 0.5);  // at its own 200 width
  t.lineSpacing = 2;
  EXPECT_GT(t.GetPreferredHeight(200), one * 3);

  // Truncation keeps the lines that fit in the 40-unit box; character
  // rectangles are in the local frame and point back into the source.
  t.lineSpacing = 1;
  EXPECT_EQ(t.lineCount(), 1);
  auto rects = t.GetCharacterRects();
  ASSERT_EQ(rects.size(), 9u);  // "。" takes "ね" down to the next line
  EXPECT_NEAR(rects[0].rect.x, -100, 0.5);
  EXPECT_EQ(rects[1].sourceIndex, 3);  // UTF-8 bytes
  t.verticalOverflow = engine::VerticalWrapMode::Overflow;
  EXPECT_EQ(t.lineCount(), 3);
}

// A green square of 120 units drawn centred in a label `height` units tall,
// on black.
class TextDrawTest : public TextTest {
 protected:
  engine::Text& Square(float height) {
    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Node& n = canvas.AddChild("label");
    n.rect().sizeDelta = {600, height};
    auto& t = n.AddComponent<engine::Text>();
    t.fontSize = 120;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.text = "<color=#00ff00>■</color>";
    app.SetClearColor(engine::Color::black());
    frames.Step();
    return t;
  }
  bool Green(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    Uint8 p[4];
    SDL_RenderReadPixels(app.renderer().sdl(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return p[1] > 200 && p[0] < 40;
  }
};

TEST_F(TextDrawTest, DrawsGlyphsInTheTextColour) {
  Square(200);
  EXPECT_TRUE(Green(320, 568));
}

// A rectangle lower than its font's line still shows its first line, cut
// at the rectangle's edges rather than drawn outside it.
TEST_F(TextDrawTest, ALineTallerThanItsRectangleIsDrawnCut) {
  EXPECT_EQ(Square(40).lineCount(), 1);  // a 120-unit line in 40 units
  EXPECT_TRUE(Green(320, 568)) << "the line is drawn";
  EXPECT_FALSE(Green(320, 568 - 35)) << "nothing above the rectangle";
  EXPECT_FALSE(Green(320, 568 + 35)) << "nothing below the rectangle";
}

}  // namespace
