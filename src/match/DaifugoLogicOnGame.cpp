// The finder's forms that read the field from Game::Instance(). They sit apart
// from the finder itself, which works on a FieldState and card lists only, so
// the finder needs neither Game nor Player and both may use it.
#include "match/DaifugoLogic.h"

#include "match/Game.h"
#include "match/Player.h"

namespace mallowfen::daifugo {

// --- FieldState ---

DaifugoLogic::FieldState DaifugoLogic::FieldState::FromGame(const Game& game) {
  // Takes the field by value, so the finder works on one fixed picture of it. A play, lock or
  // revolution that changes the Game later does not reach a FieldState already made, which is why
  // the forms below build a new one on each call.
  FieldState f;
  f.handType = game.handType;
  f.handCardNum = game.handCardNum;
  f.handMinNumber = game.handMinNumber;
  f.isFirstTurn = game.isFirstTurn;
  f.isKakumei = game.isKakumei;
  f.flagShibari = game.flagShibari;
  return f;
}

// The FieldState as first argument selects the finder's own overload, so this call does not come
// back to itself.
bool DaifugoLogic::CheckValidCard(int cardId) {
  return CheckValidCard(FieldState::FromGame(Game::Instance()), cardId);
}

bool DaifugoLogic::CheckSuiteShibari(int cardId) {
  return CheckSuiteShibari(FieldState::FromGame(Game::Instance()), cardId);
}

// --- The same against Game::Instance() ---

DaifugoLogic::HandInfoList DaifugoLogic::FindSelectableCards(const Player& player,
                                                             std::vector<int>* selectedCardList) {
  // The result list starts empty and the finder fills it through the reference. The hand is the
  // given player's deck, which need not be the local player's, while selectedCardList is handed on
  // as the caller's own pointer.
  HandInfoList out;
  FindSelectableCards(FieldState::FromGame(Game::Instance()), player.deck, selectedCardList, out);
  return out;
}

DaifugoLogic::HandInfoList DaifugoLogic::FindSelectableCardsFree(
    const Player& player, std::vector<int>* selectedCardList) {
  HandInfoList out;
  FindSelectableCardsFree(FieldState::FromGame(Game::Instance()), player.deck, selectedCardList,
                          out);
  return out;
}

// Only the field comes from the Game here. The cards are the caller's span, so a part of a hand or
// a made-up list can be searched against the current field.
DaifugoLogic::HandInfoList DaifugoLogic::FindMultiHand(std::span<const int> cards, int minCardCnt,
                                                       int maxCardCnt) {
  HandInfoList out;
  FindMultiHand(FieldState::FromGame(Game::Instance()), cards, minCardCnt, maxCardCnt, out);
  return out;
}

DaifugoLogic::HandInfoList DaifugoLogic::FindAllKaidanHand(std::span<const int> cards,
                                                           int MinCardCnt, int MaxCardCnt) {
  HandInfoList out;
  FindAllKaidanHand(FieldState::FromGame(Game::Instance()), cards, MinCardCnt, MaxCardCnt, out);
  return out;
}

// The suite and both card limits go to the finder unchanged, so their meaning and checks rest
// there alone.
DaifugoLogic::HandInfoList DaifugoLogic::FindKaidanHand(std::span<const int> cards, int suite,
                                                        int MinCardCnt, int MaxCardCnt) {
  HandInfoList out;
  FindKaidanHand(FieldState::FromGame(Game::Instance()), cards, suite, MinCardCnt, MaxCardCnt, out);
  return out;
}

}  // namespace mallowfen::daifugo
