#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
namespace mallowfen::protocol {
class breakFriend;
class checkSendFriendHeart;
class getFriendInfo;
class sendFriendHeart;
}  // namespace mallowfen::protocol
class FriendListItem;
class userFriend;

// The player's friends with the count against the maximum, coin gifts after
// a rewarded video (the server's waiting time counted down between gifts)
// and the release of a friend after a confirmation.
class FriendList : public AbstractPopup {
 public:
  using OnFinishDelegate = std::function<void()>;

  engine::Text* txtListCount = nullptr;
  engine::Node* goParent = nullptr;
  engine::Node* goNothing = nullptr;
  engine::Template<FriendListItem> prefabFriendListItem;
  std::vector<engine::Ref<FriendListItem>> friendListItems;
  OnFinishDelegate onFinish;
  engine::Text* txtAdTime = nullptr;
  engine::Node* goAdText = nullptr;
  // When the server's waiting time was last taken over, in seconds of the
  // running clock (not the calendar: a changed date moves nothing).
  double lastDate = 0;
  bool enableAd = false;
  std::string sendCoinUserId;
  bool Inited = false;
  bool hasNew = false;

  void Show(OnFinishDelegate onFinish);
  void OnClose();
  void OnReturn();

  // Row callbacks.
  void SendHeartFriend(std::shared_ptr<userFriend> f);
  void ReleaseFriend(std::shared_ptr<userFriend> f);

  void UpdateList();
  void ChangeAdState(bool enable);
  void WatchMovie();
  void OnWatchedVideo(int type);
  void PlayBgm();
  void ResetNewFlag();

  // Replies.
  void OnFriendInfo(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::getFriendInfo> message);
  void OnCheckSendFriendHeart(ClientBase::RESULTTYPE result,
                              std::shared_ptr<mallowfen::protocol::checkSendFriendHeart> message,
                              std::string userId);
  void OnSendFriendHeart(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::sendFriendHeart> message);
  void OnBreakFriend(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::breakFriend> message);

  // The whole seconds still to wait for the next gift (at least 0).
  int RestSeconds() const;

 protected:
  void Update() override;

 private:
  static double Now();
};

engine::Template<FriendList> FriendListTemplate();
