/*
 * Runs the local player's hand: choosing cards to play or to trade by tap, drag or button, and
 * easing the cards toward their slots. StartSelectHand and StartSelectTrade open two modes that
 * exclude each other. A tap changes a card's selected flag and selectedCardList, after which the
 * selectable cards and the buttons are worked out again. The finished choice goes to the DeckView
 * as a play, a pass or a trade. The mode flag is cleared before that hand-over, so a late timer or
 * a second press finds nothing to do.
 */
#include "ingame/views/PlayerDeckView.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Selectable.h"
#include "engine/card3d/CardCollider.h"
#include "engine/card3d/NodePose.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "ingame/Trump/TrumpCard.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/TimerView.h"
#include "match/Game.h"
#include "match/MatchRandom.h"
#include "services/audio/AudioManager.h"

namespace mallowfen::daifugo {

namespace {

constexpr int kDiamond3 = 401;

// Real jokers in the hand. The id 1000 is the any-joker placeholder found in plays and does not
// count here.
bool IsJoker(int id) {
  return id == 1001 || id == 1002;
}

// The play lists this joker by its own id (not merely through the any-joker
// placeholder, which every joker matches).
bool Names(const DaifugoLogic::HandInfo& play, int id) {
  for (int c : play.cardList)
    if (c == id) return true;
  return false;
}

void Show(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* p = b.get()) {
    if (p->node().activeSelf() != on) p->node().SetActive(on);
  }
}

void Usable(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* p = b.get()) p->SetInteractable(on);
}

void Look(TrumpCard* c, bool selectable, bool selected, TrumpCard::COLOR_TYPE look) {
  c->selectable = selectable;
  c->selected = selected;
  c->set_color_type(look);
}

}  // namespace

Game& PlayerDeckView::G() const {
  return Game::Instance();
}

// Can be null; the callers check before using it.
Player* PlayerDeckView::Me() const {
  return G().GetPlayer(G().myPlayerIndex);
}

void PlayerDeckView::Init(DeckView* owner) {
  // The buttons may sit under the hand; keep them out of the placeholder sweep.
  DeckLayout::deckView = owner;
  enableDrag = false;
  // Buttons the scene lacks are skipped, the others start hidden. Listeners are added on each
  // call, so Init is meant to run once for a view.
  auto wire = [](engine::Ref<engine::Button>& b, auto handler) {
    if (engine::Button* p = b.get()) {
      p->onClick.AddListener(handler);
      p->node().SetActive(false);
    }
  };
  wire(button_drop, [this] { OnButtonDrop(); });
  wire(button_cancel, [this] { OnButtonCancel(); });
  wire(button_pass_normal, [this] { OnButtonPass(); });
  wire(button_pass_simple, [this] { OnButtonPass(); });
  wire(button_exchange, [this] { OnButtonTrade(); });
}

void PlayerDeckView::SortDeck() {
  DeckLayout::SortDeck();
  // Sorting glides at half the speed that UpdateSelectable sets, 10 against 20.
  lerpSpeed = 10;
}

void PlayerDeckView::DealCard(TrumpCard* card) {
  if (!card) return;
  engine::SetWorldRotation(card->node(), TrumpCard::rot_omote());
  DeckLayout::DealCard(card);
}

// Takes the named cards out of the hand and gives them to the callback in the order of cardIdList;
// ids not in the hand are skipped. The slots are recomputed after the callback, so the remaining
// cards close the gap.
void PlayerDeckView::DropCard(const std::vector<int>& cardIdList, OnReadyDrop onReadyDrop) {
  std::vector<TrumpCard*> leaving;
  for (int id : cardIdList) {
    auto it = std::find_if(deck.begin(), deck.end(),
                           [id](const TrumpCard* c) { return c && c->cardId == id; });
    if (it == deck.end()) continue;
    (*it)->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
    leaving.push_back(*it);
    deck.erase(it);
  }
  if (onReadyDrop) onReadyDrop(leaving);
  cardLayoutList = CalcLayout(node().position(), static_cast<int>(deck.size()));
  if (deck.empty()) cardLayoutList.clear();
}

void PlayerDeckView::ShowPass(bool on) {
  Show(button_pass_normal, on);
  Show(button_pass_simple, on);
}

