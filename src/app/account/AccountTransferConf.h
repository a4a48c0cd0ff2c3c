#pragma once

#include <memory>
#include <string>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Text;
}
namespace mallowfen::protocol {
class createDeviceKey;
class transferGameData;
}  // namespace mallowfen::protocol

// The mail transfer's confirmation; its OK sends transferGameData (after a
// device key when the device has none).
class AccountTransferConf : public AbstractPopup {
 public:
  engine::Ref<engine::Text> textMailAdress;
  engine::Ref<engine::Text> textPassword;
  std::string mailadress;
  std::string password;

  void Fill(const std::string& mail, const std::string& password);
  void OnOK();
  void OnCancel();

  // The password as the confirmation shows it: one mark per character.
  static std::string Masked(const std::string& password);

 private:
  void SendTransfer();
  void OnDeviceKey(ClientBase::RESULTTYPE r,
                   std::shared_ptr<mallowfen::protocol::createDeviceKey> m);
  void OnTransfer(ClientBase::RESULTTYPE r,
                  std::shared_ptr<mallowfen::protocol::transferGameData> m);

  bool sending_ = false;
};

engine::Template<AccountTransferConf> AccountTransferConfTemplate();
