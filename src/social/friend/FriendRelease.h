#pragma once

#include <string>

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Text;
}

// Asks whether to remove a friend: "{0}さんを\nフレンドから解除しますか？"
// with the friend's name as plain text. OK and cancel close the popup and
// answer once.
class FriendRelease : public AbstractPopup {
 public:
  engine::Text* txtMsg = nullptr;
  PopupOkCancelDelegate onOkCancel;

  void Show(const std::string& playerName, PopupOkCancelDelegate onOkCancel);
  void OnOK();
  void OnCancel();

 private:
  void Answer(bool ok);
  bool answered_ = false;
};

engine::Template<FriendRelease> FriendReleaseTemplate();
