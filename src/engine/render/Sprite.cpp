/*
 * Builds sprites from textures and fills sheets from a manifest file. Loading parses the manifest,
 * then loads each sprite entry's picture and stores the sprite under its lower-case name, the same
 * form lookups use. The first bad entry empties the sheet and leaves a reason, so a failed load
 * never hands out part of a sheet.
 */
#include "engine/render/Sprite.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetPackageManifest.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

SpritePtr Sprite::Create(std::shared_ptr<Texture> texture, std::string name) {
  if (!texture) return nullptr;
  Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), r, {0.5f, 0.5f}, {0, 0, 0, 0}, 100, std::move(name));
}

SpritePtr Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                         std::array<float, 4> border, float pixelsPerUnit, std::string name) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  // The texture's name is read here, before the next line moves the pointer away.
  s->name = name.empty() ? texture->name() : std::move(name);
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->border = border;
  // Zero or less becomes 100, since drawing divides by this value.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

Vector2 Sprite::Uv(Vector2 f) const {
  float tw = texture ? static_cast<float>(texture->width()) : 1;
  float th = texture ? static_cast<float>(texture->height()) : 1;
  // The fraction counts up from the bottom but texels count down, hence 1 - f.y: with rect.y 10,
  // height 20 and a texture 100 high, f.y 1 gives 0.1 and f.y 0 gives 0.3.
  return {(rect.x + f.x * rect.width) / tw, (rect.y + (1 - f.y) * rect.height) / th};
}

SpriteSheet SpriteSheet::Load(const std::string& path) {
  SpriteSheet sheet;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    sheet.error_ = "cannot read " + path;
    return sheet;
  }
  std::stringstream text;
  text << in.rdbuf();
  AssetManifest manifest;
  std::string error;
  if (!ParseAssetManifest(text.str(), manifest, &error)) {
    sheet.error_ = path + ": " + error;
    return sheet;
  }
  std::string folder;
  if (auto slash = path.find_last_of('/'); slash != std::string::npos) {
    // The slash is kept so the file name can be appended; a path without one leaves the folder
    // empty.
    folder = path.substr(0, slash + 1);
  }
  for (const AssetEntry& e : manifest.assets) {
    if (e.kind != AssetKind::Sprite) continue;
    // Two dots anywhere in the name are refused, even inside a plain file name.
    if (e.file.find("..") != std::string::npos || (!e.file.empty() && e.file[0] == '/')) {
      sheet.error_ = path + ": picture outside the sheet's folder: " + e.file;
      sheet.sprites_.clear();
      return sheet;
    }
    auto tex = Texture::Load(folder + e.file);
    if (!tex) {
      sheet.error_ = path + ": cannot read " + e.file;
      sheet.sprites_.clear();
      return sheet;
    }
    Rect r{static_cast<float>(e.rect.x), static_cast<float>(e.rect.y), static_cast<float>(e.rect.w),
           static_cast<float>(e.rect.h)};
    sheet.Add(Sprite::Create(tex, r, {e.pivot[0], e.pivot[1]},
                             {static_cast<float>(e.border[0]), static_cast<float>(e.border[1]),
                              static_cast<float>(e.border[2]), static_cast<float>(e.border[3])},
                             100, e.name));
  }
  return sheet;
}

SpritePtr SpriteSheet::Get(const std::string& name) const {
  auto it = sprites_.find(Lower(name));
  return it == sprites_.end() ? nullptr : it->second;
}

void SpriteSheet::Add(SpritePtr sprite) {
  // A null sprite is ignored, and a name differing only in case replaces the earlier sprite.
  if (sprite) sprites_[Lower(sprite->name)] = std::move(sprite);
}

}  // namespace engine
