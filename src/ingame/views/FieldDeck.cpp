/*
 * Keeps the plays on the table as groups of cards and slides them off when the field is cleared.
 * DropCard adds a group to fieldGroup; ClearField moves them all to moveoutGroup, where Step
 * pushes them right until Clear hides their cards. The groups hold plain pointers to card objects
 * that the table reuses, so a finished group has to let go of them. Only sliding groups make the
 * field busy.
 */
#include "ingame/views/FieldDeck.h"

#include <cmath>
#include <numbers>

#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "ingame/Trump/TrumpCard.h"
#include "ingame/views/DeckView.h"
#include "match/Game.h"
#include "match/MatchRandom.h"

namespace mallowfen::daifugo {

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180;
}

// Spreads the cards on a circle where 5.1 degrees span 0.05, a radius of about 0.56. Three cards
// stand at -5.1, 0 and 5.1 degrees, with dx near -0.05, 0 and 0.05. The offset is then turned by
// rootDeg, clockwise for positive values, so the fan tilts as a whole.
FieldDeck::TrumpGroup::TrumpGroup(engine::Vector3 position_, float rootDeg,
                                  std::vector<TrumpCard*> cards, bool immidiate)
    : cardList(std::move(cards)), position(position_) {
  const int n = static_cast<int>(cardList.size());
  const float r = card_offset_x / (angle * kDeg);
  const float R = rootDeg * kDeg;
  for (int i = 0; i < n; ++i) {
    TrumpCard* card = cardList[i];
    if (!card) continue;
    float bDeg = (i - (n - 1) / 2.0f) * angle;
    float b = bDeg * kDeg;
    float dx = r * std::sin(b);
    float dy = -0.5f * r * (1 - std::cos(b));
    float x = std::cos(R) * dx + std::sin(R) * dy;
    float y = std::cos(R) * dy - std::sin(R) * dx;
    engine::Vector3 pos = position + engine::Vector3{x, y, -0.001f * i};
    engine::Quaternion rot = engine::Quaternion::Euler(0, -180, bDeg + rootDeg);
    engine::Vector3 scale{card_scale, card_scale, card_scale};
    card->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
    card->MoveTo(pos, scale, rot, immidiate ? 0.0f : 0.4f);
    // Carries out the zero-length move now, not at a later update.
    if (immidiate) card->Step(0);
  }
}

void FieldDeck::TrumpGroup::SetDarked() {
  for (TrumpCard* c : cardList)
    if (c) c->set_color_type(TrumpCard::COLOR_TYPE::FIELD_DARK);
}

void FieldDeck::TrumpGroup::Clear() {
  for (TrumpCard* c : cardList) {
    if (!c) continue;
    c->SetActive(false);
    // Removes the darkening, since the same objects appear again in the next deal.
    c->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
  }
  // After this the group cannot move cards that have been dealt again.
  cardList.clear();
  phase = PHASE::FINISH_OUT;
}

void FieldDeck::TrumpGroup::Step(float dt) {
  if (phase != PHASE::MOVE_TO_OUT) return;
  // speed is a distance per frame that grows: at 60 frames a second the steps are 0.005, 0.010,
  // 0.015 and so on, so a card at x = 0 passes 1.0 on the 20th frame. The group is cleared on the
  // first step that finds no card left to move.
  speed += dt * 0.3f;
  bool moved = false;
  for (TrumpCard* c : cardList) {
    if (!c) continue;
    engine::Vector3 p = c->node().position();
    if (p.x < 1.0f) {
      p.x += speed;
      c->node().SetPosition(p);
      moved = true;
    }
  }
  if (!moved) Clear();
}

void FieldDeck::DropCard(int seat, std::vector<TrumpCard*> cards, bool immidiate) {
  for (auto& g : fieldGroup)
    g->SetDarked();
  // Read before cards is moved into the group below.
  const int n = static_cast<int>(cards.size());
  const int g = static_cast<int>(fieldGroup.size());
  const float phi = seat * 90.0f * kDeg;
  const float c = std::cos(phi);
  const float s = std::sin(phi);
  // Shifts the play toward its seat: view 0 down, 1 left, 2 up, 3 right. Each earlier play lowers
  // z by 0.05, from 1.75 for the first to 1.6 for the fourth.
  engine::Vector3 local{0.0076923077f * n - 0.12f * s, -0.1f * c, (15 - g) * 0.05f + 1.0f};
  engine::Vector3 centre = node().TransformPoint(local);
  MatchRandom& rnd = MatchRandom::Shared();
  float deg = (seat >= 0 && seat < 4) ? seatDeg[seat] : 0.0f;
  // Adds up to about 3 degrees of tilt either way. Every play draws from the shared generator,
  // including those laid by Refresh.
  deg += rnd.Range(-3000, 3001) / 1000.0f;
  auto group = std::make_unique<TrumpGroup>(centre, deg, std::move(cards), immidiate);
  group->MoveToField();
  fieldGroup.push_back(std::move(group));
}

void FieldDeck::ClearField() {
  for (auto& g : fieldGroup) {
    g->MoveToOut();
    moveoutGroup.push_back(std::move(g));
  }
  // The moved pointers are null by now, so the list must be emptied before anything walks it. New
  // plays then start again at the first depth.
  fieldGroup.clear();
}

bool FieldDeck::isBusy() const {
  for (const auto& g : fieldGroup)
    if (g->isBusy()) return true;
  for (const auto& g : moveoutGroup)
    if (g->isBusy()) return true;
  return false;
}

void FieldDeck::Refresh(const Game& game) {
  for (const Game::FieldHistory& h : game.fieldHistoryList) {
    std::vector<TrumpCard*> cards;
    for (int id : h.dropCardList) {
      TrumpCard* card = deckView ? deckView->GetCard(id) : nullptr;
      if (!card) continue;
      card->SetActive(true);
      cards.push_back(card);
    }
    // Counts from the local seat: who 0 with local seat 3 gives view 1.
    int view = (h.who - game.myPlayerIndex + 4) % 4;
    // Each call darkens the plays laid before it, so only the last entry stays bright.
    DropCard(view, std::move(cards), true);
  }
}

void FieldDeck::Step(float dt) {
  for (auto& g : fieldGroup)
    g->Step(dt);
  for (auto& g : moveoutGroup)
    g->Step(dt);
}

void FieldDeck::Update() {
  Step(engine::Time::deltaTime());
}

}  // namespace mallowfen::daifugo
