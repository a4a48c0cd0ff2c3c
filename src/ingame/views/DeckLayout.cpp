/*
 * Places a seat's cards in a fan or row and moves them toward their places. The lists deck and
 * cardLayoutList run in parallel: LayoutSlots computes the target poses and FollowTargets pulls
 * card i toward slot i, doing nothing while the two lengths differ. In a deal, InitDeck sets the
 * slots first and DealCard then fills them one by one. In a trade, ReadyTrade lifts cards out and
 * leaves null holes, which TradeCard fills with the other hand's cards. When the trade is shown,
 * both raise isBusy and start a routine that lowers it.
 */
#include "ingame/views/DeckLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/card3d/NodePose.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "ingame/Trump/TrumpCard.h"
#include "ingame/views/DeckView.h"
#include "match/Player.h"

namespace mallowfen::daifugo {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

engine::Routine BusyFor(DeckLayout* layout, float seconds) {
  co_await engine::Wait{seconds};
  layout->isBusy = false;
}

engine::Routine SettleTrade(DeckLayout* layout) {
  // Below the default of 20, so the received cards glide to their slots: at 60 frames a second
  // each frame covers about 12% of the remaining distance instead of 33%.
  layout->lerpSpeed = 7;
  co_await engine::Wait{0.5f};
  layout->SortDeck();
  co_await engine::Wait{0.7f};
  // Slots can still be null here if fewer cards came in than were given away.
  for (TrumpCard* c : layout->deck)
    if (c) c->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
  layout->isBusy = false;
}

}  // namespace

void DeckLayout::Init(DeckView* owner) {
  deckView = owner;
  // The scene's placeholders under the hand go.
  while (node().childCount() > 0)
    node().GetChild(0)->DestroyImmediate();
}

// For ids up to 1000 the last two digits rank first and the hundreds break ties: 301 comes before
// 205 (1 < 5), and 105 before 205. Ids above 1000 compare whole, so 1001 follows 413. Two null
// slots compare as equal, which the sort needs for a consistent order.
bool DeckLayout::CardBefore(const TrumpCard* a, const TrumpCard* b) {
  if (!a || !b) return a && !b;
  int x = a->cardId;
  int y = b->cardId;
  if (x <= 1000 && y <= 1000) {
    if (x % 100 != y % 100) return x % 100 < y % 100;
    return x / 100 < y / 100;
  }
  return x < y;
}

void DeckLayout::SortDeck() {
  std::stable_sort(deck.begin(), deck.end(), CardBefore);
}

// The card takes the next free slot, so InitDeck must have run; a card beyond the last slot is
// ignored. Until the final card arrives deck is shorter than cardLayoutList, so FollowTargets
// stays idle and leaves the flight to MoveTo.
void DeckLayout::DealCard(TrumpCard* card) {
  if (!card) return;
  std::size_t slot = deck.size();
  if (slot >= cardLayoutList.size()) return;
  const CardLayout& target = cardLayoutList[slot];
  engine::Vector3 p = card->node().position();
  // Takes the slot's depth before the flight, so the card does not cross the depths of other cards
  // on its way.
  p.z = target.WorldPosition().z;
  card->node().SetPosition(p);
  card->MoveTo(target, 0.3f);
  deck.push_back(card);
}

// OtherDeckView inherits this empty version, so an opponent's hand offers no choice.
void DeckLayout::StartSelectHand(const DaifugoLogic::HandInfoList&) {}

void DeckLayout::ReadyTrade(const std::vector<int>& cardIdList, bool show, bool isOther) {
  trade.clear();
  for (int id : cardIdList) {
    for (TrumpCard*& slot : deck) {
      if (slot && slot->cardId == id) {
        slot->arrow = false;
        trade.push_back(slot);
        // A hole instead of an erase keeps deck as long as cardLayoutList, so the remaining cards
        // go on following their slots while FollowTargets skips the lifted one.
        slot = nullptr;
        break;
      }
    }
  }
  if (!show) return;
  const int t = static_cast<int>(trade.size());
  const float depth = node().position().z;
  for (int k = 0; k < t; ++k) {
    TrumpCard* c = trade[k];
    c->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
    // Centres the row on x = 0: two cards stand at -0.075 and 0.075. The small z step keeps
    // overlapping cards at different depths.
    engine::Vector3 pos{(k - (t - 1) / 2.0f) * 0.15f, isOther ? 0.3f : -0.05f, depth - 0.01f * k};
    c->MoveTo(pos, {0.6f, 0.6f, 0.6f}, TrumpCard::rot_ura(), 0.4f);
  }
  // Moves the holes to the end, so the remaining cards close up.
  SortDeck();
  isBusy = true;
  StartRoutine(BusyFor(this, 0.5f));
}

