/*
 * Ends online play for a run without the application; screens must be set before the call, while a
 * missing connection listener is skipped.
 */
#include "match/client/HeadlessMatchAppService.h"

#include "data/GameData.h"
#include "match/Game.h"
#include "match/client/RecordingMatchLinkScreens.h"
#include "match/client/SocketClientListner.h"

namespace mallowfen::daifugo {

void HeadlessMatchAppService::EndMultiGame() {
  screens->canLogin = true;
  Game::Instance().Disconnect();
  if (auto* link = SocketClientListner::Instance()) link->Disconnect();
  GameData::Instance().ClearMultiGameInfo();
}

}  // namespace mallowfen::daifugo
