/*
 * Sends a changed deck id and settles the player's data when the reply comes. Send returning true
 * means the data waits for OnChangeGpIdolCardDeckId; on false the caller must restore the old id
 * itself.
 */
#include "home/grandprix/GrandPrixDeckCommit.h"

#include "api/Client.h"
#include "api/protocol/changeGpIdolCardDeckId.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"

bool GrandPrixDeckCommit::Send(int deckId, int backUpDeckId) {
  MenuPopup* manager = MenuPopup::Instance();
  Client* client = Client::Instance();
  if (!manager || !client) {
    Debug::LogWarning("GrandPrixDeckCommit: no popup manager or client: deck ", deckId,
                      " not sent");
    return false;
  }
  // One component on the manager's node serves later sends too. Each reply carries its own pair of
  // ids, so nothing is stored here between them.
  auto* self = manager->node().GetComponent<GrandPrixDeckCommit>();
  if (!self) self = &manager->node().AddComponent<GrandPrixDeckCommit>();
  if (!client->ChangeGpIdolCardDeckId(
          deckId, IndicatorReply(self, &GrandPrixDeckCommit::OnChangeGpIdolCardDeckId, deckId,
                                 backUpDeckId)))
    return false;
  Indicator::Show(1.0f);
  return true;
}

void GrandPrixDeckCommit::OnChangeGpIdolCardDeckId(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::changeGpIdolCardDeckId> message, int deckId,
    int backUpDeckId) {
  userData* user = GameData::Instance()._userData.get();
  if (result != ClientBase::SUCCESS || !message) {
    if (user) user->gpCardDeckId = backUpDeckId;
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  }
  // Written again because the data may have changed while the request ran.
  if (user) user->gpCardDeckId = deckId;
}