void DeckLayout::Refresh(const Player& player) {
  deck.clear();
  for (int id : player.deck) {
    TrumpCard* card = deckView ? deckView->GetCard(id) : nullptr;
    if (!card) continue;
    card->SetActive(true);
    deck.push_back(card);
  }
  // Counted from the cards found, not from player.deck, so an id without a card object leaves no
  // empty slot and the lengths match.
  cardLayoutList = CalcLayout(node().position(), static_cast<int>(deck.size()));
  UpdateLayout(true);
}

void DeckLayout::InitDeck(const std::vector<int>& cardIdList) {
  // Cleared before CalcLayout, which falls back to deck.size() when given 0; an empty list
  // therefore yields no slots.
  deck.clear();
  cardLayoutList = CalcLayout(node().position(), static_cast<int>(cardIdList.size()));
}

void DeckLayout::RemoveAllCard() {
  deck.clear();
  cardLayoutList.clear();
}

std::vector<CardLayout> DeckLayout::CalcLayout(engine::Vector3 rootPosition, int cardNum) const {
  int n = cardNum != 0 ? cardNum : static_cast<int>(deck.size());
  return LayoutSlots(rootPosition, n, n);
}

std::vector<CardLayout> DeckLayout::LayoutSlots(engine::Vector3 rootPosition, int n,
                                                int pitchNum) const {
  std::vector<CardLayout> out;
  if (n <= 0 || pitchNum <= 0) return out;
  float c = card_offset_x;
  // The pitch is card_offset_x at 14 cards and widens for fewer, up to double: with 0.05, 7 cards
  // get 0.1 and 3 cards also get 0.1 instead of 0.233. The max branch applies the same limit to a
  // negative offset.
  float w = c * 14.0f / pitchNum;
  if (c >= 0)
    w = std::min(w, 2 * c);
  else
    w = std::max(w, 2 * c);
  // Radius of the circle on which `angle` degrees span an arc of length w. Zero marks the straight
  // row, which uses card_offset_x itself as its pitch.
  float r = angle != 0 ? (360.0f / angle) * w / (2 * kPi) : 0.0f;
  float m = (n - 1) / 2.0f;
  float s = center.x * n / 14.0f;
  for (int i = 0; i < n; ++i) {
    float thetaDeg = angle * (i - m);
    float th = thetaDeg * kPi / 180;
    float dx, dy;
    if (r != 0) {
      dx = r * std::sin(th);
      dy = (ura ? 1.0f : -1.0f) * r * (1 - std::cos(th));
    } else {
      dx = (i - m) * c;
      dy = 0;
    }
    engine::Vector3 pos =
        rootPosition + engine::Vector3{s + dx, center.y + dy, center.z + card_offset_z * i};
    out.emplace_back(nullptr, pos, engine::Vector3{card_scale, card_scale, card_scale},
                     engine::Quaternion::Euler(0, ura ? 0.0f : 180.0f, thetaDeg));
  }
  return out;
}

void DeckLayout::TradeCard(const std::vector<TrumpCard*>& tradeCardList, bool show) {
  std::vector<TrumpCard*> incoming;
  for (TrumpCard* c : tradeCardList) {
    if (!c) continue;
    c->arrow = false;
    c->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
    // Holes left by ReadyTrade are filled first, so an even exchange keeps deck and cardLayoutList
    // equally long.
    auto hole = std::find(deck.begin(), deck.end(), nullptr);
    if (hole != deck.end())
      *hole = c;
    else
      deck.push_back(c);
    incoming.push_back(c);
  }
  SortDeck();
  if (!show) {
    UpdateLayout(true);
    return;
  }
  for (TrumpCard* c : incoming) {
    // Looked up again because SortDeck has moved the cards since they were inserted.
    auto at = std::find(deck.begin(), deck.end(), c);
    std::size_t i = static_cast<std::size_t>(at - deck.begin());
    if (i >= cardLayoutList.size()) continue;
    engine::Vector3 p = c->node().position();
    p.z = cardLayoutList[i].WorldPosition().z;
    c->node().SetPosition(p);
  }
  isBusy = true;
  StartRoutine(SettleTrade(this));
}