void PlayerDeckView::StartSelectHand(const DaifugoLogic::HandInfoList& list) {
  matchedHand.reset();
  isSelectingDropCard = true;
  isSelectingTradeCard = false;
  enableDrag = false;
  isDragging = false;
  // Just the list is emptied: UpdateSelectable rebuilds it from the selected flags on the cards.
  // It needs isSelectingDropCard set beforehand, or it returns early.
  selectedCardList.clear();
  UpdateSelectable(list);
  if (timerView) timerView->TimerStart([this] { OnTimeupSelectHand(); });
  // One second of grace before an automatic pass; CheckAutoPass counts it down.
  autoPassTimer = 1.0f;
  CheckAutoPass();
}

void PlayerDeckView::EndSelect() {
  isSelectingDropCard = false;
  isSelectingTradeCard = false;
  selectedCardList.clear();
  if (timerView) timerView->TradeTimerStop();
  for (TrumpCard* c : deck)
    if (c) Look(c, false, false, TrumpCard::COLOR_TYPE::NORMAL);
  ShowPass(false);
  Show(button_drop, false);
  Show(button_cancel, false);
}

// The last argument is ignored, and the base gets false in its place.
void PlayerDeckView::ReadyTrade(const std::vector<int>& cardIdList, bool show, bool) {
  if (timerView) timerView->TradeTimerStop();
  Show(button_exchange, false);
  Show(button_cancel, false);
  DeckLayout::ReadyTrade(cardIdList, show, false);
  isSelectingTradeCard = false;
  ClearSelect();
}

// Leaves the cards' colours alone, unlike EndSelect, which also resets them to normal.
void PlayerDeckView::ClearSelect() {
  enableDrag = false;
  isPressed = false;
  selectedCardList.clear();
  autoCancelList.clear();
  for (TrumpCard* c : deck) {
    if (!c) continue;
    c->selectable = false;
    c->selected = false;
  }
}

// Fits the hand to the plays in the list: cards in none of them go dark and lose their selection,
// and selectedCardList is rebuilt from the flags that remain. The matched play and the buttons
// follow from the result. During a drag just the list is stored, so the dragged cards stay as they
// are.
void PlayerDeckView::UpdateSelectable(const DaifugoLogic::HandInfoList& list) {
  selectHandList = list;
  lerpSpeed = 20;
  if (!isSelectingDropCard || isDragging) return;
  selectedCardList.clear();
  autoCancelList.clear();
  bool playerChosen = false;
  std::vector<TrumpCard*> hand;
  for (TrumpCard* c : deck)
    if (c) hand.push_back(c);

  if (G().handType == DaifugoConst::HandType::FREE && hand.size() == 1) {
    // The last card of a lead is chosen for the player.
    Look(hand[0], false, true, TrumpCard::COLOR_TYPE::NORMAL);
    selectedCardList.push_back(hand[0]->cardId);
  } else {
    for (TrumpCard* c : hand) {
      // This card has to be part of the first turn's play, so it is selected without being offered
      // for tapping. If a cancel clears it, this pass selects it again.
      if (c->cardId == kDiamond3 && G().isFirstTurn) {
        Look(c, false, true, TrumpCard::COLOR_TYPE::NORMAL);
        selectedCardList.push_back(c->cardId);
      } else if (list.Contains(c->cardId)) {
        c->selectable = true;
        c->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
        if (c->selected) {
          selectedCardList.push_back(c->cardId);
          // Forced cards do not count here, so the cancel button is usable just when the player
          // has something to take back.
          playerChosen = true;
        }
      } else {
        Look(c, false, false, TrumpCard::COLOR_TYPE::DARK);
      }
    }
    if (list.Count() == 1 && !selectedCardList.empty()) {
      // A play with a single possible form is filled in at once.
      const DaifugoLogic::HandInfo& H = list.handList()[0];
      // Limits how many jokers are filled in. If the play needs one, and the hand has both with
      // neither selected, the first is taken as j goes from 0 to 1 and the second turns dark.
      const int J = H.useJokerCnt;
      int j = 0;
      for (TrumpCard* c : hand)
        if (IsJoker(c->cardId) && c->selected) ++j;
      for (TrumpCard* c : hand) {
        bool take = false;
        if (!H.Contains(c->cardId)) {
          Look(c, false, false, TrumpCard::COLOR_TYPE::DARK);
        } else if (c->selected) {
          c->selectable = true;
          c->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
          // Remembers the whole filled-in group, so that one tap can release it together.
          autoCancelList.push_back(c);
        } else if (!IsJoker(c->cardId)) {
          take = true;
        } else if (j < J) {
          ++j;
          take = true;
        } else {
          Look(c, false, false, TrumpCard::COLOR_TYPE::DARK);
        }
        if (take) {
          Look(c, true, true, TrumpCard::COLOR_TYPE::NORMAL);
          selectedCardList.push_back(c->cardId);
          autoCancelList.push_back(c);
        }
      }
      DaifugoLogic::SortCards(selectedCardList);
    }
  }
  const DaifugoLogic::HandInfo* m = selectHandList.FindBySelected(&selectedCardList);
  // Kept as a copy, because the pointer leads into selectHandList, which the next call replaces.
  matchedHand = m ? std::optional<DaifugoLogic::HandInfo>(*m) : std::nullopt;
  enableDrag = matchedHand.has_value();
  // Passing is offered while nothing is selected, and not on a free lead.
  ShowPass(selectedCardList.empty() && G().handType != DaifugoConst::HandType::FREE);
  Show(button_drop, matchedHand.has_value());
  // Visible for forced cards too, but then greyed out, since playerChosen is false.
  Show(button_cancel, !selectedCardList.empty());
  cancelUsable_ = playerChosen;
  Usable(button_cancel, playerChosen);
}

