/*
 * Draws placeholder pictures from a JSON spec and returns them as PNG bytes with their size and,
 * for sheets, the rectangles of their sprites. DrawPicture picks a drawing routine by style; the
 * routine paints shapes and text onto a Canvas from back to front, and the Canvas then encodes its
 * own pixels. Shapes go through one sampling fill and one blend, while text is rendered by SDL_ttf
 * and blitted. The font path must be set before the first text is drawn, since each thread opens
 * its face once and keeps it.
 */
#include "Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace assetgen {
namespace {

std::string g_fontPath;
std::mutex g_fontMutex;  // FreeType faces are created one at a time

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Below 1 the factor scales towards black, above 1 it moves towards white, reaching it at 2. For a
// channel of 100, 0.6 gives 60 and 1.5 gives 100 + 155 * 0.5, cut to 177. Alpha is kept.
Colour Shade(Colour c, float f) {
  auto s = [f](std::uint8_t v) {
    float x = f >= 1 ? v + (255 - v) * (f - 1) : v * f;
    return static_cast<std::uint8_t>(std::clamp(x, 0.0f, 255.0f));
  };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

// Perceived brightness from 0 to 255, used to choose dark or light text and shadows.
float Luma(Colour c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Accepts "#RRGGBB", "#RRGGBBAA", and "hash" or an empty string for a colour derived from the
// seed. The hash branch uses the same bits as HashColour in Content.cpp, so equal seeds match
// across both; the two must change together.
Colour ParseColour(const std::string& text, const std::string& seed) {
  std::string t = text;
  if (t == "hash" || t.empty()) {
    std::uint64_t h = Hash(seed);
    return {static_cast<std::uint8_t>(64 + (h & 0x7F)),
            static_cast<std::uint8_t>(64 + ((h >> 8) & 0x7F)),
            static_cast<std::uint8_t>(64 + ((h >> 16) & 0x7F)), 255};
  }
  if (t[0] != '#' || (t.size() != 7 && t.size() != 9)) {
    throw std::runtime_error("bad colour " + text);
  }
  auto hex = [&](int at) {
    return static_cast<std::uint8_t>(std::stoi(t.substr(at, 2), nullptr, 16));
  };
  return {hex(1), hex(3), hex(5), t.size() == 9 ? hex(7) : std::uint8_t{255}};
}

// This thread's font, set to a pixel size. One face per thread, opened once
// (faces are opened one at a time) and resized as needed.
TTF_Font* Font(int size) {
  // Closes the face when its thread ends. Closing takes the same lock as opening, because the
  // faces share the FreeType library behind SDL_ttf.
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
    ~Face() {
      if (!font) return;
      std::lock_guard lock(g_fontMutex);
      TTF_CloseFont(font);
    }
  };
  thread_local Face face;
  if (!face.font) {
    std::lock_guard lock(g_fontMutex);
    face.font = TTF_OpenFontIndex(g_fontPath.c_str(), size, 0);
    if (!face.font)
      throw std::runtime_error("cannot open font " + g_fontPath + ": " + TTF_GetError());
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    face.size = size;
  }
  // The thread has just this one face, so asking for another size also changes the pointer handed
  // out earlier. Callers must fetch the size they need right before measuring or rendering.
  if (face.size != size) {
    TTF_SetFontSize(face.font, size);
    face.size = size;
  }
  return face.font;
}

// Owns one SDL surface, which is why copying is disabled: two owners would free it twice. The
// RGBA32 format puts the bytes in R, G, B, A order on every platform, and both Blend and Png index
// them that way.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    s_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s_) throw std::runtime_error("out of memory");
    // Starts fully transparent, so whatever lies outside a picture's shape stays transparent in
    // the PNG.
    SDL_FillRect(s_, nullptr, 0);
  }
  ~Canvas() { SDL_FreeSurface(s_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int w() const { return w_; }
  int h() const { return h_; }

  // Paints `c` over every pixel whose 2x2 samples fall inside `inside`,
  // weighting the edge pixels by their share of samples. For a convex shape,
  // 8x8 blocks whose four corners lie inside are filled without sampling.
  template <typename Inside>
  void Fill(int x0, int y0, int x1, int y1, Colour c, Inside inside, bool convex = true) {
    // Clipping to the canvas lets shapes pass bounds that run over its edges.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w_);
    y1 = std::min(y1, h_);
    auto* px = static_cast<std::uint8_t*>(s_->pixels);
    constexpr int kBlock = 8;
    for (int by = y0; by < y1; by += kBlock) {
      int ey = std::min(by + kBlock, y1);
      for (int bx = x0; bx < x1; bx += kBlock) {
        int ex = std::min(bx + kBlock, x1);
        // The four points tested are the outermost samples of the block. In a convex shape every
        // sample between them must then be inside too. Shapes with notches or holes must pass
        // convex = false, or their gaps could be painted over.
        if (convex && inside(bx + 0.25f, by + 0.25f) && inside(ex - 0.25f, by + 0.25f) &&
            inside(bx + 0.25f, ey - 0.25f) && inside(ex - 0.25f, ey - 0.25f)) {
          for (int y = by; y < ey; ++y) {
            for (int x = bx; x < ex; ++x)
              Blend(px + y * s_->pitch + x * 4, c, 1.0f);
          }
          continue;
        }
        for (int y = by; y < ey; ++y) {
          for (int x = bx; x < ex; ++x) {
            // Counts the hits among the four samples at the quarter points of the pixel; three
            // hits give a cover of 0.75.
            int n = 0;
            for (float dy : {0.25f, 0.75f}) {
              for (float dx : {0.25f, 0.75f})
                n += inside(x + dx, y + dy) ? 1 : 0;
            }
            if (n) Blend(px + y * s_->pitch + x * 4, c, n / 4.0f);
          }
        }
      }
    }
  }

  // The bounds are widened to whole pixels, and the test restores the exact edges. Left and top
  // are inclusive, right and bottom exclusive, so two touching rectangles never both claim a
  // sample.
  void Rect(float x, float y, float w, float h, Colour c) {
    Fill(static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::ceil(x + w)),
         static_cast<int>(std::ceil(y + h)), c,
         [=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
  }

  void RoundRect(float x, float y, float w, float h, float r, Colour c) {
    // A radius over half the shorter side is cut back, so a large one gives a pill or a circle.
    r = std::min({r, w / 2, h / 2});
    Fill(static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::ceil(x + w)),
         static_cast<int>(std::ceil(y + h)), c, [=](float px, float py) {
           if (px < x || px >= x + w || py < y || py >= y + h) return false;
           // Moves the point to the nearest place in the rectangle inset by r. Along the straight
           // sides that distance is within r anyway, so only the corners are rounded off.
           float cx = std::clamp(px, x + r, x + w - r);
           float cy = std::clamp(py, y + r, y + h - r);
           float dx = px - cx, dy = py - cy;
           return dx * dx + dy * dy <= r * r;
         });
  }

  void Ellipse(float cx, float cy, float rx, float ry, Colour c) {
    // The extra 1 makes up for the cast cutting off the fraction of the right and bottom bounds.
    Fill(static_cast<int>(cx - rx), static_cast<int>(cy - ry), static_cast<int>(cx + rx + 1),
         static_cast<int>(cy + ry + 1), c, [=](float px, float py) {
           float dx = (px - cx) / rx, dy = (py - cy) / ry;
           return dx * dx + dy * dy <= 1;
         });
  }

  void Polygon(const std::vector<std::pair<float, float>>& pts, Colour c) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto [x, y] : pts) {
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
    Fill(
        static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 + 1),
        static_cast<int>(y1 + 1), c,
        [&](float px, float py) {
          bool in = false;  // even-odd rule
          // j trails i by one and starts at the last point, which closes the outline without
          // repeating the first point.
          for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            // The first test skips edges that do not cross the sample's row. It also rules out
            // horizontal edges, so yj - yi is not zero in the division.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
          }
          return in;
        },
        false);
  }

  void Star(float cx, float cy, float r, Colour c) {
    std::vector<std::pair<float, float>> pts;
    // Ten corners, 36 degrees apart, alternate between the tips at r and the notches at 0.45 r.
    // The start at -90 degrees puts a tip at the top, as y grows downwards.
    for (int i = 0; i < 10; ++i) {
      float a = static_cast<float>(-M_PI / 2 + i * M_PI / 5);
      float rr = i % 2 ? r * 0.45f : r;
      pts.emplace_back(cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    Polygon(pts, c);
  }

  // A crown of three points on a band, `r` its half width.
  void Crown(float cx, float cy, float r, Colour c) {
    // The middle tip stands 0.2 r higher than the outer two, and the notches between them reach
    // down to cy. A small disc is set on each tip.
    float top = cy - r * 0.7f, foot = cy + r * 0.55f;
    Polygon({{cx - r, foot},
             {cx - r, top + r * 0.2f},
             {cx - r * 0.5f, cy},
             {cx, top},
             {cx + r * 0.5f, cy},
             {cx + r, top + r * 0.2f},
             {cx + r, foot}},
            c);
    for (float dx : {-r, 0.0f, r})
      Ellipse(cx + dx, (dx == 0 ? top : top + r * 0.2f), r * 0.14f, r * 0.14f, c);
  }

  // Two overlapping discs form the lobes, and a triangle with its point at cy + r closes the
  // bottom.
  void Heart(float cx, float cy, float r, Colour c) {
    Ellipse(cx - r * 0.5f, cy - r * 0.25f, r * 0.55f, r * 0.55f, c);
    Ellipse(cx + r * 0.5f, cy - r * 0.25f, r * 0.55f, r * 0.55f, c);
    Polygon({{cx - r * 1.02f, cy - r * 0.05f}, {cx + r * 1.02f, cy - r * 0.05f}, {cx, cy + r}}, c);
  }

  // A head-and-shoulders figure filling the box.
  void Figure(float x, float y, float w, float h, Colour body, Colour face) {
    float cx = x + w / 2;
    float head = std::min(w, h) * 0.22f;
    // The shoulders are an ellipse centred on the bottom edge of the box, so its lower half hangs
    // below. It is cut off by the canvas or covered by what the caller draws next.
    Ellipse(cx, y + h, w * 0.42f, h * 0.45f, body);
    // A slightly larger and higher disc in the body colour remains visible as a rim around the
    // face. With equal colours the whole figure becomes a flat silhouette.
    Ellipse(cx, y + h * 0.38f, head * 1.1f, head * 1.1f, body);
    Ellipse(cx, y + h * 0.40f, head, head, face);
  }

  // Draws one line of text centred on (cx, cy), shrunk to fit `maxW`.
  void Text(const std::string& text, float cx, float cy, int size, float maxW, Colour c,
            bool shadow = true) {
    if (text.empty() || size < 4) return;
    int tw = 0, th = 0;
    TTF_Font* f = Font(size);
    TTF_SizeUTF8(f, text.c_str(), &tw, &th);
    // Scales the size by the ratio of the widths: size 40 at 200 pixels wide with 100 allowed
    // becomes 20. It measures again because glyph widths need not scale evenly. Each round lowers
    // the size, so the loop ends, at 6 at the latest, where the text may still be wider than maxW.
    while (tw > maxW && size > 6) {
      size = std::max(6, static_cast<int>(size * maxW / tw));
      f = Font(size);
      TTF_SizeUTF8(f, text.c_str(), &tw, &th);
    }
    auto blit = [&](Colour col, int ox, int oy) {
      SDL_Surface* t =
          TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{col.r, col.g, col.b, col.a});
      // Text that cannot be rendered is left out and the picture goes on without it.
      if (!t) return;
      SDL_Rect dst{static_cast<int>(cx - t->w / 2.0f) + ox, static_cast<int>(cy - t->h / 2.0f) + oy,
                   t->w, t->h};
      SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(t, nullptr, s_, &dst);
      SDL_FreeSurface(t);
    };
    if (shadow) {
      // The shadow is dark under light text and light under dark text, so one of the two stands
      // out on any background. Its offset grows with the size: 48 gives 2 pixels.
      Colour back = Luma(c) > 128 ? Colour{0, 0, 0, 160} : Colour{255, 255, 255, 160};
      int o = std::max(1, size / 24);
      blit(back, o, o);
    }
    blit(c, 0, 0);
  }

  // Width at the size asked for, without the shrinking that Text applies.
  int TextWidth(const std::string& text, int size) {
    int tw = 0, th = 0;
    TTF_SizeUTF8(Font(size), text.c_str(), &tw, &th);
    return tw;
  }

  // PNG of the canvas: 8-bit RGBA, every row with the Sub filter, deflated
  // with run-length matching (fast, and small for flat placeholder art).
  std::vector<std::uint8_t> Png() {
    std::vector<std::uint8_t> raw;
    // One filter byte precedes the four bytes per pixel of each row.
    raw.reserve(static_cast<std::size_t>(h_) * (w_ * 4 + 1));
    auto* px = static_cast<const std::uint8_t*>(s_->pixels);
    for (int y = 0; y < h_; ++y) {
      const std::uint8_t* row = px + y * s_->pitch;
      raw.push_back(1);  // Sub
      for (int i = 0; i < w_ * 4; ++i) {
        // Stores the difference to the same channel of the pixel on the left; the first pixel has
        // no neighbour and is kept as it is. Differences wrap modulo 256, so 10 after 12 is stored
        // as 254.
        raw.push_back(static_cast<std::uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0)));
      }
    }
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_RLE);
    // deflateBound needs the initialised stream. A buffer of that size holds the whole result, so
    // one deflate call with Z_FINISH is enough.
    std::vector<std::uint8_t> idat(deflateBound(&z, raw.size()));
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = idat.data();
    z.avail_out = static_cast<uInt>(idat.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes really produced, as the bound is an upper limit.
    idat.resize(z.total_out);
    deflateEnd(&z);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG stores its integers with the highest byte first.
    auto be32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
      for (int i = 3; i >= 0; --i)
        v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    };
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
      be32(out, static_cast<std::uint32_t>(data.size()));
      // The checksum covers the chunk's type and data but not its length, so the start is noted
      // after the length has been written.
      std::size_t start = out.size();
      out.insert(out.end(), type, type + 4);
      out.insert(out.end(), data.begin(), data.end());
      uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
      be32(out, static_cast<std::uint32_t>(crc));
    };
    std::vector<std::uint8_t> ihdr;
    be32(ihdr, static_cast<std::uint32_t>(w_));
    be32(ihdr, static_cast<std::uint32_t>(h_));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive, no interlace
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return out;
  }

 private:
  // Source-over blending with colours not multiplied by alpha, the form PNG expects. Opaque red at
  // cover 0.5 on an empty pixel gives sa = oa = 0.5, so red stays 255 and alpha becomes 128; edges
  // therefore fade without darkening.
  static void Blend(std::uint8_t* p, Colour c, float cover) {
    if (c.a == 255 && cover >= 1.0f) {
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
      return;
    }
    float sa = c.a / 255.0f * cover;
    float da = p[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    // Nothing to paint on an empty pixel; this also keeps mix from dividing by zero.
    if (oa <= 0) return;
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
      return static_cast<std::uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
  }

  int w_, h_;
  SDL_Surface* s_;
};

