/*
 * Loads built-in sprites and names the tabs.
 */
#include "ui/header/HeaderArt.h"

#include <string>

#include "services/BuiltinResources.h"

namespace headerart {

engine::SpritePtr Load(std::string_view path) {
  return BuiltinResources::LoadSprite(path);
}

std::vector<engine::SpritePtr> Digits() {
  std::vector<engine::SpritePtr> out;
  // Each digit adds one entry, so an entry's position equals its digit.
  for (int i = 0; i < 10; ++i)
    out.push_back(BuiltinResources::LoadSprite("ui/number_white_" + std::to_string(i)));
  return out;
}

std::string_view TabName(int tab) {
  static constexpr std::string_view kNames[] = {"home", "collection", "gacha", "shop", "exchange"};
  // Any number outside 0 to 4 gives an empty name.
  return tab >= 0 && tab < 5 ? kNames[tab] : std::string_view{};
}

}  // namespace headerart
