#pragma once

#include <memory>

#include "api/ClientBase.h"
#include "engine/scene/Component.h"

namespace mallowfen::protocol {
class changeGpIdolCardDeckId;
}  // namespace mallowfen::protocol

// The grand-prix deck sent as the popup closes. The popup is gone before the
// answer comes, so the answer is taken here, on the loaded popup manager, and
// touches only the player's data: a success keeps the sent deck, a refusal
// puts back the deck the popup opened with (the server's) and shows the
// error dialog.
class GrandPrixDeckCommit : public engine::Component {
 public:
  // False when nothing was sent (no manager, not logged in).
  static bool Send(int deckId, int backUpDeckId);

  void OnChangeGpIdolCardDeckId(
      ClientBase::RESULTTYPE result,
      std::shared_ptr<mallowfen::protocol::changeGpIdolCardDeckId> message, int deckId,
      int backUpDeckId);
};
