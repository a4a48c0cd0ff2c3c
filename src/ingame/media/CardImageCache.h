#pragma once

#include <functional>

namespace mallowfen::daifugo {

// Where the match warms the card-picture cache (favourite cards at the start,
// the deck screen's cards before the results). The card widgets plug their
// cache in at start-up; with none plugged in the calls do nothing.
class CardImageCache {
 public:
  enum class Size : int { card_small = 0, card_middle = 1, card_large = 2 };
  using Cacher = std::function<void(int cardId, Size size)>;

  static void Set(Cacher cacher);
  static void CacheCardImage(int cardId, Size size);
};

}  // namespace mallowfen::daifugo
