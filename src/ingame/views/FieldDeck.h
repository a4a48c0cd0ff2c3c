#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace mallowfen::daifugo {

class DeckView;
class Game;
class MatchRandom;
class TrumpCard;

// The cards played in the current period, in the middle of the table. Each
// play is a small face-up fan tilted toward the seat that laid it, over the
// earlier plays, which darken; a clear slides the whole pile off the table
// to the right (world x 1.0 lies off the table).
class FieldDeck : public engine::Component {
 public:
  // One play on the field.
  class TrumpGroup {
   public:
    enum class PHASE : int { STAY = 0, MOVE_TO_FIELD = 1, MOVE_TO_OUT = 2, FINISH_OUT = 3 };

    static constexpr float card_offset_x = 0.05f;
    static constexpr float card_offset_z = -0.001f;
    static constexpr float card_scale = 0.8f;
    static constexpr float angle = 5.1f;

    // Lays the cards in a fan around `position` tilted by `rootDeg`; with
    // `immidiate` they stand there at once, else they fly in over 0.4 s.
    TrumpGroup(engine::Vector3 position, float rootDeg, std::vector<TrumpCard*> cardList,
               bool immidiate);

    std::vector<TrumpCard*> cardList;
    engine::Vector3 position;
    float speed = 0;
    PHASE phase = PHASE::STAY;

    void SetDarked();
    void MoveToField() { phase = PHASE::MOVE_TO_FIELD; }
    void MoveToOut() {
      speed = 0;
      phase = PHASE::MOVE_TO_OUT;
    }
    bool isBusy() const { return phase == PHASE::MOVE_TO_OUT; }
    void Clear();
    void Step(float dt);
  };

  static constexpr std::array<float, 4> seatDeg = {0, -10, 0, 10};

  DeckView* deckView = nullptr;
  std::vector<std::unique_ptr<TrumpGroup>> fieldGroup;
  std::vector<std::unique_ptr<TrumpGroup>> moveoutGroup;

  // A play laid from view index `seat`.
  void DropCard(int seat, std::vector<TrumpCard*> dropCardList, bool immidiate);
  void ClearField();
  bool isBusy() const;
  // The current period's pile from the match state, without animation.
  void Refresh(const Game& game);

  // One frame of the slide step of every group.
  void Step(float dt);

 protected:
  void Update() override;
};

}  // namespace mallowfen::daifugo