// Dark ink on bright backgrounds, white on the rest.
Colour TextColourOn(Colour bg) {
  return Luma(bg) > 150 ? Colour{24, 24, 32, 255} : Colour{255, 255, 255, 255};
}

// Also takes a number written as text, such as "128", because a field filled by FillAll is a
// string.
int IntOf(const Json& v) {
  if (v.is_number()) return v.get<int>();
  return std::stoi(v.get<std::string>());
}

// ---- the general labelled picture ----

PictureFile DrawLabelled(const Json& spec, const std::string& name) {
  int w = IntOf(spec.at("w"));
  int h = IntOf(spec.at("h"));
  Canvas cv(w, h);
  // Without "bg" the colour comes from the picture's name, so each name keeps its own. A hashed
  // frame uses name + "#" as seed, or it would come out equal to the background.
  Colour bg = ParseColour(spec.value("bg", "hash"), name);
  Colour frame = spec.contains("frame") ? ParseColour(spec["frame"].get<std::string>(), name + "#")
                                        : Shade(bg, 0.6f);
  std::string shape = spec.value("shape", "rect");
  std::string figure = spec.value("figure", "none");
  float m = static_cast<float>(std::min(w, h));
  // Grows with the shorter side but never falls below 2 pixels. It also serves as the unit for the
  // margins below.
  float t = std::max(2.0f, m / 28);  // frame thickness

  // Body shape: frame colour first, the background inset by the frame.
  if (shape == "circle") {
    cv.Ellipse(w / 2.0f, h / 2.0f, w / 2.0f, h / 2.0f, frame);
    cv.Ellipse(w / 2.0f, h / 2.0f, w / 2.0f - t, h / 2.0f - t, bg);
  } else if (shape == "round" || shape == "card") {
    float r = shape == "card" ? m / 14 : m / 6;
    float ft = shape == "card" ? std::max(3.0f, m / 18) : t;
    cv.RoundRect(0, 0, w, h, r, frame);
    cv.RoundRect(ft, ft, w - 2 * ft, h - 2 * ft, std::max(1.0f, r - ft), bg);
    // The layout further down measures from t, so the card's thicker frame has to be passed on.
    t = ft;
  } else if (shape == "banner" || shape == "stick") {
    // Half the height rounds the short ends of a lying banner; half the width does so for an
    // upright stick.
    float r = shape == "banner" ? h / 2.0f : w / 2.0f;
    cv.RoundRect(0, 0, w, h, r, frame);
    cv.RoundRect(t, t, w - 2 * t, h - 2 * t, r - t, bg);
  } else {
    cv.Rect(0, 0, w, h, frame);
    cv.Rect(t, t, w - 2 * t, h - 2 * t, bg);
  }

  // Lines: the first large, the rest smaller, stacked at the bottom when a
  // figure takes the top, else centred.
  std::vector<std::string> lines;
  for (const Json& l : spec.value("lines", Json::array())) {
    std::string s = l.get<std::string>();
    if (!s.empty()) lines.push_back(s);
  }
  // From a ratio of 1.6 the text size follows the height. For 400 x 200, big is 68 and small is
  // 42, and two lines take 68 * 1.25 + 42 * 1.25 = 137.5 pixels of textH.
  bool wide = w >= h * 1.6f;
  int big = static_cast<int>(wide ? h * 0.34f : m * (figure == "none" ? 0.2f : 0.13f));
  int small = std::max(8, static_cast<int>(big * 0.62f));
  float textH = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    textH += (i ? small : big) * 1.25f;

  float figTop = t * 2;
  // With a figure, the space for the text is taken off the bottom first, so more lines leave a
  // smaller figure.
  float figBottom = h - t - (figure == "none" ? 0 : textH + t);
  // This test comes before the ones on the kind of figure, so a wide picture shows the person for
  // any figure except "none".
  if (wide && figure != "none") {
    // Wide pictures (cut-ins): figure on the left third, text on the right.
    float fw = w * 0.32f;
    cv.Figure(t * 2, t * 2, fw, h - t * 4, Shade(bg, 0.55f), Shade(bg, 1.45f));
  } else if (figure == "silhouette" || figure == "bust") {
    // A silhouette uses one shade for body and face, which hides the features a bust shows.
    Colour body = figure == "bust" ? Shade(bg, 0.55f) : Shade(bg, 0.4f);
    Colour face = figure == "bust" ? Shade(bg, 1.5f) : Shade(bg, 0.4f);
    float fh = figBottom - figTop;
    cv.Figure(w * 0.15f, figTop, w * 0.7f, fh, body, face);
  } else if (figure == "star") {
    // The radius is limited by both the width and the height left above the text, so the shape
    // stays clear of the sides and the lines. The crown, heart and coin do the same.
    cv.Star(w / 2.0f, (figTop + figBottom) / 2, std::min(w * 0.36f, (figBottom - figTop) * 0.5f),
            Shade(bg, 1.5f));
  } else if (figure == "crown") {
    cv.Crown(w / 2.0f, (figTop + figBottom) / 2, std::min(w * 0.36f, (figBottom - figTop) * 0.55f),
             Shade(bg, 1.6f));
  } else if (figure == "heart") {
    cv.Heart(w / 2.0f, (figTop + figBottom) / 2, std::min(w * 0.3f, (figBottom - figTop) * 0.4f),
             Shade(bg, 1.5f));
  } else if (figure == "coin") {
    float r = std::min(w * 0.3f, (figBottom - figTop) * 0.42f);
    // A dark disc with a lighter one at 0.8 of its radius inside gives the coin its rim.
    cv.Ellipse(w / 2.0f, (figTop + figBottom) / 2, r, r, Shade(bg, 0.7f));
    cv.Ellipse(w / 2.0f, (figTop + figBottom) / 2, r * 0.8f, r * 0.8f, Shade(bg, 1.4f));
  } else if (figure == "stick") {
    cv.RoundRect(w * 0.4f, figTop, w * 0.2f, figBottom - figTop, w * 0.1f, Shade(bg, 1.6f));
  }

  Colour ink = TextColourOn(bg);
  float maxW = w - t * 4;
  if (wide && figure != "none") {
    // The text column begins to the right of the figure, which is 0.32 w wide, and lines are
    // centred within the column instead of the picture.
    float x0 = w * 0.36f;
    maxW = w - x0 - t * 3;
    float y = (h - textH) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int size = i ? small : big;
      // A line is 1.25 sizes high and Text wants its centre, hence roughly half of that is added
      // to y.
      cv.Text(lines[i], x0 + maxW / 2, y + size * 0.62f, size, maxW, ink);
      y += size * 1.25f;
    }
  } else {
    float y = figure == "none" ? (h - textH) / 2 : h - t - textH - t * 0.5f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int size = i ? small : big;
      cv.Text(lines[i], w / 2.0f, y + size * 0.62f, size, maxW, ink);
      y += size * 1.25f;
    }
  }

  // Drawn last so that the badge lies on top of figure and text. It is at least 1.3 sizes wide and
  // grows with a longer mark.
  if (spec.contains("corner")) {
    std::string mark = spec["corner"].get<std::string>();
    int size = static_cast<int>(m * 0.16f);
    float bw = std::max<float>(size * 1.3f, cv.TextWidth(mark, size) + size * 0.5f);
    float bh = size * 1.35f;
    cv.RoundRect(t * 1.5f, t * 1.5f, bw, bh, bh / 4, frame);
    cv.Text(mark, t * 1.5f + bw / 2, t * 1.5f + bh / 2, size, bw, TextColourOn(frame), false);
  }

  PictureFile out;
  out.w = w;
  out.h = h;
  out.png = cv.Png();
  return out;
}

