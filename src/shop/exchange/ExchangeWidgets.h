#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// The pieces the exchange's popups and rows draw alike.
namespace exchangeui {

inline constexpr engine::Color kCell = engine::Color::FromRGBA8(0xF6, 0xE2, 0xEC);

// The red "NEW" mark at a row's top left, or top right ("goNew"), hidden at
// first.
engine::Node& NewMark(engine::Node& row, bool right = false);
// The "交換済み" cover over a row ("goExchanged"), hidden at first; it takes
// no taps, the row's button stays where it is.
engine::Node& ExchangedMark(engine::Node& row);

// The currency icon shows `spUnit`; without one it is hidden, so that no
// blank plate stands where it would be.
void ShowUnit(engine::Image* unit, const engine::SpritePtr& spUnit);

// The three lines of a confirmation, centred at `y`: the price, the holdings
// now and after the trade, each with a currency icon ("imgUnit0".."imgUnit2").
struct PriceLines {
  engine::Text* txtCost = nullptr;
  engine::Text* txtCoinBefore = nullptr;
  engine::Text* txtCoinAfter = nullptr;
  std::vector<engine::Image*> imgUnit;
};
PriceLines BuildPriceLines(engine::Node& parent, float y);

}  // namespace exchangeui