void PlayerDeckView::RefreshSelection() {
  if (isSelectingDropCard) {
    // The plays are looked up with the current selection before UpdateSelectable empties that
    // list.
    if (Player* me = Me()) UpdateSelectable(me->FindSelectableCards(&selectedCardList));
  } else if (isSelectingTradeCard) {
    UpdateTradeCardSelect();
  }
}

// Reads the pointer once a frame. A press on an unselected card selects it at once; a press on a
// selected one waits for the release, since it may be the start of a drag. Moving while held
// starts the drag, and the release ends it or takes the card back.
void PlayerDeckView::UpdateSelection() {
  if (!isSelectingDropCard && !isSelectingTradeCard) {
    ShowPass(false);
    Show(button_drop, false);
    Show(button_cancel, false);
    return;
  }
  engine::Camera* cam = camera ? camera : engine::Camera::main();
  if (!cam) return;
  engine::Vector2 screen = engine::Input::mousePosition();
  posPressCurrent = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // A fixed depth in front of the cards, from which the ray below runs 20 units toward +z.
  posPressCurrent.z = -1;

  if (engine::Input::GetMouseButton(0)) {
    if (isPressed) {
      engine::Vector3 d = posPressCurrent - posPressStart;
      // The small threshold, 0.02 world units, keeps a slightly shaky tap from turning into a
      // drag.
      if (enableDrag && !isDragging && std::hypot(d.x, d.y) > 0.02f) BeginDrag();
      return;
    }
    // A button already held down when it slides onto a card selects nothing; the press has to
    // begin there.
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Ray ray{posPressCurrent, {0, 0, 1}};
    auto hit = engine::CardCollider::Raycast(ray, 20, rayhitLayer);
    if (!hit || !hit->node) return;
    TrumpCard* card = hit->node->GetComponent<TrumpCard>();
    if (!card || std::find(deck.begin(), deck.end(), card) == deck.end()) return;
    // Dark cards do not react. A selected card that cannot be released still counts as pressed, so
    // a drag may start on it.
    if (!card->selectable && !card->selected) return;
    posPressStart = posPressCurrent;
    isPressed = true;
    if (card->selected) {
      if (card->selectable) lastSelectedCard = card;
      return;
    }
    card->selected = true;
    selectedCardList.push_back(card->cardId);
    DaifugoLogic::SortCards(selectedCardList);
    RefreshSelection();
    return;
  }

  if (!isPressed && !isDragging && !lastSelectedCard) return;
  isPressed = false;
  if (isDragging) {
    // Pulling the cards up by more than 0.2 confirms the choice. A shorter pull just ends the
    // drag, and UpdateLayout lets the cards glide back.
    if (posPressCurrent.y - posPressStart.y > 0.2f)
      EndDrag();
    else
      isDragging = false;
    return;
  }
  if (lastSelectedCard) {
    auto release = [this](TrumpCard* c) {
      c->selected = false;
      std::erase(selectedCardList, c->cardId);
    };
    // A filled-in group goes as a whole. If just the tapped card were released, the others could
    // narrow the list to the same play and it would be filled in again at once.
    if (autoCancelList.size() >= 2) {
      for (TrumpCard* c : autoCancelList)
        release(c);
    } else {
      release(lastSelectedCard);
    }
    DaifugoLogic::SortCards(selectedCardList);
    lastSelectedCard = nullptr;
    RefreshSelection();
  }
}

