#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What an asset of a package is. Sprites and textures are pictures (PNG or
// JPEG files); audio is a WAV or Ogg Vorbis file; text and data are UTF-8 files
// (data is JSON by convention).
enum class AssetKind { Sprite, Texture, Audio, Text, Data };

// "sprite", "texture", "audio", "text", "data".
const char* AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view name);

// Asset names compare without regard to ASCII letter case.
bool AssetNameEquals(std::string_view a, std::string_view b);

// A rectangle in pixels of a picture file, origin at the top left.
struct AssetRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const AssetRect&) const = default;
};

// One entry of a package manifest. For sprites `rect` is the part of `file`
// that the sprite shows, `pivot` its pivot as a fraction of the rect (x to the
// right, y up from the bottom, as sprite pivots are given) and `border` the
// nine-slice border in pixels (left, bottom, right, top). For the other kinds
// the three stay at their defaults.
struct AssetEntry {
  std::string name;
  AssetKind kind = AssetKind::Data;
  std::string file;
  AssetRect rect;
  std::array<float, 2> pivot{0.5f, 0.5f};
  std::array<int, 4> border{0, 0, 0, 0};
};

// The parsed `package.json` at the root of a package archive.
struct AssetManifest {
  static constexpr int kFormatVersion = 1;
  static constexpr const char* kFileName = "package.json";

  int formatVersion = 0;
  std::string name;
  std::vector<AssetEntry> assets;  // in manifest order
  std::vector<std::string> dependencies;
};

// Parses and checks a manifest text: the format version must be one this
// reader knows, the name must not be empty, every asset needs a name, a known
// kind and a file, sprites a rect of positive size inside non-negative
// coordinates, and no two assets of one kind may share a name. On failure
// returns false with a reason in `error`.
bool ParseAssetManifest(std::string_view text, AssetManifest& out, std::string* error = nullptr);

// The manifest as JSON text, in the form ParseAssetManifest reads (the
// generator and the tests write manifests with it).
std::string WriteAssetManifest(const AssetManifest& manifest);

}  // namespace engine
