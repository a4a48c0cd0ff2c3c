/*
 * Passes match events on to the panel of the player they concern. A call brings the player's index
 * in the match, is noted in the log, and reaches its panel through Panel, which turns that index
 * into a screen seat. Init ties panels to players and hands the same list to the turn marker, so
 * it has to run before the panels can show a player's data. Refresh raises the marks again from
 * the match state, while ClearFx takes marks and turn marker down.
 */
#include "ingame/views/MemberInfoView.h"

#include <exception>

#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "ingame/media/IngameAssets.h"
#include "ingame/views/MemberInfoViewItem.h"
#include "ingame/views/MovableFxTurn.h"
#include "match/Game.h"
#include "match/Player.h"

namespace mallowfen::daifugo {

// Null comes back both for a seat outside the list and for an empty reference, so callers test the
// pointer and drop the effect.
MemberInfoViewItem* MemberInfoView::Panel(int who) const {
  const int seat = Game::Instance().SeatIndex(who);
  if (seat < 0 || seat >= static_cast<int>(members.size())) return nullptr;
  return members[static_cast<std::size_t>(seat)].get();
}

void MemberInfoView::Init() {
  Game& game = Game::Instance();
  std::vector<engine::Ref<MemberInfoViewItem>> panels;
  for (int i = 0; i < static_cast<int>(members.size()); ++i) {
    // The index i is a screen seat counted from the local player. The marker's list keeps this
    // order, empty references included, so that a SeatIndex result given to MoveTo means the same
    // place as in members.
    panels.push_back(members[static_cast<std::size_t>(i)]);
    if (MemberInfoViewItem* item = members[static_cast<std::size_t>(i)].get())
      item->Init(game.PlayerFromMe(i));
  }
  if (MovableFxTurn* turn = movableFxTurn.get()) {
    turn->Init(std::move(panels));
    turn->SetActive(false);
  }
}

void MemberInfoView::RefreshTeban(int who, bool immidiate) {
  Note(Seat("RefreshTeban", who) + (immidiate ? " begin" : ""));
  // With no current player the call is logged and the marker stays as it was; hiding it is left to
  // ClearFx.
  if (who == -1) return;
  MovableFxTurn* turn = movableFxTurn.get();
  if (!turn) return;
  turn->SetActive(true);
  turn->MoveTo(Game::Instance().SeatIndex(who), immidiate);
}

void MemberInfoView::ShowPass(int who) {
  Note(Seat("ShowPass", who));
  if (MemberInfoViewItem* p = Panel(who)) p->ShowPass();
}

void MemberInfoView::HidePass(int who) {
  Note(Seat("HidePass", who));
  if (MemberInfoViewItem* p = Panel(who)) p->HidePass(false);
}

void MemberInfoView::Show8Giri(int who) {
  Note(Seat("Show8Giri", who));
  if (MemberInfoViewItem* p = Panel(who)) p->Show8Giri();
}

void MemberInfoView::ShowKaidan(int who) {
  Note(Seat("ShowKaidan", who));
  if (MemberInfoViewItem* p = Panel(who)) p->ShowKaidan();
}

void MemberInfoView::ShowShibari(int who) {
  Note(Seat("ShowShibari", who));
  if (MemberInfoViewItem* p = Panel(who)) p->ShowShibari();
}

void MemberInfoView::ShowGekishiba(int who) {
  Note(Seat("ShowGekishiba", who));
  if (MemberInfoViewItem* p = Panel(who)) p->ShowGekishiba();
}

void MemberInfoView::ShowSupe3(int who) {
  Note(Seat("ShowSupe3", who));
  if (MemberInfoViewItem* p = Panel(who)) p->ShowSupe3();
}

void MemberInfoView::ShowHansoku(int who) {
  Note(Seat("ShowHansoku", who));
  if (MemberInfoViewItem* p = Panel(who)) p->ShowHansoku();
}

void MemberInfoView::ShowMiyakochi(int who) {
  Note(Seat("ShowMiyakochi", who));
  if (MemberInfoViewItem* p = Panel(who)) p->ShowMiyakochi();
}

void MemberInfoView::ShowAgari(int who) {
  Note(Seat("ShowAgari", who));
  // The place is read from the match at this moment, so player->ranking must be set before the
  // call.
  const Player* player = Game::Instance().GetPlayer(who);
  if (MemberInfoViewItem* p = Panel(who); p && player) p->ShowAgari(player->ranking);
}

void MemberInfoView::ShowJunni(int who, int ranking) {
  Note(Seat("ShowJunni", who) + " " + std::to_string(ranking));
  // Ranks run from 1 to 4 and the badges from 0 to 3, so rank 1 takes prefabFxJunni[0]; a rank of
  // 0 would index before the start.
  if (ranking < 1 || ranking > 4) return;
  if (MemberInfoViewItem* p = Panel(who))
    p->ShowJunni(prefabFxJunni[static_cast<std::size_t>(ranking - 1)]);
}

void MemberInfoView::ShowShutamp(int who, int shutampId) {
  Note(Seat("ShowShutamp", who) + " " + std::to_string(shutampId));
  IngameAssets* assets = IngameAssets::Instance();
  engine::SpritePtr sprite = assets ? assets->GetShutamp(shutampId) : nullptr;
  // An id without a sprite ends here, so a bubble already up keeps its picture and its remaining
  // time.
  if (!sprite) return;
  if (MemberInfoViewItem* p = Panel(who)) p->ShowShutamp(std::move(sprite));
}

void MemberInfoView::ShakeCyalume(int who, const std::vector<int>& cyalumeIdList) {
  Note(Seat("ShakeCyalume", who) + " " + std::to_string(cyalumeIdList.size()));
  if (MemberInfoViewItem* p = Panel(who)) p->ShakeCyalume(cyalumeIdList);
}

void MemberInfoView::UpdateRemainingDeck() {
  // Counted ahead of the try, so a call that fails part way is included.
  ++remainingUpdates;
  // One try spans the whole loop: if the third panel throws, the first two have new counts and the
  // last two keep the old ones.
  try {
    for (engine::Ref<MemberInfoViewItem>& m : members)
      if (MemberInfoViewItem* item = m.get()) item->UpdateRemainingDeck();
  } catch (const std::exception& e) {
    Debug::LogException(e, "daifugo: the remaining-card counts not yet updated keep their numbers");
  }
}

void MemberInfoView::ClearFx() {
  Note("ClearFx");
  for (engine::Ref<MemberInfoViewItem>& m : members)
    if (MemberInfoViewItem* item = m.get()) item->ClearFx();
  if (MovableFxTurn* turn = movableFxTurn.get()) turn->SetActive(false);
}

void MemberInfoView::Refresh() {
  Note("Refresh");
  Game& game = Game::Instance();
  try {
    for (engine::Ref<MemberInfoViewItem>& m : members) {
      MemberInfoViewItem* item = m.get();
      if (!item) continue;
      item->UpdateRemainingDeck();
      Player* player = item->player();
      if (!player) continue;
      // Marks are raised here but a pass mark is not lowered for a player who has not passed.
      if (player->isPassed) {
        player->isShowPassedFx = true;
        item->ShowPass();
      }
      if (player->state != Player::STATE::INPLAY) {
        if (player->ranking >= 1 && player->ranking <= 4)
          item->ShowJunni(prefabFxJunni[static_cast<std::size_t>(player->ranking - 1)]);
        // Comes on top of the rank badge, so a HANSOKU player with a rank from 1 to 4 gets both.
        if (player->state == Player::STATE::HANSOKU) item->ShowHansoku();
      }
    }
  } catch (const std::exception& e) {
    Debug::LogException(e, "daifugo: the seats' refresh and the turn marker are dropped");
    // Leaves before the marker code, so after a failure the turn marker keeps its previous place
    // and state.
    return;
  }
  if (game.currentPlayerIndex != -1) {
    if (MovableFxTurn* turn = movableFxTurn.get()) {
      turn->SetActive(true);
      // The true asks for an immediate move, as the turn is being restored and not passed on.
      turn->MoveTo(game.SeatIndex(game.currentPlayerIndex), true);
    }
  }
}

}  // namespace mallowfen::daifugo
