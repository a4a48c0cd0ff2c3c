#pragma once

#include <memory>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Text;
}
namespace mallowfen::protocol {
class getPresentBoxInfo;
}

// The warning that the present box is nearly full, with a way to it.
class PresentBoxAlert : public AbstractPopup {
 public:
  engine::Ref<engine::Text> txtAlert;

  // The warning with the box's capacity (written when the popup is made).
  void SetAlert();
  void OnShowPresentBox();
  void OnClose();
  void OnPresentBoxInfo(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::getPresentBoxInfo> message);
};

// Nodes "txtAlert", "btnPresentBox", "btnClose".
engine::Template<PresentBoxAlert> PresentBoxAlertTemplate();
