/*
 * Turns panel calls into log lines and draws nothing. Most methods build their text with Seat, add
 * any extra number and hand it to Note from ViewLog, so the log keeps the order of the calls.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "ingame/views/ViewLog.h"

namespace mallowfen::daifugo {

// The four player panels. Until they are drawn the panel calls are noted.
class MemberInfoView : public engine::Component, public ViewLog {
 public:
  // The list is accepted and ignored; nothing has to be set up before the other calls.
  void Init(const std::vector<int>& shutampList) { (void)shutampList; }
  void Refresh() { Note("Refresh"); }
  void ClearFx() { Note("ClearFx"); }
  // Counted in remainingUpdates instead of noted, so it adds no line to the log.
  void UpdateRemainingDeck() { ++remainingUpdates; }
  void RefreshTeban(int who, bool begin) {
    Note(Seat("RefreshTeban", who) + (begin ? " begin" : ""));
  }
  void ShowPass(int who) { Note(Seat("ShowPass", who)); }
  void HidePass(int who) { Note(Seat("HidePass", who)); }
  void ShowShibari(int who) { Note(Seat("ShowShibari", who)); }
  void ShowGekishiba(int who) { Note(Seat("ShowGekishiba", who)); }
  void ShowKaidan(int who) { Note(Seat("ShowKaidan", who)); }
  void Show8Giri(int who) { Note(Seat("Show8Giri", who)); }
  void ShowSupe3(int who) { Note(Seat("ShowSupe3", who)); }
  void ShowHansoku(int who) { Note(Seat("ShowHansoku", who)); }
  void ShowMiyakochi(int who) { Note(Seat("ShowMiyakochi", who)); }
  void ShowAgari(int who) { Note(Seat("ShowAgari", who)); }
  void ShowJunni(int who, int ranking) {
    Note(Seat("ShowJunni", who) + " " + std::to_string(ranking));
  }
  void ShowShutamp(int who, int shutampId) {
    Note(Seat("ShowShutamp", who) + " " + std::to_string(shutampId));
  }
  void ShakeCyalume(int who, const std::vector<int>& cyalumeIdList) {
    // The number of ids is logged, not the ids: {3, 3, 7} for player 1 gives "ShakeCyalume 1 3".
    Note(Seat("ShakeCyalume", who) + " " + std::to_string(cyalumeIdList.size()));
  }

  int remainingUpdates = 0;

 private:
  // The number is written just as the caller passed it, without conversion to a screen seat.
  static std::string Seat(const char* what, int who) {
    return std::string(what) + " " + std::to_string(who);
  }
};

}  // namespace mallowfen::daifugo