void DeckLayout::FollowLink() {
  if (engine::Node* link = node_link.get()) node().SetPosition(link->position());
}

void DeckLayout::FollowTargets(bool immidiate, float dt) {
  // During a deal the lengths differ, and index i would have no reliable slot.
  if (deck.empty() || deck.size() != cardLayoutList.size()) return;
  // The clamp stops a long frame from overshooting: at speed 20, a frame of 0.05 s or more lands
  // exactly on the target. Depth has its own fixed rate, so it still settles quickly when
  // SettleTrade lowers lerpSpeed.
  float f = std::clamp(dt * lerpSpeed, 0.0f, 1.0f);
  float fz = std::clamp(dt * 20, 0.0f, 1.0f);
  float fr = std::clamp(dt * lerpSpeedRot, 0.0f, 1.0f);
  for (std::size_t i = 0; i < deck.size(); ++i) {
    TrumpCard* c = deck[i];
    if (!c) continue;
    const CardLayout& T = cardLayoutList[i];
    engine::Node& n = c->node();
    if (immidiate) {
      n.SetPosition(T.WorldPosition());
      n.transform().localScale = T.scale;
      engine::SetWorldRotation(n, T.rotation);
      continue;
    }
    engine::Vector3 p = n.position();
    engine::Vector3 to = T.WorldPosition();
    p.x += (to.x - p.x) * f;
    p.y += (to.y - p.y) * f;
    p.z += (to.z - p.z) * fz;
    n.SetPosition(p);
    engine::Vector3& sc = n.transform().localScale;
    sc = sc + (T.scale - sc) * f;
    engine::SetWorldRotation(n, engine::Quaternion::Lerp(n.rotation(), T.rotation, fr));
  }
}

// --- OtherDeckView

void OtherDeckView::DealCard(TrumpCard* card) {
  if (!card) return;
  // Set before the base call, which starts the flight to the slot.
  engine::SetWorldRotation(card->node(), engine::Quaternion::Euler(0, 0, 180));
  DeckLayout::DealCard(card);
}

// Gathers the played cards at the end of deck, snaps the hand to the old slots, hands the cards
// over and then lays out the rest. With A B C D and ids of B and D, deck becomes A C B D and is
// cut to A C. Ids not in the hand are skipped; the ids must be distinct, because the cut equals
// the number gathered.
void OtherDeckView::DropCard(const std::vector<int>& cardIdList, OnReadyDrop onReadyDrop) {
  std::vector<TrumpCard*> leaving;
  for (int id : cardIdList) {
    auto it = std::find_if(deck.begin(), deck.end(),
                           [id](const TrumpCard* c) { return c && c->cardId == id; });
    if (it == deck.end()) continue;
    TrumpCard* c = *it;
    c->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
    leaving.push_back(c);
    deck.erase(it);
    deck.push_back(c);
  }
  // The leaving cards stand in the last slots of the fan as they go.
  UpdateLayout(true);
  deck.resize(deck.size() - leaving.size());
  if (onReadyDrop) onReadyDrop(leaving);
  // The remaining cards are not snapped to these new slots; Update glides them there.
  cardLayoutList = CalcLayout(node().position(), static_cast<int>(deck.size()));
  if (deck.empty()) cardLayoutList.clear();
}

void OtherDeckView::UpdateLayout(bool immidiate) {
  FollowTargets(immidiate, engine::Time::deltaTime());
}

void OtherDeckView::Update() {
  // Moves only the node. The slots are not recomputed here, so a moved anchor shows in the next
  // layout.
  FollowLink();
  UpdateLayout(false);
}

}  // namespace mallowfen::daifugo
