#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetPackage.h"
#include "engine/render/Sprite.h"

// The pictures built into the app: a folder of loose files with the manifest
// "builtin.json", asset names being paths ("iconItem/icon_heart_01"). The
// folder is the build's generated one unless start-up (or a test) names
// another. Main thread only.
class BuiltinResources {
 public:
  BuiltinResources() = delete;

  static constexpr const char* kManifest = "builtin.json";

  // Names the folder; the next use opens it.
  static void SetFolder(std::string dir);
  static std::string Folder();
  // The opened folder; none when it is missing or its manifest is bad.
  static std::shared_ptr<engine::AssetPackage> Package();
  // The picture at the path (a sprite with its rect, pivot and border, or a
  // whole texture), none when there is no such picture. Pictures of one file
  // share one texture while someone holds it.
  static engine::SpritePtr LoadSprite(std::string_view path);
};
