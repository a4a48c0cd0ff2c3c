#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Font.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/Camera.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

// One laid-out character: its rectangle (in the text's local frame for UI
// text) and the byte offset of the character in the source text.
struct CharacterInfo {
  Rect rect;
  int sourceIndex = 0;
  char32_t character = 0;
  int line = 0;
};

// A colour laid over the characters whose source bytes lie in [begin, end)
// of the text, over what its markup says (the links of a text). Spans are
// kept in ascending order and do not overlap.
struct ColorSpan {
  int begin = 0;
  int end = 0;
  Color color;
  bool operator==(const ColorSpan&) const = default;
};

// A character the text shows (markup resolved) and its source byte offset.
struct ShownCharacter {
  char32_t character = 0;
  int sourceIndex = 0;
};

// How a text is set. Sizes are in layout units (canvas units for UI text).
struct TextSettings {
  std::string text;
  std::shared_ptr<Font> font;
  float fontSize = 24;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool richText = true;
  Vector2 extents{100, 100};  // the box laid into
  std::vector<ColorSpan> colorSpans;
  bool operator==(const TextSettings&) const = default;
};

// The result of laying out a text at a pixel scale (pixels per layout unit).
struct TextLayout {
  struct Run {
    std::string utf8;
    Vector2 topLeft;  // layout units, from the box's top left, y down
    int pixelSize = 0;
    bool bold = false;
    bool hasColor = false;
    Color color;
  };
  std::vector<Run> runs;
  std::vector<CharacterInfo> characters;  // rect y down from the box's top left
  float width = 0;                        // widest line
  float height = 0;                       // all lines
  int lineCount = 0;
  float scale = 1;
};

// Lays out `settings` (wrapping, rich text, alignment, truncation).
TextLayout LayoutText(const TextSettings& settings, float scale);
// The text with rich-text tags resolved to plain characters (what is shown).
std::string StripRichText(const std::string& text);
// The characters `text` shows, with or without its rich-text tags read.
std::vector<ShownCharacter> ShownCharacters(const std::string& text, bool richText);

// Where a text outline or shadow sits: components on the text's node.
class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
};
class Outline : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
};

// A UI text. `text` is shown with the rich-text subset (<color=...>, <size=N>,
// <b>) unless supportRichText is off: text from players and peers is shown in
// that plain mode, tags and all. Lines wrap at spaces and between Japanese
// characters (never at a no-break space), and at "\n".
class Text : public Graphic {
 public:
  std::string text;
  std::shared_ptr<Font> font = Font::Default();
  float fontSize = 24;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool supportRichText = true;
  // Colours over ranges of `text` (ColorSpan), kept apart from its markup.
  std::vector<ColorSpan> colorSpans;

  // Unwrapped width and height at the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  // Height of the text wrapped into `width`.
  float GetPreferredHeight(float width) const;
  // Characters as laid out now, rectangles in the local frame (y up).
  std::vector<CharacterInfo> GetCharacterRects() const;
  // Lines as laid out in the current rectangle.
  int lineCount() const;

  void Render(DrawList& list, const detail::UiFrame& frame, float alpha) override;

 private:
  TextSettings Settings(Vector2 extents) const;
  const TextLayout& LayoutFor(Vector2 extents) const;

  mutable TextSettings cachedSettings_;
  mutable float cachedScale_ = 0;
  mutable TextLayout cached_;
  // The last preferred sizes asked for, by the settings they were made with.
  mutable TextSettings prefWidthKey_;
  mutable float prefWidthScale_ = 0;
  mutable float prefWidth_ = 0;
  mutable TextSettings prefHeightKey_;
  mutable float prefHeightScale_ = 0;
  mutable float prefHeight_ = 0;
};

// Text in the world, set with the same layout: `fontSize` world units per em,
// drawn at the camera's pixel scale, centred on the node by its alignment
// inside `extents`.
class WorldText : public Renderable {
 public:
  std::string text;
  std::shared_ptr<Font> font = Font::Default();
  float fontSize = 0.3f;
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Vector2 extents{4, 1};
  bool supportRichText = true;

  void Draw(DrawList& list, const Camera& camera) override;
};

namespace detail {
void TextCachesEndFrame();
void TextCachesClear();
void FontCachesClear();
}  // namespace detail

}  // namespace engine
