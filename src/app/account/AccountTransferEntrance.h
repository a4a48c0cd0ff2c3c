#pragma once

#include <memory>
#include <string>

#include "api/ClientBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace mallowfen::protocol {
class createDeviceKey;
class transferGameDataByLine;
class transferGameDataByApple;
}  // namespace mallowfen::protocol

// The transfer entrance (settings menu, title): by mail, LINE or Apple.
class AccountTransferEntrance : public AbstractPopup {
 public:
  using OnFinish = AccountTransferFinish;

  static constexpr const char* kLineLoginCancelled = "LINEログインがキャンセルされました。";

  engine::Ref<engine::Node> goTransferMail;
  engine::Ref<engine::Node> goTransferLine;
  engine::Ref<engine::Node> goTransferApple;
  OnFinish onFinish;
  bool transfer = false;  // a transfer was started

  void ShowTransferEntrance(OnFinish onFinish);
  void OnMail();
  void OnLine();
  void OnApple();
  void OnClose();
  // Transfers by an Apple sign-in result (nothing calls it on this platform).
  void TransferGameDataByApple(const std::string& idToken);

 private:
  void TransferByLine();
  void OnDeviceKey(ClientBase::RESULTTYPE r,
                   std::shared_ptr<mallowfen::protocol::createDeviceKey> m);
  void OnTransferLine(ClientBase::RESULTTYPE r,
                      std::shared_ptr<mallowfen::protocol::transferGameDataByLine> m);
  void OnTransferApple(ClientBase::RESULTTYPE r,
                       std::shared_ptr<mallowfen::protocol::transferGameDataByApple> m);
  void AfterTransfer(ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr m, AccountTransferType type);

  std::string lineToken_;  // only until the transfer request is made
};

engine::Template<AccountTransferEntrance> AccountTransferEntranceTemplate();
