#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Template.h"
#include "social/friend/FriendItemBase.h"

namespace engine {
class Button;
}
class recommendedFriend;

// A recommended player's or a search hit's row: send a request, allowed
// only for status 0.
class FriendSearchItem : public FriendItemBase {
 public:
  using OnRequestDelegate = std::function<void(const std::string& userId)>;

  engine::Button* btnRequest = nullptr;
  int status = 0;

  std::shared_ptr<recommendedFriend> friend_;
  void SetData(std::shared_ptr<recommendedFriend> f, int status, OnRequestDelegate onRequest);
  void ChangeRequestButton(bool interactable);
  void OnRequest();

 private:
  OnRequestDelegate onRequest_;
};

engine::Template<FriendSearchItem> FriendSearchItemTemplate();
