/*
 * Finds a built-in picture by path and returns it as a sprite. One static state holds the folder
 * name, the package opened from it and the textures made so far; LoadSprite asks Package, which
 * opens the folder on first use. SetFolder clears that state, so the next call starts from the new
 * folder.
 */
#include "services/BuiltinResources.h"

#include <map>

#include "engine/render/Texture.h"

#ifndef DAIFUGO_BUILTIN_DIR
#define DAIFUGO_BUILTIN_DIR ""
#endif

namespace {

struct State {
  std::string folder = DAIFUGO_BUILTIN_DIR;
  std::shared_ptr<engine::AssetPackage> package;
  bool opened = false;
  // Weak, so the cache alone keeps no texture alive.
  std::map<std::string, std::weak_ptr<engine::Texture>, std::less<>> textures;  // by file
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void BuiltinResources::SetFolder(std::string dir) {
  State& s = TheState();
  s.folder = std::move(dir);
  s.package.reset();
  s.opened = false;
  s.textures.clear();
}

std::string BuiltinResources::Folder() {
  return TheState().folder;
}

std::shared_ptr<engine::AssetPackage> BuiltinResources::Package() {
  State& s = TheState();
  if (!s.opened) {
    // Set before opening, so a failed open is not tried again until SetFolder.
    s.opened = true;
    if (!s.folder.empty()) s.package = engine::AssetPackage::OpenFolder(s.folder, kManifest);
  }
  return s.package;
}

engine::SpritePtr BuiltinResources::LoadSprite(std::string_view path) {
  auto package = Package();
  if (!package) return nullptr;
  const engine::AssetEntry* entry = package->Find(path, engine::AssetKind::Sprite);
  // A sprite entry wins over a texture of the same path.
  if (!entry) entry = package->Find(path, engine::AssetKind::Texture);
  if (!entry) return nullptr;
  State& s = TheState();
  std::shared_ptr<engine::Texture> texture;
  // Sprites of one file find the same texture; an expired entry gives null here, is decoded again
  // and replaced below.
  if (auto it = s.textures.find(entry->file); it != s.textures.end()) texture = it->second.lock();
  if (!texture) {
    engine::SurfacePtr surface = package->DecodePicture(*entry);
    if (!surface) return nullptr;
    texture = engine::Texture::FromSurface(surface.get(), entry->file);
    if (!texture) return nullptr;
    s.textures[entry->file] = texture;
  }
  if (entry->kind == engine::AssetKind::Texture)
    return engine::Sprite::Create(texture, entry->name);
  return engine::Sprite::Create(
      texture,
      engine::Rect(static_cast<float>(entry->rect.x), static_cast<float>(entry->rect.y),
                   static_cast<float>(entry->rect.w), static_cast<float>(entry->rect.h)),
      engine::Vector2(entry->pivot[0], entry->pivot[1]),
      {static_cast<float>(entry->border[0]), static_cast<float>(entry->border[1]),
       static_cast<float>(entry->border[2]), static_cast<float>(entry->border[3])},
      100, entry->name);
}
