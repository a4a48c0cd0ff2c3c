#pragma once

#include "engine/math/Color.h"
#include "match/Player.h"

namespace mallowfen::daifugo {

// The colour of a player's name on the panels and result rows: the idol in
// person, an entertainer, or anybody else.
inline const engine::Color& NameColour(Player::USERTYPE type, const engine::Color& normal,
                                       const engine::Color& honnin, const engine::Color& geinin) {
  switch (type) {
    case Player::USERTYPE::HONNIN:
      return honnin;
    case Player::USERTYPE::GEININ:
      return geinin;
    default:
      return normal;
  }
}

}  // namespace mallowfen::daifugo
