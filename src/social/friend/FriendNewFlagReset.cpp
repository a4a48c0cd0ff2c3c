/*
 * Sends the reset request and receives its reply on a component attached to the popup manager's
 * node, so the calling screen may close straight away. The request is fire and forget for the
 * caller: success changes nothing here, and a failure opens the error dialog.
 */
#include "social/friend/FriendNewFlagReset.h"

#include "api/Client.h"
#include "api/protocol/resetNewFlg.h"
#include "data/ProtocolCodes.h"
#include "foundation/Debug.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"

void FriendNewFlagReset::Send(int targetType) {
  MenuPopup* manager = MenuPopup::Instance();
  Client* client = Client::Instance();
  if (!manager || !client) {
    Debug::LogWarning("friends: the new marks stay set (no popup manager or client)");
    return;
  }
  // One component is reused for all calls; it is added on the first call only.
  FriendNewFlagReset* owner = manager->node().GetComponent<FriendNewFlagReset>();
  if (!owner) owner = &manager->node().AddComponent<FriendNewFlagReset>();
  using Flag = mallowfen::protocol::codes::resetNewFlg::FlagType;
  if (client->ResetNewFlg(static_cast<Flag>(targetType), 0,
                          IndicatorReply(owner, &FriendNewFlagReset::OnResetNewFlg)))
    Indicator::Show(1.0f);
}

void FriendNewFlagReset::OnResetNewFlg(ClientBase::RESULTTYPE result,
                                       std::shared_ptr<mallowfen::protocol::resetNewFlg> message) {
  if (result != ClientBase::SUCCESS) MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
}
