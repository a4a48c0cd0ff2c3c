#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Content.h"
#include "engine/assets/AssetPackageManifest.h"

namespace assetgen {

// The font every label is set in (Noto Sans CJK JP, face 0 of the
// collection). Must be set before the first picture is drawn.
void SetFontPath(const std::string& path);

// A drawn picture file: PNG bytes, plus the named sprites it holds when it is
// a sheet (empty for a single picture).
struct PictureFile {
  std::vector<std::uint8_t> png;
  int w = 0;
  int h = 0;
  std::vector<engine::AssetEntry> sprites;
};

// Draws a picture from its filled-in spec (see packages.json "about").
// `name` labels and seeds it; `sheetName` names a sheet's sprites.
PictureFile DrawPicture(const Json& spec, const std::string& name);

}  // namespace assetgen
