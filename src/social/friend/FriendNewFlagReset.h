#pragma once

#include <memory>

#include "api/ClientBase.h"
#include "engine/scene/Component.h"

namespace mallowfen::protocol {
class resetNewFlg;
}

// Clears a friend list's "new" marks on the server when a screen closes.
// The screen is gone before the reply comes, so the reply is taken by this
// component on the popup manager's object, which lives with the scene: the
// busy indicator is withdrawn in any case and a failure still shows the
// error dialog.
class FriendNewFlagReset : public engine::Component {
 public:
  // Sends resetNewFlg with `targetType` and target id 0 under the busy
  // indicator; nothing without a popup manager or a client.
  static void Send(int targetType);

  void OnResetNewFlg(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::resetNewFlg> message);
};
