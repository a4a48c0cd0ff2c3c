#pragma once

#include <functional>
#include <memory>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class ListItemContent;
class UICustomGridLayoutGroup;
namespace engine {
class Node;
}
namespace mallowfen::protocol {
class changeSyogo;
class resetNewFlg;
}  // namespace mallowfen::protocol

// The owned titles in the server's order, the worn one framed: a tap moves
// the one frame, a tap on the framed title takes it off. Closing sends the
// choice (when it differs from the title worn at opening) and then clears
// the titles' new marks (when any was new); a failure keeps the popup open
// and the next close runs the same steps again.
class SyougouSelect : public AbstractPopup {
 public:
  // Fields in the game's order.
  engine::Ref<UICustomGridLayoutGroup> grid;
  engine::Ref<engine::Node> goNothing;
  int count = 0;
  int selectId = 0;
  int selectIdBuf = 0;
  bool hasNew = false;

  // Opening: the worn title chosen, the grid given the owned titles.
  void Initialize();
  void OnVisibleListItem(ListItemContent& cell, std::function<void()> complete);
  void OnClose();
  void SendResetNew();

 private:
  void OnSelect(int syogoId);
  void OnChangeSyogo(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::changeSyogo> message);
  void OnResetNewFlg(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::resetNewFlg> message);
  // A request is on its way: closing waits for its answer.
  bool sending_ = false;
};

// "SyougouSelect" (placeholder art): the grid "scroll/Content" (cells
// "item{n}"), "goNothing", "btnClose".
engine::Template<SyougouSelect> SyougouSelectTemplate();
