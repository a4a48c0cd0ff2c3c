#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/canvas/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/lockbox/LockBoxAnimation.h"
#include "home/lockbox/LockBoxChallengKey.h"
#include "home/lockbox/LockBoxElement.h"
#include "home/lockbox/LockBoxExchangeKey.h"
#include "ui/AbstractPopup.h"

class lockBoxInfo;
class HomePanel;
namespace mallowfen::protocol {
class openLockbox;
}

// The lock-box event: the box held with its countdown, the keys held and
// the counts of keys that may be tried, the key exchange and campaign
// links, and the opening with its reward. The server decides whether a
// box opens and what it holds.
class LockBox : public AbstractPopup {
 public:
  struct LockBoxKey {
    engine::Ref<engine::Text> txtKeyValue;
    engine::Ref<engine::Node> goParent;
    engine::Ref<engine::Node> goNothing;
  };

  // Fields in the game's order.
  engine::Ref<engine::Text> txtDetails;
  engine::Ref<engine::Text> txtInfo;
  engine::Ref<engine::Text> txtboxOpenCnt;
  engine::Ref<engine::Text> txtTicketCnt;
  LockBoxKey keySilver;
  LockBoxKey keyGold;
  engine::Template<LockBoxExchangeKey> prefabLockBoxExchangeKey;
  engine::Template<LockBoxChallengKey> prefabLockBoxChallengKey;
  std::vector<engine::SpritePtr> enableKeys;   // silver, gold
  std::vector<engine::SpritePtr> disableKeys;  // silver, gold
  engine::Ref<engine::Node> goElementNode;
  engine::Template<LockBoxElement> prefabLockBoxElement;
  engine::Ref<LockBoxElement> element;
  engine::Template<LockBoxAnimation> prefabLockBoxAnimation;
  std::shared_ptr<::lockBoxInfo> lockBoxInfo;
  HomePanel* home = nullptr;

  // From a tapped key option until the opening has ended or its request
  // failed: no second try and no key exchange.
  bool isOpening = false;

  void ShowLockBox(std::shared_ptr<::lockBoxInfo> info);
  void SetBoxData(int boxType, int time);
  void SetKeyDatas();
  void Challenge(int type, int num);
  void EndAnimation(bool isOpen, int rewardType, int rewardId, int rewardCnt,
                    const std::string& description);

  // Buttons.
  void OnGamePlay();
  void OnExchange();
  void OnPresentPage();
  void OnLockBoxInfo();
  void OnClose();

 protected:
  void Awake() override;

 private:
  void OnOpenLockbox(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::openLockbox> message, int tried);
};

// The popup "LockBox": "txtDetails", "txtInfo", "txtboxOpenCnt",
// "txtTicketCnt", "keySilver" and "keyGold" (each "txtKeyValue", "goParent"
// with the options "item0", "item1", ... ("btn", "imgKey", "imgNum") and,
// under the gold one, "LockBoxExchangeKey", and "goNothing"),
// "goElementNode" (the "LockBoxElement" with "elementNothing"
// ("btnGamePlay"), "elementBox" ("imgBox", "txtTime"), "elementGetItem"
// ("imgItem", "cardNode", "txtAmount", "txtDescription"), and during an
// opening "LockBoxAnimation"), "btnPresentPage", "btnInfo", "btnClose".
engine::Template<LockBox> LockBoxTemplate();