// ---- playing cards ----

constexpr int kCellW = 110;
// The atlas relies on this cell size: 9 columns take 990 pixels and 6 rows take 1020, which just
// fits 1024. The positions in DrawCardCell are fixed offsets tuned to it as well.
constexpr int kCellH = 170;

// Indexed by f / 13, so the order here decides which faces belong to which suit.
const char* kSuitGlyph[4] = {"\xE2\x99\xA0", "\xE2\x99\xA5", "\xE2\x99\xA3", "\xE2\x99\xA6"};
const char* kRank[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Face f as the card atlas numbers it: (suit - 1) * 13 + k, k = 0 for the A;
// 52 is the joker, 53 the back.
void DrawCardCell(Canvas& cv, int x, int y, int f) {
  const Colour white{250, 250, 246, 255};
  const Colour edge{120, 120, 130, 255};
  // Starts one pixel inside the cell, leaving a transparent gap of two pixels between neighbouring
  // cards.
  cv.RoundRect(x + 1, y + 1, kCellW - 2, kCellH - 2, 9, edge);
  if (f == 53) {
    cv.RoundRect(x + 3, y + 3, kCellW - 6, kCellH - 6, 7, Colour{34, 52, 120, 255});
    const float ix = x + 8.0f, iy = y + 8.0f, iw = kCellW - 16.0f, ih = kCellH - 16.0f;
    cv.Fill(
        static_cast<int>(ix), static_cast<int>(iy), static_cast<int>(ix + iw),
        static_cast<int>(iy + ih), Colour{70, 90, 170, 255},
        [=](float px, float py) {  // a diagonal lattice inside the border
          if (px < ix || px >= ix + iw || py < iy || py >= iy + ih) return false;
          // Two sets of stripes, 3 pixels wide and repeating every 14, run along the two
          // diagonals. Subtracting x and y makes the pattern independent of the cell. The added
          // 1000 keeps the second value positive, as % would give negative remainders otherwise.
          int d = static_cast<int>(px - x + py - y) % 14;
          int e = static_cast<int>(px - x - py + y + 1000) % 14;
          return d < 3 || e < 3;
        },
        false);
    cv.RoundRect(x + 10, y + 62, kCellW - 20, 46, 8, Colour{240, 200, 70, 255});
    cv.Text("VELT36", x + kCellW / 2.0f, y + 85, 20, kCellW - 24, Colour{34, 52, 120, 255}, false);
    return;
  }
  cv.RoundRect(x + 3, y + 3, kCellW - 6, kCellH - 6, 7, white);
  if (f == 52) {
    cv.Star(x + kCellW / 2.0f, y + 78, 34, Colour{200, 60, 160, 255});
    cv.Text("JOKER", x + kCellW / 2.0f, y + 140, 20, kCellW - 12, Colour{60, 30, 90, 255}, false);
    cv.Text("J", x + 16, y + 20, 22, 30, Colour{200, 60, 160, 255}, false);
    return;
  }
  // Only 0 to 51 get here, since the back and the joker returned above. Face 18 gives suit 1 and k
  // 5, the red "6". suit counts from 0 here.
  int suit = f / 13;
  int k = f % 13;
  Colour ink = (suit == 1 || suit == 3) ? Colour{200, 30, 40, 255} : Colour{20, 20, 30, 255};
  cv.Text(kRank[k], x + 20, y + 22, 24, 34, ink, false);
  cv.Text(kSuitGlyph[suit], x + 20, y + 46, 20, 30, ink, false);
  cv.Text(kSuitGlyph[suit], x + kCellW / 2.0f + 6, y + 100, 64, 80, ink, false);
  cv.Text(kRank[k], x + kCellW - 22, y + kCellH - 24, 24, 34, ink, false);
}

// Sprite n of a sheet drawn for the picture `name`: named after the picture's
// file name with "_n", at rect.
void AddSheetSprite(PictureFile& out, const std::string& name, int n, engine::AssetRect rect) {
  engine::AssetEntry e;
  // Keeps the part after the last slash, so "a/b/cards" with n = 3 gives "cards_3". Without a
  // slash, npos + 1 is 0 and the whole name is used.
  e.name = name.substr(name.rfind('/') + 1) + "_" + std::to_string(n);
  e.kind = engine::AssetKind::Sprite;
  e.rect = rect;
  out.sprites.push_back(e);
}

// Takes a finished sheet's size and pixels into out.
PictureFile FinishSheet(Canvas& cv, PictureFile out) {
  out.w = cv.w();
  out.h = cv.h();
  out.png = cv.Png();
  return out;
}

PictureFile DrawTrumpFaces(const std::string& name) {
  // The 52 faces of the minigame sheet, 13 to a row, suits spade, heart,
  // club, diamond; sprite n is face n.
  Canvas cv(13 * kCellW, 4 * kCellH);
  PictureFile out;
  for (int n = 0; n < 52; ++n) {
    // Face 18 lands at column 5, row 1, that is at (550, 170), and its sprite gets the same
    // rectangle.
    int x = (n % 13) * kCellW, y = (n / 13) * kCellH;
    DrawCardCell(cv, x, y, n);
    AddSheetSprite(out, name, n, {x, y, kCellW, kCellH});
  }
  return FinishSheet(cv, std::move(out));
}

PictureFile DrawTrumpAtlas() {
  // 53 faces and the back in 110x170 cells of a 1024x1024 texture, 9 to a
  // row from the top left: face f at column f mod 9, row f div 9; the back in
  // cell 53 (column 8, row 5).
  Canvas cv(1024, 1024);
  // No sprites are recorded for this sheet; whoever uses it has to find a cell by the same
  // division and remainder.
  for (int f = 0; f <= 53; ++f)
    DrawCardCell(cv, (f % 9) * kCellW, (f / 9) * kCellH, f);
  PictureFile out;
  out.w = out.h = 1024;
  out.png = cv.Png();
  return out;
}

// ---- digit and star sheets ----

PictureFile DrawDigits(const Json& spec, const std::string& name) {
  // Glyphs by index: 0-9 the digits, 10 separator, 11 plus, 12 minus,
  // 13 multiplication sign, 14 decimal point, 15 percent, 16 nil.
  static const char* glyphs[] = {"0", "1", "2", "3", "4",        "5", "6", "7", "8",
                                 "9", ",", "+", "-", "\xC3\x97", ".", "%", "-"};
  int h = IntOf(spec.at("h"));
  Colour ink = ParseColour(spec.at("colour").get<std::string>(), name);
  int size = static_cast<int>(h * 0.9f);
  // The cell width is cut to whole pixels before it is multiplied, so sprite edges fall on pixel
  // borders. For h = 64 a cell is 44 wide and the sheet 748.
  int cellW = static_cast<int>(h * 0.7f);
  Canvas cv(cellW * 17, h);
  PictureFile out;
  for (int i = 0; i < 17; ++i) {
    float cx = i * cellW + cellW / 2.0f;
    // Drawn as a bar instead of a glyph, so its size follows the cell and not the font.
    if (i == 16) {
      cv.Rect(i * cellW + cellW * 0.2f, h * 0.46f, cellW * 0.6f, h * 0.1f, ink);
    } else {
      // Passing the cell width as the limit shrinks wide glyphs, so none spreads into the next
      // sprite.
      cv.Text(glyphs[i], cx, h / 2.0f, size, static_cast<float>(cellW), ink, true);
    }
    AddSheetSprite(out, name, i, {i * cellW, 0, cellW, h});
  }
  return FinishSheet(cv, std::move(out));
}

PictureFile DrawStars(const std::string& name) {
  // Star 0 not reached yet, 1 to 6 the grades.
  static const Colour colours[7] = {{90, 90, 100, 255},  {184, 115, 51, 255}, {200, 200, 215, 255},
                                    {240, 192, 64, 255}, {80, 200, 240, 255}, {230, 80, 200, 255},
                                    {255, 255, 255, 255}};
  const int cell = 48;
  Canvas cv(cell * 7, cell);
  PictureFile out;
  for (int i = 0; i < 7; ++i) {
    // A larger dark star underneath leaves an outline around the coloured one. The centre sits one
    // pixel low because a star reaches further up from its centre than down.
    cv.Star(i * cell + cell / 2.0f, cell / 2.0f + 1, cell * 0.48f, Colour{30, 30, 40, 255});
    cv.Star(i * cell + cell / 2.0f, cell / 2.0f + 1, cell * 0.4f, colours[i]);
    AddSheetSprite(out, name, i, {i * cell, 0, cell, cell});
  }
  return FinishSheet(cv, std::move(out));
}

}  // namespace

// Call this before any thread draws text: the write takes no lock, and a thread whose face is
// already open keeps the old font.
void SetFontPath(const std::string& path) {
  g_fontPath = path;
}

// Only "labelled", the default, and "digits" read further fields of the spec; the card and star
// sheets have a fixed layout. The name seeds hashed colours and names the sprites, and the atlas
// does not use it.
PictureFile DrawPicture(const Json& spec, const std::string& name) {
  std::string style = spec.value("style", "labelled");
  if (style == "labelled") return DrawLabelled(spec, name);
  if (style == "trumpFaces") return DrawTrumpFaces(name);
  if (style == "trumpAtlas") return DrawTrumpAtlas();
  if (style == "digits") return DrawDigits(spec, name);
  if (style == "stars") return DrawStars(name);
  throw std::runtime_error("unknown picture style " + style);
}

}  // namespace assetgen
