#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Ref.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The total-bonus display of the deck editor and the automatic-deck preview
// (DeckUI::TotalPctg, AutoDeck::TotalPctg): the number and its percent sign
// in the `over` colour from 1000.0, the crown from 1525.0.
struct DeckTotalPctg {
  static constexpr int64_t kOver = 10000;  // R, tenths of a percent
  static constexpr int64_t kCrown = 15250;

  engine::Color normal = engine::Color::white();
  engine::Color over = engine::Color::white();
  engine::Ref<engine::Node> crown;
  engine::Ref<engine::Text> txt;
  engine::Ref<engine::Text> percent;

  // The total at rest: R in tenths, printed from the integer ("123.5",
  // "-0.1"), the colour and the crown by R.
  void SetTotal(int64_t r);
  // A value on its way (the animation): the float with one decimal.
  void SetValue(float value);
  // Hides the crown and the number.
  void Initialize();

  // "123.5" of R = 1235.
  static std::string Text(int64_t r);

 private:
  void Show(const std::string& text, bool isOver, bool isCrown);
};
