#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "ui/header/UseHeartItemConfirm.h"

class MessageInfoService;
class userData;
namespace mallowfen::protocol {
class useHeartItem;
}

// The header bar of the menu tabs: rank, name, hearts with the recovery
// timer, heart items and coins, the current tab's title picture and, on
// Home, the favourite idol's latest message. The title screen's tab switches
// call Show, its frame step SetData (when the player's data changed) and
// UpdateSubscription (every frame).
class Common_header : public engine::Component {
 public:
  using DateTime = std::chrono::system_clock::time_point;

  struct Subscription {
    engine::Ref<engine::Node> goSubscription;
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::Text> txtTimeSec;
  };

  // Fields in the game's order.
  engine::Ref<engine::Text> txtRank;
  engine::Ref<engine::Text> txtName;
  std::vector<engine::Ref<engine::Image>> imgHeart;  // five
  engine::Ref<engine::Text> txtHeart;                // the hearts above 5
  engine::Ref<engine::Text> txtHeartItem;
  engine::Ref<engine::Text> txtCoin;
  engine::Template<UseHeartItemConfirm> prefabUseHeartItemConfirm;
  engine::Ref<engine::Button> btnHeart;
  engine::Ref<engine::Button> btnCoin;
  engine::Ref<engine::Image> imgTitle;
  std::vector<engine::SpritePtr> spTitles;  // Home, Collection, Gacha, Shop, Exchange
  // The idol-message box; none until the social feature provides it.
  MessageInfoService* messageInfo = nullptr;
  engine::Ref<engine::Node> messageInfoSlot;
  engine::Ref<engine::Button> btnTweet;
  Subscription subscription;
  std::string playerName;
  int messageId = 0;

  // Fills the name, resets the message box and the buttons for the current
  // tab, sets the title, then shows (active) or hides the header. `isHome`
  // is not used.
  void Show(bool active, bool isHome);
  // Rank, hearts (an image each up to five, the excess as a number), heart
  // items and coins.
  void SetData(const std::shared_ptr<userData>& user);
  // The heart-recovery countdown: userData::remainSecRSS2 less the whole
  // seconds since lastDate, shown as h:mm: and ss, and the hearts it implies
  // (one per 30 minutes still to run) written back into userData::heart.
  // The derived count stays within 0..5 and never goes below the hearts
  // the last SetData showed.
  void UpdateSubscription(DateTime now, DateTime lastDate);
  // The current tab's title picture; other tabs leave it as it is.
  void SetTitle();
  // The favourite idol's message on Home (every frame): a message with a new
  // id goes to the box, none hides it and offers the tweet button to idol
  // accounts.
  void ShowMessageInfo();
  void SetHeartItem(const std::string& text);
  void SetCoin(const std::string& text);

  // Buttons.
  void OnClickHeartShop();
  void OnClickCoinShop();
  void OnTweetMessage();

 protected:
  void Update() override;

 private:
  void ShowHearts(int hearts);
  void OnUseHeartItem(ClientBase::RESULTTYPE result,
                      std::shared_ptr<mallowfen::protocol::useHeartItem> message);
  MessageInfoService* box() const;
  void SetTweet(bool shown);

  int shownHeart_ = 0;  // what the last SetData showed
};

// Nodes "txtRank", "txtName", "Hearts/imgHeart0".."imgHeart4", "txtHeart",
// "btnHeart/icon", "btnHeart/txtHeartItem", "btnCoin/icon", "btnCoin/txtCoin"
// (an icon only where its picture loads), "imgTitle", "messageInfo",
// "btnTweet", "subscription" ("txtTime", "txtTimeSec"). A top bar 640 x 150.
engine::Template<Common_header> Common_headerTemplate();
