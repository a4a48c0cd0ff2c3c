#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetPackageManifest.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

// One asset taken from a package, as the untyped BundleManager::LoadAsset
// hands it out: the member that matches `kind` is set (sprite, texture,
// clip; bytes for text and data).
struct BundleAsset {
  engine::AssetKind kind = engine::AssetKind::Data;
  std::string name;
  engine::SpritePtr sprite;
  std::shared_ptr<engine::Texture> texture;
  std::shared_ptr<engine::AudioClip> clip;
  std::shared_ptr<std::vector<std::uint8_t>> bytes;
};

using BundleAssetPtr = std::shared_ptr<BundleAsset>;