void PlayerDeckView::BeginDrag() {
  isDragging = true;
  int k = 0;
  for (TrumpCard* c : deck)
    if (c && c->selected) ++k;
  // A drag is not a tap: left set, this card would be deselected in the frame after the drag ends.
  lastSelectedCard = nullptr;
  // The layout starts at the point pressed and a little in front of the hand, since smaller z is
  // nearer the viewer.
  draggingLayout =
      CalcDragLayout({posPressStart.x, posPressStart.y, node().position().z - 0.1f}, k);
}

void PlayerDeckView::EndDrag() {
  isDragging = false;
  if (isSelectingDropCard)
    OnButtonDrop();
  else if (isSelectingTradeCard)
    OnButtonTrade();
}

std::vector<CardLayout> PlayerDeckView::CalcDragLayout(engine::Vector3 rootPosition,
                                                       int cardNum) const {
  int whole = 0;
  for (TrumpCard* c : deck)
    if (c) ++whole;
  // Gives LayoutSlots the number of dragged cards and the size of the whole hand, for example 2
  // and 10. Null entries are not counted, and the second number is kept from falling below the
  // first.
  return LayoutSlots(rootPosition, cardNum, std::max(whole, cardNum));
}

void PlayerDeckView::UpdateLayout(bool immidiate) {
  if (deck.empty() || cardLayoutList.empty()) return;
  const float dt = engine::Time::deltaTime();
  // The share of the remaining way covered in this frame: at 0.02 s and speed 20 it is 0.4. The
  // clamp keeps a long frame from overshooting.
  const float f = std::clamp(dt * lerpSpeed, 0.0f, 1.0f);
  // Depth has its own fixed speed, so the cards' front-to-back order settles quickly even when
  // sorting slows the rest to 10.
  const float fz = std::clamp(dt * 20, 0.0f, 1.0f);
  const float fr = std::clamp(dt * lerpSpeedRot, 0.0f, 1.0f);
  std::size_t j = 0;
  for (std::size_t i = 0; i < deck.size() && i < cardLayoutList.size(); ++i) {
    TrumpCard* c = deck[i];
    if (!c || c->isBusy()) continue;
    CardLayout T = cardLayoutList[i];
    if (c->selected) {
      // j counts the selected cards in hand order, the way BeginDrag counted them, so the first
      // selected card takes the first dragging slot. The slot then moves by the distance the
      // pointer has travelled.
      if (isDragging && j < draggingLayout.size()) {
        const CardLayout& d = draggingLayout[j];
        T.position = d.position + engine::Vector3{posPressCurrent.x - posPressStart.x,
                                                  posPressCurrent.y - posPressStart.y, 0};
        T.scale = d.scale;
        T.rotation = d.rotation;
      }
      ++j;
      // Raises the card along its own up direction, so a tilted card slides out along its tilt and
      // not straight up the screen.
      T.position += T.rotation * engine::Vector3{0, selected_offset, 0};
    }
    engine::Node& n = c->node();
    if (immidiate) {
      n.SetPosition(T.position);
      n.transform().localScale = T.scale;
      engine::SetWorldRotation(n, T.rotation);
      continue;
    }
    engine::Vector3 p = n.position();
    p.x += (T.position.x - p.x) * f;
    p.y += (T.position.y - p.y) * f;
    p.z += (T.position.z - p.z) * fz;
    n.SetPosition(p);
    engine::Vector3& sc = n.transform().localScale;
    sc = sc + (T.scale - sc) * f;
    engine::SetWorldRotation(n, engine::Quaternion::Lerp(n.rotation(), T.rotation, fr));
  }
}

