/*
 * Opens TrueType faces on demand and keeps them, with the advances measured from them, in one
 * cache shared by all fonts. A font itself holds just two paths and a face index; At turns these,
 * a size and a weight into an open face, and Advance measures through At. Default takes its paths
 * from SetDefaultPath or else from fontconfig, then builds one shared font. Pointers returned by
 * At belong to the cache and dangle once FontCachesClear has closed the faces.
 */
#include "engine/canvas/Font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/canvas/Text.h"
#include "engine/scene/Log.h"

namespace engine {
namespace {

struct Cache {
  // Keyed by file, face index, pixel size and whether bold is synthesised. A null value records a
  // failed open.
  std::map<std::tuple<std::string, int, int, bool>, TTF_Font*> faces;
  std::unordered_map<std::uint64_t, float> advances;
  std::string defaultRegular;
  std::string defaultBold;
  std::shared_ptr<Font> defaultFont;
};

Cache& TheCache() {
  static Cache c;
  return c;
}

// Fontconfig answers with its closest match even when the family is not installed, so callers must
// check the file name they get back. Empty means no answer.
std::string FontconfigLookup(const char* pattern) {
  std::string found;
  if (!FcInit()) return found;
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!p) return found;
  // Both substitutions must come before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result;
  if (FcPattern* m = FcFontMatch(nullptr, p, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) {
      // The string belongs to the matched pattern, so it is copied before that pattern is
      // destroyed.
      found = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(m);
  }
  FcPatternDestroy(p);
  return found;
}

}  // namespace

void Font::SetDefaultPath(std::string regular, std::string bold) {
  Cache& c = TheCache();
  c.defaultRegular = std::move(regular);
  c.defaultBold = std::move(bold);
  // The next Default() call builds a font from the new paths; holders of the old one keep it
  // alive.
  c.defaultFont.reset();
}

std::shared_ptr<Font> Font::Default() {
  Cache& c = TheCache();
  if (c.defaultFont) return c.defaultFont;
  std::string regular = c.defaultRegular;
  std::string bold = c.defaultBold;
  if (regular.empty()) {
    regular = FontconfigLookup("Noto Sans CJK JP:style=Regular");
    if (regular.find("NotoSansCJK") == std::string::npos) {
      regular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    }
  }
  if (bold.empty()) {
    bold = FontconfigLookup("Noto Sans CJK JP:style=Bold");
    if (bold.find("NotoSansCJK") == std::string::npos) {
      bold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    }
  }
  // Only these look-ups use fontconfig: its state goes with them.
  if (c.defaultRegular.empty() || c.defaultBold.empty()) FcFini();
  std::error_code ec;
  if (!std::filesystem::exists(regular, ec)) {
    engine::Log::Error("engine: no font file at " + regular);
    return nullptr;
  }
  // A missing bold file is no error: an empty path makes At embolden the regular face.
  if (!std::filesystem::exists(bold, ec)) bold.clear();
  c.defaultFont = Load(regular, bold, 0);
  return c.defaultFont;
}

std::shared_ptr<Font> Font::Load(std::string regularPath, std::string boldPath, int faceIndex) {
  auto f = std::make_shared<Font>();
  f->regular_ = std::move(regularPath);
  f->bold_ = std::move(boldPath);
  f->face_ = faceIndex;
  return f;
}

TTF_Font* Font::At(int pixelSize, bool bold) const {
  if (!TTF_WasInit()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  bool boldFile = bold && !bold_.empty();
  const std::string& file = boldFile ? bold_ : regular_;
  // The style is set on the opened face itself, so plain and emboldened uses of one file need
  // separate entries.
  auto key = std::make_tuple(file, face_, pixelSize, bold && !boldFile);
  Cache& c = TheCache();
  if (auto it = c.faces.find(key); it != c.faces.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(file.c_str(), pixelSize, face_);
  if (!f) {
    engine::Log::Error("engine: cannot open font " + file + ": " + TTF_GetError());
  } else {
    if (bold && !boldFile) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  // Failures are stored too, so a bad file is tried and logged once per key until the cache is
  // cleared.
  c.faces[key] = f;
  return f;
}

float Font::Advance(char32_t ch, int pixelSize, bool bold) const {
  TTF_Font* f = At(pixelSize, bold);
  if (!f) return 0;
  // A code point fits in 21 bits, so the face pointer is shifted above it. Size and weight need no
  // place in the key, as each has its own face.
  std::uint64_t key = (reinterpret_cast<std::uintptr_t>(f) << 21) ^ ch;
  Cache& c = TheCache();
  if (auto it = c.advances.find(key); it != c.advances.end()) return it->second;
  int minx, maxx, miny, maxy, adv = 0;
  if (TTF_GlyphMetrics32(f, ch, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
  c.advances[key] = static_cast<float>(adv);
  return static_cast<float>(adv);
}

namespace detail {

void FontCachesClear() {
  Cache& c = TheCache();
  if (TTF_WasInit()) {
    for (auto& [k, f] : c.faces) {
      if (f) TTF_CloseFont(f);
    }
  }
  c.faces.clear();
  // Advances must go with the faces, since a face opened later may reuse an old address and would
  // match stale entries.
  c.advances.clear();
}

}  // namespace detail
}  // namespace engine
