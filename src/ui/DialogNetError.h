#pragma once

#include "api/ClientBase.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// The dialog after a failed server request. It shows the server's message
// or a fixed one and decides where its close button leads: back to the
// title (the default), to the store page (a forced update), or nowhere (the
// player stays).
class DialogNetError : public AbstractPopup {
 public:
  static constexpr int RESULT_NORMAL = 0;
  static constexpr int RESULT_RETRY = 1;
  static constexpr int RESULT_CANCEL = 2;

  engine::Ref<engine::Text> msg;
  engine::Ref<engine::Node> buttonClose;
  engine::Ref<engine::Node> buttonCancel;
  engine::Ref<engine::Node> buttonRetry;
  ClientBase::ProtocolPtr protocol;
  bool forceLoadTitle = true;
  bool forceOpenStore = false;
  PopupFinishDelegate onFinish;

  void ShowgNetError(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol,
                     PopupFinishDelegate onFinish);
  // The text the dialog shows for a failed reply (also for a caller that
  // could not make the dialog).
  static std::string MessageOf(ClientBase::RESULTTYPE result,
                               const mallowfen::protocol::Protocol* protocol);
  // Applies the reply's next-scene type (and for type 3 its result code).
  void NextScenee(int nextSceneType);
  using AbstractPopup::Close;
  // Close(), then onFinish(ret).
  void Close(int ret);
  void LoadTitle();
  void OpenStore();

  void OnClose();
  void OnRetry();
  void OnCancel();

 private:
  bool Answer();
  bool answered_ = false;
};

// Nodes "msg", "buttonClose", "buttonCancel", "buttonRetry".
engine::Template<DialogNetError> DialogNetErrorTemplate();