void PlayerDeckView::OnButtonDrop() {
  if (AudioManager* a = AudioManager::Instance()) a->PlayButtonSE();
  if (!isSelectingDropCard || !matchedHand) return;
  isSelectingDropCard = false;
  if (timerView) timerView->TimerStop();
  std::vector<int> jokers;
  // Collects the selected jokers that stand for a placeholder; those the play lists by their own
  // id are left out, or they would be sent twice.
  for (int id : selectedCardList)
    if (IsJoker(id) && !Names(*matchedHand, id)) jokers.push_back(id);
  // Explicit jokers the play names stay; each placeholder takes the next
  // selected joker.
  std::vector<int> ids;
  for (int id : matchedHand->cardList) {
    // A play of {203, 1000} with joker 1002 selected goes out as {203, 1002}.
    if (id == 1000 && !jokers.empty()) {
      ids.push_back(jokers.front());
      jokers.erase(jokers.begin());
    } else {
      ids.push_back(id);
    }
  }
  if (deckView) deckView->OnSelectHand(ids);
}

// Shared by the button, the automatic pass and the time-up. The flag lets whichever comes first
// win and turns the others into no-ops.
void PlayerDeckView::OnButtonPass() {
  if (!isSelectingDropCard) return;
  isSelectingDropCard = false;
  if (AudioManager* a = AudioManager::Instance()) a->PlayButtonSE();
  if (timerView) timerView->TimerStop();
  if (deckView) deckView->OnSelectPass();
}

void PlayerDeckView::OnButtonCancel() {
  if (!isSelectingDropCard && !isSelectingTradeCard) return;
  if (AudioManager* a = AudioManager::Instance()) a->PlayCancelSE();
  selectedCardList.clear();
  for (TrumpCard* c : deck)
    if (c) c->selected = false;
  if (isSelectingDropCard) {
    // Null asks for the plays with no selection, as at the start of the turn.
    if (Player* me = Me()) UpdateSelectable(me->FindSelectableCards(nullptr));
  } else {
    UpdateTradeCardSelect();
  }
}

bool PlayerDeckView::CheckAutoPass() {
  // Time runs down just while the option is on and no play exists. The timer is then left at 0,
  // which fails this test, so the pass is not repeated.
  if (isSelectingDropCard && G().autoPassActive && selectHandList.Count() == 0 &&
      autoPassTimer > 0) {
    autoPassTimer -= engine::Time::deltaTime();
    if (autoPassTimer <= 0) {
      autoPassTimer = 0;
      OnButtonPass();
      return true;
    }
  }
  return false;
}

void PlayerDeckView::OnTimeupSelectHand() {
  if (!isSelectingDropCard) return;
  // When answering a play, running out of time passes even if a complete play is selected. On a
  // free lead, the selected play goes out if it is complete, otherwise a random one from the list.
  if (G().handType != DaifugoConst::HandType::FREE) {
    OnButtonPass();
    return;
  }
  const DaifugoLogic::HandInfo* chosen = selectHandList.FindBySelected(&selectedCardList);
  if (!chosen && selectHandList.Count() > 0) {
    MatchRandom& rnd = MatchRandom::Shared();
    chosen = &selectHandList.handList()[rnd.Range(0, selectHandList.Count())];
  }
  if (!chosen) {
    OnButtonPass();
    return;
  }
  DaifugoLogic::HandInfo play = *chosen;
  std::vector<int> jokers;
  // Jokers in the hand that the play does not name, ready to fill its placeholders.
  for (TrumpCard* c : deck)
    if (c && IsJoker(c->cardId) && !Names(play, c->cardId)) jokers.push_back(c->cardId);
  selectedCardList.clear();
  // id is a copy, so play keeps its 1000s. OnButtonDrop fills them again, from the jokers that are
  // now in selectedCardList.
  for (int id : play.cardList) {
    if (id == 1000 && !jokers.empty()) {
      id = jokers.front();
      jokers.erase(jokers.begin());
    }
    selectedCardList.push_back(id);
    for (TrumpCard* c : deck)
      if (c && c->cardId == id) c->selected = true;
  }
  // The rebuilt selection is this play: the play button must find it.
  matchedHand = play;
  OnButtonDrop();
  if (isSelectingDropCard) OnButtonPass();
}

