#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "ingame/views/ViewLog.h"

namespace mallowfen::daifugo {

// The cut-in layer. Until the cut-ins are drawn each call is noted and
// answers 0 seconds, as a cut-in whose pictures are missing does.
class FxView : public engine::Component, public ViewLog {
 public:
  void Init(int guideMemberId) { memberId = guideMemberId; }
  void Clear() { ++clears; }
  float ShowCutinShibari() { return Cut("ShowCutinShibari"); }
  float ShowCutinGekishiba() { return Cut("ShowCutinGekishiba"); }
  float ShowCutinKaidan() { return Cut("ShowCutinKaidan"); }
  float ShowCutinHachigiri() { return Cut("ShowCutinHachigiri"); }
  float ShowCutinKakumei() { return Cut("ShowCutinKakumei"); }
  float ShowCutinRevoReturn() { return Cut("ShowCutinRevoReturn"); }
  float ShowCutinSupesanKaeshi() { return Cut("ShowCutinSupesanKaeshi"); }
  float ShowCutinHansoku() { return Cut("ShowCutinHansoku"); }
  float ShowCutinMiyako() { return Cut("ShowCutinMiyako"); }
  float ShowOtherRevolution() { return Cut("ShowOtherRevolution"); }
  float ShowOtherRevoReturn() { return Cut("ShowOtherRevoReturn"); }
  // The starting seat relative to the own seat.
  float ShowStart(int seatFromMe) { return Cut("ShowStart " + std::to_string(seatFromMe)); }

  int memberId = 0;
  int clears = 0;

 private:
  float Cut(std::string what) {
    Note(std::move(what));
    return 0;
  }
};

}  // namespace mallowfen::daifugo
