#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Template.h"
#include "social/friend/FriendItemBase.h"

namespace engine {
class Button;
}
class userFriend;

// A friend's row of the friend list: the gift and release buttons.
class FriendListItem : public FriendItemBase {
 public:
  using OnFriendHeartSend = std::function<void(std::shared_ptr<userFriend>)>;
  using OnFriendRelease = std::function<void(std::shared_ptr<userFriend>)>;

  engine::Button* btnHeartSend = nullptr;
  engine::Node* goNew = nullptr;
  std::shared_ptr<userFriend> friend_;

  void SetData(std::shared_ptr<userFriend> f, OnFriendHeartSend onHeartSend,
               OnFriendRelease onRelease);
  // The gift button is usable when the server allows a gift to this friend
  // and `interactable` (the advertisement's waiting time is over).
  void ChangeHeartSend(bool interactable);

  void OnHeartSend();
  void OnRelease();

 private:
  OnFriendHeartSend onHeartSend_;
  OnFriendRelease onRelease_;
};

engine::Template<FriendListItem> FriendListItemTemplate();
