/*
 * Turns a string with optional b, color and size tags into placed runs of glyphs and draws them as
 * tinted quads. Parse yields glyphs with a style index, LayoutText breaks them into lines and
 * groups neighbours of one style and colour span into runs, and DrawRuns fetches a texture for
 * each run and draws it. Layout works in unscaled units with y down from the top left, while
 * glyphs are measured and rasterised at the pixel size for the given scale. Text keeps its last
 * layout until a setting or the scale changes; TextCachesEndFrame ages the shared run textures.
 */
#include "engine/canvas/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/canvas/UiFrame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Upper limit for a size tag, in layout units before scaling; the component's own fontSize is not
// held to it.
constexpr float kMaxTagSize = 300;

// --- rich text

struct Style {
  bool hasColor = false;
  Color color;
  float size = 0;
  bool bold = false;
};

// src is the byte offset of the character in the source string, tags included, and colour spans
// are matched against it; style indexes the list that Parse fills.
struct Glyph {
  char32_t cp;
  int src;
  int style;
  float advance = 0;
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes 3, 4, 6 or 8 hex digits after a #, or a name from the table, with or without matching
// quotes. Names are compared exactly, so "Red" fails. On failure out is untouched and Parse keeps
// the tag as text.
bool ParseColor(std::string v, Color& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  if (!v.empty() && v[0] == '#') {
    std::string h = v.substr(1);
    for (char c : h) {
      if (Hex(c) < 0) return false;
    }
    auto two = [&](std::size_t k) { return Hex(h[k]) * 16 + Hex(h[k + 1]); };
    if (h.size() == 3 || h.size() == 4) {
      // A single digit is doubled: 8 gives 8 * 17 = 136, the same as 88, and f gives 255.
      int r = Hex(h[0]) * 17, g = Hex(h[1]) * 17, b = Hex(h[2]) * 17;
      int a = h.size() == 4 ? Hex(h[3]) * 17 : 255;
      out = Color::FromRGBA8(r, g, b, a);
      return true;
    }
    if (h.size() == 6 || h.size() == 8) {
      out = Color::FromRGBA8(two(0), two(2), two(4), h.size() == 8 ? two(6) : 255);
      return true;
    }
    return false;
  }
  static const struct {
    const char* name;
    std::uint32_t rgba;
  } kNames[] = {
      {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
      {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
      {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
      {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
      {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
      {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
      {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
      {"white", 0xffffffff},   {"yellow", 0xffff00ff},
  };
  for (auto& n : kNames) {
    if (v == n.name) {
      out = Color::FromRGBA8(n.rgba >> 24, (n.rgba >> 16) & 255, (n.rgba >> 8) & 255, n.rgba & 255);
      return true;
    }
  }
  return false;
}

// Splits the source into glyphs with styles. Tags that are not understood, or
// closing tags without an opening one, stay as characters.
void Parse(const std::string& s, bool rich, const Style& base, std::vector<Style>& styles,
           std::vector<Glyph>& glyphs) {
  styles.push_back(base);
  std::vector<int> colorStack, sizeStack, boldStack;
  int current = 0;
  auto push = [&](Style st) {
    styles.push_back(st);
    current = static_cast<int>(styles.size()) - 1;
  };
  // The style in force after the stacks changed: rebuilt from the stacks.
  std::vector<std::pair<char, Style>> open;  // kind, style after opening it
  // Replays the open tags from the outermost in, so the innermost colour or size wins and tags may
  // close out of order: closing b inside a still open size=20 ends the bold and keeps the size.
  auto rebuild = [&] {
    Style st = base;
    for (auto& [k, o] : open) {
      if (k == 'c') {
        st.hasColor = true;
        st.color = o.color;
      } else if (k == 's') {
        st.size = o.size;
      } else {
        st.bold = true;
      }
    }
    push(st);
  };
  std::size_t i = 0;
  while (i < s.size()) {
    if (rich && s[i] == '<') {
      std::size_t close = s.find('>', i + 1);
      // The text between the brackets may be at most 63 bytes; beyond that the opening bracket is
      // an ordinary character.
      if (close != std::string::npos && close - i <= 64) {
        std::string tag = s.substr(i + 1, close - i - 1);
        bool handled = false;
        if (tag == "b") {
          open.push_back({'b', {}});
          handled = true;
        } else if (tag.rfind("color=", 0) == 0) {
          Color c;
          if (ParseColor(tag.substr(6), c)) {
            Style o;
            o.color = c;
            open.push_back({'c', o});
            handled = true;
          }
        } else if (tag.rfind("size=", 0) == 0) {
          std::string n = tag.substr(5);
          char* end = nullptr;
          float v = std::strtof(n.c_str(), &end);
          // The number must fill the whole value: size=20 works, size=20px stays as text, and
          // size=500 is held to 300.
          if (!n.empty() && end && *end == '\0' && std::isfinite(v)) {
            Style o;
            o.size = std::clamp(v, 1.0f, kMaxTagSize);
            open.push_back({'s', o});
            handled = true;
          }
        } else if (tag == "/b" || tag == "/color" || tag == "/size") {
          char k = tag[1] == 'b' ? 'b' : (tag[1] == 'c' ? 'c' : 's');
          for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->first == k) {
              // A reverse iterator's base() lies one element further on, so it is advanced once
              // before base() to name the matched tag itself.
              open.erase(std::next(it).base());
              handled = true;
              break;
            }
          }
        }
        if (handled) {
          rebuild();
          i = close + 1;
          continue;
        }
      }
    }
    int src = static_cast<int>(i);
    char32_t cp = DecodeUtf8(s, i);
    // Dropped so that a CR LF pair breaks the line once.
    if (cp == '\r') continue;
    glyphs.push_back({cp, src, current});
  }
}

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Japanese punctuation that may not start a line, and brackets that may not
// end one.
bool NoBreakBefore(char32_t c) {
  static const char32_t kList[] =
      U"、。，．・：；？！ー）」』】〕〉》〙〗〟’”ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
      U"々〻‐゠–〜～…‥,.!?)]}%";
  // The size less one leaves out the terminating zero, which would otherwise match a U+0000 in the
  // text.
  return std::char_traits<char32_t>::find(kList, std::size(kList) - 1, c) != nullptr;
}
bool NoBreakAfter(char32_t c) {
  static const char32_t kList[] = U"（「『【〔〈《〘〖〝‘“([{";
  return std::char_traits<char32_t>::find(kList, std::size(kList) - 1, c) != nullptr;
}

// Tells whether a line may end after a and start with b. The no-break space is tested first, so it
// beats everything else. A break falls after blanks and not before them, which keeps them on the
// line they end. Without blanks, only a CJK neighbour permits a break: two kanji may part, two
// Latin letters may not, and a kanji stays with a full stop after it.
bool CanBreakBetween(char32_t a, char32_t b) {
  if (a == 0x00A0 || b == 0x00A0) return false;
  if (b == ' ' || b == '\t') return false;
  if (a == ' ' || a == '\t') return true;
  if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
  return IsCjk(a) || IsCjk(b);
}

// Glyph indexes of one line, with its sizes in layout units. Trailing blanks lie between first and
// end but are not counted in width.
struct Line {
  int first = 0;
  int end = 0;  // one past the last glyph shown
  float width = 0;
  float ascent = 0;
  float pitch = 0;
};

}  // namespace

// Uses the same parser as the layout, so what counts as a tag here is what disappears on screen;
// malformed tags stay in the result.
std::string StripRichText(const std::string& text) {
  std::vector<Style> styles;
  std::vector<Glyph> glyphs;
  Parse(text, true, {}, styles, glyphs);
  std::string out;
  for (auto& g : glyphs)
    AppendUtf8(out, g.cp);
  return out;
}

std::vector<ShownCharacter> ShownCharacters(const std::string& text, bool richText) {
  std::vector<Style> styles;
  std::vector<Glyph> glyphs;
  Parse(text, richText, {}, styles, glyphs);
  std::vector<ShownCharacter> out;
  out.reserve(glyphs.size());
  for (auto& g : glyphs)
    out.push_back({g.cp, g.src});
  return out;
}

// Works in three passes: measure the glyphs, cut them into lines, then place the lines and collect
// runs and character rectangles. Without a font or text the result has no lines, only its scale.
TextLayout LayoutText(const TextSettings& st, float scale) {
  TextLayout out;
  // Measurements are divided by the scale below, so zero or less becomes 1.
  out.scale = scale > 0 ? scale : 1;
  if (!st.font || st.text.empty()) return out;
  Style base;
  base.size = st.fontSize;
  base.bold = st.fontStyle == FontStyle::Bold;
  std::vector<Style> styles;
  std::vector<Glyph> glyphs;
  Parse(st.text, st.richText, base, styles, glyphs);
  // Pixel size to rasterise at, rounded and at least 1: size 14 at scale 1.5 gives 21.
  auto px = [&](const Style& s) {
    return std::max(1, static_cast<int>(std::lround(s.size * out.scale)));
  };
  for (auto& g : glyphs) {
    if (g.cp == '\n') continue;
    const Style& s = styles[g.style];
    g.advance = st.font->Advance(g.cp == '\t' ? U' ' : g.cp, px(s), s.bold) / out.scale;
  }
  auto metrics = [&](int style, float& ascent, float& pitch) {
    const Style& s = styles[style];
    TTF_Font* f = st.font->At(px(s), s.bold);
    // Without an opened font, the line height is estimated from the size so that lines still take
    // up room.
    if (!f) {
      ascent = s.size;
      pitch = s.size * 1.2f;
      return;
    }
    ascent = TTF_FontAscent(f) / out.scale;
    pitch = TTF_FontLineSkip(f) / out.scale;
  };

  bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
  float maxWidth = std::max(0.0f, st.extents.x);
  std::vector<Line> lines;
  int n = static_cast<int>(glyphs.size());
  int start = 0;
  // Start may equal n, so a text ending in a newline gets a last empty line: "a\n" makes two
  // lines.
  while (start <= n) {
    Line line;
    line.first = start;
    float x = 0;
    int lastBreak = -1;  // a break is allowed before this glyph
    int i = start;
    int next = n + 1;
    for (; i < n; ++i) {
      const Glyph& g = glyphs[i];
      if (g.cp == '\n') {
        next = i + 1;
        break;
      }
      if (i > start && CanBreakBetween(glyphs[i - 1].cp, g.cp)) lastBreak = i;
      // Requiring i > start puts at least one glyph on each line, so a rectangle narrower than a
      // glyph cannot stall the loop. The small tolerance absorbs rounding, and a space may hang
      // over the edge instead of wrapping.
      if (wrap && i > start && x + g.advance > maxWidth + 0.01f && g.cp != ' ') {
        // With width 50 and glyphs 12 wide, "ab cd" overflows at d (60), so the line ends before
        // c, the last allowed break. A word with no break is cut where it overflows.
        int at = lastBreak > start ? lastBreak : i;
        i = at;
        next = at;
        break;
      }
      x += g.advance;
    }
    if (i >= n && next == n + 1) next = n + 1;
    line.end = i;
    // Spaces at the end of a wrapped line take no room.
    int shown = line.end;
    while (shown > line.first && (glyphs[shown - 1].cp == ' ' || glyphs[shown - 1].cp == '\t'))
      --shown;
    float w = 0;
    for (int k = line.first; k < shown; ++k)
      w += glyphs[k].advance;
    line.width = w;
    float asc = 0, pitch = 0;
    bool any = false;
    // The tallest ascent and pitch count, so mixed sizes share one baseline and do not run into
    // the next line.
    for (int k = line.first; k < line.end; ++k) {
      float a, p;
      metrics(glyphs[k].style, a, p);
      asc = std::max(asc, a);
      pitch = std::max(pitch, p);
      any = true;
    }
    // An empty line has the height of its newline's style, or of the last glyph's style at the end
    // of the text. If the source held only tags, the base style at index 0 is used.
    if (!any) {
      int style = line.first < n ? glyphs[line.first].style
                                 : (line.first > 0 ? glyphs[line.first - 1].style : 0);
      metrics(style, asc, pitch);
    }
    line.ascent = asc;
    line.pitch = pitch;
    lines.push_back(line);
    if (next > n) break;
    start = next;
    // A wrapped line's next line starts after the spaces it broke at.
    if (start < n && start == i && glyphs[start].cp == ' ') {
      while (start < n && glyphs[start].cp == ' ')
        ++start;
    }
  }

  // Vertical placement and truncation.
  float spacing = st.lineSpacing;
  float total = 0;
  std::vector<float> tops;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Spacing stretches the gaps between lines, not the last line: two lines of pitch 20 at
    // spacing 1.5 are 30 + 20 = 50 high.
    float pitch = lines[k].pitch * (k + 1 < lines.size() ? spacing : 1);
    // The first line stays even in a rectangle lower than it, drawn cut at
    // the rectangle's edges, so that a text too low for its font still shows.
    if (st.verticalOverflow == VerticalWrapMode::Truncate && k > 0 &&
        total + lines[k].pitch > st.extents.y + 0.5f) {
      lines.resize(k);
      break;
    }
    tops.push_back(total);
    total += pitch;
  }
  out.lineCount = static_cast<int>(lines.size());
  out.height = total;
  // Spans are half-open byte ranges of the source and have to be sorted, because the cursor below
  // runs through them once for the whole text.
  const std::vector<ColorSpan>& spans = st.colorSpans;
  std::size_t spanAt = 0;
  // Alignments count along rows of three, left to right and then top to bottom: 5 is column 2, row
  // 1, so right and middle.
  int col = static_cast<int>(st.alignment) % 3;
  int row = static_cast<int>(st.alignment) / 3;
  // May be negative when the text is taller than its rectangle: height 50 centred in 30 starts at
  // -10 and sticks out equally at both ends.
  float y0 = row == 0 ? 0 : (row == 1 ? (st.extents.y - total) / 2 : st.extents.y - total);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    out.width = std::max(out.width, line.width);
    float x =
        col == 0 ? 0 : (col == 1 ? (st.extents.x - line.width) / 2 : st.extents.x - line.width);
    float baseline = y0 + tops[k] + line.ascent;
    TextLayout::Run run;
    int runStyle = -1;
    int runSpan = -1;
    auto flush = [&] {
      if (!run.utf8.empty()) out.runs.push_back(run);
      run.utf8.clear();
    };
    for (int g = line.first; g < line.end; ++g) {
      const Glyph& gl = glyphs[g];
      const Style& s = styles[gl.style];
      float asc, pitch;
      metrics(gl.style, asc, pitch);
      // Glyphs come in source order, so the span cursor only moves on.
      while (spanAt < spans.size() && spans[spanAt].end <= gl.src)
        ++spanAt;
      const int span =
          spanAt < spans.size() && spans[spanAt].begin <= gl.src ? static_cast<int>(spanAt) : -1;
      // A run is drawn from one texture in one colour, so a change of style or span closes it and
      // opens the next at the current x.
      if (gl.style != runStyle || span != runSpan) {
        flush();
        runStyle = gl.style;
        runSpan = span;
        // Each run hangs from the line's baseline by its own ascent: with a line ascent of 30, a
        // run of ascent 12 starts 18 below the line's top.
        run.topLeft = {x, baseline - asc};
        run.pixelSize = px(s);
        run.bold = s.bold;
        // A colour span wins over a color tag; with neither, the run takes the colour given at
        // drawing time.
        run.hasColor = span >= 0 || s.hasColor;
        run.color = span >= 0 ? spans[static_cast<std::size_t>(span)].color : s.color;
      }
      // The run gets a space for a tab, matching the width measured for it, while the character
      // entry keeps the tab itself.
      AppendUtf8(run.utf8, gl.cp == '\t' ? U' ' : gl.cp);
      CharacterInfo ci;
      ci.rect = {x, baseline - asc, gl.advance, pitch};
      ci.sourceIndex = gl.src;
      ci.character = gl.cp;
      ci.line = static_cast<int>(k);
      out.characters.push_back(ci);
      x += gl.advance;
    }
    flush();
  }
  return out;
}

// --- run textures

namespace {

struct RunTexture {
  std::shared_ptr<Texture> texture;
  int lastFrame = 0;
};

std::unordered_map<std::string, RunTexture>& RunCache() {
  static std::unordered_map<std::string, RunTexture> c;
  return c;
}

// Rasterises in white and leaves colour out of the key, so one texture serves a text in any tint,
// its shadow and its outline. Path, pixel size, weight and characters all change the pixels and
// therefore belong in the key.
std::shared_ptr<Texture> RunTextureFor(const Font& font, const TextLayout::Run& run) {
  std::string key = font.path();
  key += '\x1f';
  key += std::to_string(run.pixelSize);
  key += run.bold ? 'b' : 'r';
  key += run.utf8;
  auto& cache = RunCache();
  auto it = cache.find(key);
  if (it != cache.end()) {
    it->second.lastFrame = Time::frameCount();
    return it->second.texture;
  }
  std::shared_ptr<Texture> tex;
  if (TTF_Font* f = font.At(run.pixelSize, run.bold)) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
      tex = Texture::FromSurface(s, "text");
      SDL_FreeSurface(s);
    }
  }
  // A failed render is stored as null too, so it is not tried again on each draw while the entry
  // stays in use.
  cache[key] = {tex, Time::frameCount()};
  return tex;
}

}  // namespace

namespace detail {

// Drops textures not requested for more than 90 frames. Text that changes often, such as a
// counter, leaves a texture behind for each wording, and this keeps them from piling up.
void TextCachesEndFrame() {
  int now = Time::frameCount();
  std::erase_if(RunCache(), [now](auto& e) { return now - e.second.lastFrame > 90; });
}

void TextCachesClear() {
  RunCache().clear();
  FontCachesClear();
}

}  // namespace detail

namespace {

// Draws each run as one quad, shifted by offset in layout units. An override or a run's own colour
// replaces the base colour but is still multiplied by its alpha, so fading the base to 0.5 also
// fades coloured words and shadows by half.
void DrawRuns(DrawList& list, const Font& font, const TextLayout& layout, const Affine2& toScreen,
              Color base, Vector2 offset, const Color* override) {
  for (const auto& run : layout.runs) {
    auto tex = RunTextureFor(font, run);
    if (!tex) continue;
    // The texture is in pixels; dividing by the layout scale brings it back to the units that
    // toScreen expects.
    float w = tex->width() / layout.scale;
    float h = tex->height() / layout.scale;
    Vector2 tl = run.topLeft + offset;
    Vector2 c[4] = {toScreen.Apply({tl.x, tl.y + h}), toScreen.Apply(tl),
                    toScreen.Apply({tl.x + w, tl.y}), toScreen.Apply({tl.x + w, tl.y + h})};
    Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Color col = base;
    if (override) {
      col = *override;
      col.a *= base.a;
    } else if (run.hasColor) {
      col = run.color;
      col.a *= base.a;
    }
    list.AddQuad(tex.get(), c, uv, col);
  }
}

}  // namespace

// --- Text

TextSettings Text::Settings(Vector2 extents) const {
  TextSettings s;
  s.text = text;
  s.font = font;
  s.fontSize = fontSize;
  s.fontStyle = fontStyle;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  s.colorSpans = colorSpans;
  s.extents = extents;
  return s;
}

// The reference points into a cache of one entry: a later call with other settings or another
// scale overwrites it, so callers use it at once or copy what they need.
const TextLayout& Text::LayoutFor(Vector2 extents) const {
  TextSettings s = Settings(extents);
  float scale = canvasScale();
  if (!(s == cachedSettings_) || scale != cachedScale_) {
    cached_ = LayoutText(s, scale);
    cachedSettings_ = std::move(s);
    cachedScale_ = scale;
  }
  return cached_;
}

// Measures without wrapping in a practically unlimited box. Alignment is fixed because it does not
// affect the width, and a separate cache keeps measuring from displacing the layout used for
// drawing.
float Text::preferredWidth() const {
  TextSettings s = Settings({1e6f, 1e6f});
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.alignment = TextAnchor::UpperLeft;
  float scale = canvasScale();
  if (!(s == prefWidthKey_) || scale != prefWidthScale_) {
    prefWidth_ = LayoutText(s, scale).width;
    prefWidthKey_ = std::move(s);
    prefWidthScale_ = scale;
  }
  return prefWidth_;
}

float Text::GetPreferredHeight(float width) const {
  TextSettings s = Settings({width, 1e6f});
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.alignment = TextAnchor::UpperLeft;
  float scale = canvasScale();
  if (!(s == prefHeightKey_) || scale != prefHeightScale_) {
    prefHeight_ = LayoutText(s, scale).height;
    prefHeightKey_ = std::move(s);
    prefHeightScale_ = scale;
  }
  return prefHeight_;
}

float Text::preferredHeight() const {
  detail::UiFrame f;
  detail::FrameOf(node(), f);
  // Without wrapping the width has no effect on the height, so a constant one keeps the cached
  // result valid when the rectangle is resized.
  if (horizontalOverflow == HorizontalWrapMode::Overflow) return GetPreferredHeight(1e6f);
  return GetPreferredHeight(f.rect.width);
}

std::vector<CharacterInfo> Text::GetCharacterRects() const {
  detail::UiFrame f;
  detail::FrameOf(node(), f);
  const TextLayout& l = LayoutFor(f.rect.size());
  // Copied because the rectangles are converted in place and the cached layout must stay y down.
  // With the rectangle's top at 100, a character 20 down and 16 high gets its lower edge at 64.
  std::vector<CharacterInfo> out = l.characters;
  for (auto& c : out) {
    // y down from the top left to the local frame (y up).
    c.rect = {f.rect.x + c.rect.x, f.rect.yMax() - c.rect.y - c.rect.height, c.rect.width,
              c.rect.height};
  }
  return out;
}

// Counts the lines left after truncation, not those the whole text would need.
int Text::lineCount() const {
  detail::UiFrame f;
  detail::FrameOf(node(), f);
  return LayoutFor(f.rect.size()).lineCount;
}

void Text::Render(DrawList& list, const detail::UiFrame& frame, float alpha) {
  if (!font || text.empty()) return;
  const TextLayout& l = LayoutFor(frame.rect.size());
  // Layout units are y down from the rectangle's top left.
  Affine2 toLocal{1, 0, 0, -1, frame.rect.x, frame.rect.yMax()};
  Affine2 m = frame.toScreen * toLocal;
  Color base = color() * tint();
  base.a *= alpha;
  list.SetBlendMode(blend);
  // A single line taller than a truncating rectangle is cut at its edges.
  const bool cut =
      verticalOverflow == VerticalWrapMode::Truncate && l.height > frame.rect.height + 0.5f;
  if (cut) {
    const Rect& r = frame.rect;
    Vector2 a = frame.toScreen.Apply({r.x, r.y});
    Vector2 b = frame.toScreen.Apply({r.xMax(), r.yMax()});
    // The corners are sorted again because the screen transform may mirror an axis, which would
    // give the clip a negative size.
    list.PushClip(Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                               {std::max(a.x, b.x), std::max(a.y, b.y)}));
  }
  // Shadows come first, then outlines, then the text, so the text ends on top. The y distance is
  // negated because layout y points down: a distance of (1, -1) falls to the lower right.
  for (Shadow* s : node().GetComponents<Shadow>()) {
    if (!s->enabled()) continue;
    Color c = s->effectColor;
    DrawRuns(list, *font, l, m, base, {s->effectDistance.x, -s->effectDistance.y}, &c);
  }
  for (Outline* o : node().GetComponents<Outline>()) {
    if (!o->enabled()) continue;
    Color c = o->effectColor;
    float dx = o->effectDistance.x, dy = -o->effectDistance.y;
    // The outline is the text drawn at the four diagonal offsets, so each enabled outline adds
    // four quads per run.
    for (Vector2 d : {Vector2{dx, dy}, Vector2{-dx, dy}, Vector2{dx, -dy}, Vector2{-dx, -dy}})
      DrawRuns(list, *font, l, m, base, d, &c);
  }
  DrawRuns(list, *font, l, m, base, {0, 0}, nullptr);
  if (cut) list.PopClip();
}

// --- WorldText

void WorldText::Draw(DrawList& list, const Camera& camera) {
  if (!font || text.empty()) return;
  TextSettings s;
  s.text = text;
  s.font = font;
  s.fontSize = fontSize;
  s.alignment = alignment;
  s.extents = extents;
  s.richText = supportRichText;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  Vector3 origin = node().position();
  Vector3 scale = node().lossyScale();
  // Rasterises for the larger axis so that neither looks blurred: 100 pixels per unit with scale
  // (2, 1) gives 200. The matrix below applies the node's scale itself and so starts from the
  // camera's value alone.
  float ppu = camera.pixelsPerUnit() * std::max(std::abs(scale.x), std::abs(scale.y));
  TextLayout l = LayoutText(s, ppu);
  Vector3 sc = camera.WorldToScreenPoint(origin);
  float k = camera.pixelsPerUnit();
  // Centred on the node: layout units are y down from the box's top left.
  Affine2 m{k * scale.x,
            0,
            0,
            -k * scale.y,
            sc.x - extents.x / 2 * k * scale.x,
            sc.y + extents.y / 2 * k * scale.y};
  DrawRuns(list, *font, l, m, color, {0, 0}, nullptr);
}

}  // namespace engine