void PlayerDeckView::StartSelectTrade() {
  enableDrag = false;
  isSelectingDropCard = false;
  isSelectingTradeCard = true;
  isDragging = false;
  ClearSelect();
  if (Player* me = Me()) tradeInfo = me->FindTradeCard();
  if (timerView) timerView->TradeTimerStart([this] { OnTimeupTrade(); });
  ShowPass(false);
  Show(button_drop, false);
  Show(button_exchange, true);
  // With nothing to choose, cancel would have no use, so it is hidden and the exchange button
  // moves to x = 0.
  if (tradeInfo.enableSelectList.empty()) {
    Show(button_cancel, false);
    if (engine::Button* b = button_exchange.get()) b->node().transform().localPosition.x = 0;
  } else {
    Show(button_cancel, true);
  }
  UpdateTradeCardSelect();
}

// Cards that must be given are selected, locked and marked with the arrow; f counts the player's
// own picks. With cardNum 2 and one such card, the candidates stay bright until one is picked,
// then the count is 2 and the rest go dark.
void PlayerDeckView::UpdateTradeCardSelect() {
  selectedCardList.clear();
  int f = 0;
  auto has = [](const std::vector<int>& v, int id) {
    return std::find(v.begin(), v.end(), id) != v.end();
  };
  for (TrumpCard* c : deck) {
    if (!c) continue;
    c->arrow = false;
    if (has(tradeInfo.mustSelectList, c->cardId)) {
      selectedCardList.push_back(c->cardId);
      c->arrow = true;
      Look(c, false, true, TrumpCard::COLOR_TYPE::SELECTED);
    } else if (c->selected) {
      selectedCardList.push_back(c->cardId);
      ++f;
      c->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
    }
  }
  for (TrumpCard* c : deck) {
    if (!c || c->selected) continue;
    // Stops offering cards once the trade is full or as many are picked as there are candidates.
    if (f < static_cast<int>(tradeInfo.enableSelectList.size()) &&
        static_cast<int>(selectedCardList.size()) < tradeInfo.cardNum) {
      c->selectable = has(tradeInfo.enableSelectList, c->cardId);
      c->set_color_type(c->selectable ? TrumpCard::COLOR_TYPE::NORMAL
                                      : TrumpCard::COLOR_TYPE::DARK);
    } else {
      c->selectable = false;
      c->set_color_type(TrumpCard::COLOR_TYPE::DARK);
    }
  }
  // The trade can be confirmed, by button or drag, at exactly cardNum cards.
  enableDrag = static_cast<int>(selectedCardList.size()) == tradeInfo.cardNum;
  Usable(button_exchange, enableDrag);
  Usable(button_cancel, f > 0);
}

void PlayerDeckView::OnButtonTrade() {
  if (!isSelectingTradeCard) return;
  isSelectingTradeCard = false;
  if (AudioManager* a = AudioManager::Instance()) a->PlayButtonSE();
  if (timerView) timerView->TradeTimerStop();
  Show(button_exchange, false);
  Show(button_cancel, false);
  std::vector<int> ids;
  // The ids are read from the cards' selected flags and not from selectedCardList, so they go out
  // in hand order.
  for (TrumpCard* c : deck) {
    if (!c) continue;
    if (c->selected)
      ids.push_back(c->cardId);
    else
      c->set_color_type(TrumpCard::COLOR_TYPE::DARK);
    c->selectable = false;
  }
  if (deckView) deckView->EndSelectTradeCard(ids);
}

void PlayerDeckView::OnTimeupTrade() {
  if (!isSelectingTradeCard) return;
  // Fills the trade with candidates in list order. Each round removes one from the list, so the
  // loop ends even when an id matches no free card; one the player already picked is passed over.
  while (static_cast<int>(selectedCardList.size()) < tradeInfo.cardNum &&
         !tradeInfo.enableSelectList.empty()) {
    int id = tradeInfo.enableSelectList.front();
    tradeInfo.enableSelectList.erase(tradeInfo.enableSelectList.begin());
    for (TrumpCard* c : deck) {
      if (c && c->cardId == id && c->selectable && !c->selected) {
        // The flag has to be set along with the list, because OnButtonTrade collects by flag.
        c->selected = true;
        selectedCardList.push_back(id);
      }
    }
  }
  DaifugoLogic::SortCards(selectedCardList);
  OnButtonTrade();
}

void PlayerDeckView::Update() {
  FollowLink();
  // Input comes before layout, so a tap or a drag shows in the same frame.
  UpdateSelection();
  UpdateLayout(false);
  CheckAutoPass();
}

}  // namespace mallowfen::daifugo
