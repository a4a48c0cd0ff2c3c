#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "ingame/views/ViewLog.h"
#include "match/DaifugoLogic.h"

namespace mallowfen::daifugo {

class DaifugoScene;

// The card table. Until its cards land it only notes the calls and answers
// as an idle table: a deal ends on the next frame (OnDealEnd), and nothing
// is ever busy.
class DeckView : public engine::Component, public ViewLog {
 public:
  void Init(DaifugoScene* scene) { scene_ = scene; }
  bool isBusy() const { return false; }

  void Refreash() { Note("Refreash"); }
  void Clear() { Note("Clear"); }
  void ClearField() { Note("ClearField"); }
  // Not for a rejoin: its deal shows at once and the scene does not wait.
  void StartDealCard(bool ochimodori) {
    Note(ochimodori ? "StartDealCard true" : "StartDealCard false");
    dealPending_ = !ochimodori;
  }
  void ReadyTradeCard(int seat, const std::vector<int>& cards, bool show) {
    Note("ReadyTradeCard " + std::to_string(seat) + " " + std::to_string(cards.size()) +
         (show ? " show" : ""));
  }
  void DoTradeCard(int a, int b) {
    Note("DoTradeCard " + std::to_string(a) + " " + std::to_string(b));
  }
  void DropCard(int seat, const std::vector<int>& cards) {
    Note("DropCard " + std::to_string(seat) + " " + std::to_string(cards.size()));
  }
  void StartSelectHand(const DaifugoLogic::HandInfoList& hands) {
    Note("StartSelectHand " + std::to_string(hands.Count()));
  }
  void StartSelectTrade() { Note("StartSelectTrade"); }
  void EndSelect() { Note("EndSelect"); }

 protected:
  void Update() override;

 private:
  DaifugoScene* scene_ = nullptr;
  bool dealPending_ = false;
};

}  // namespace mallowfen::daifugo
