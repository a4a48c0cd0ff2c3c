#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ingame/views/ViewLog.h"

namespace engine {
class Node;
}

namespace mallowfen::daifugo {

class MemberInfoViewItem;
class MovableFxTurn;

// The four player panels, by screen seat (0 = the local player), and the
// turn marker between them. Operations take absolute seats; a seat that is
// not at the table (SeatIndex -1) shows nothing. Each call is also noted in
// the view's log.
class MemberInfoView : public engine::Component, public ViewLog {
 public:
  std::array<engine::Ref<MemberInfoViewItem>, 4> members;
  std::array<engine::Template<engine::Node>, 4> prefabFxJunni;  // 1st .. 4th place
  engine::Ref<MovableFxTurn> movableFxTurn;

  void Init();
  void RefreshTeban(int who, bool immidiate);
  void ShowPass(int who);
  void HidePass(int who);
  void Show8Giri(int who);
  void ShowKaidan(int who);
  void ShowShibari(int who);
  void ShowGekishiba(int who);
  void ShowSupe3(int who);
  void ShowHansoku(int who);
  void ShowMiyakochi(int who);
  void ShowAgari(int who);
  void ShowJunni(int who, int ranking);
  void ShowShutamp(int who, int shutampId);
  void ShakeCyalume(int who, const std::vector<int>& cyalumeIdList);
  void UpdateRemainingDeck();
  void ClearFx();
  void Refresh();

  int remainingUpdates = 0;

 private:
  MemberInfoViewItem* Panel(int who) const;
  static std::string Seat(const char* what, int who) {
    return std::string(what) + " " + std::to_string(who);
  }
};

// "MemberInfoView": the four panels "member0".."member3" (the local
// player's at the bottom, then clockwise) and the turn marker "fxTurn".
engine::Template<MemberInfoView> MemberInfoViewTemplate();

}  // namespace mallowfen::daifugo
