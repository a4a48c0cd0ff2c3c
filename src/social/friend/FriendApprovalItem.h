#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Template.h"
#include "social/friend/FriendItemBase.h"

class friendPending;

// A received request's row: accept or reject. An idol account may reject
// but not accept.
class FriendApprovalItem : public FriendItemBase {
 public:
  using OnFriendReply = std::function<void(const std::string& userId, bool reply)>;
  static constexpr const char* snsNoUseMessage =
      "このアカウントでは\nこの機能を使用することができません。";

  engine::Node* goNew = nullptr;
  std::shared_ptr<friendPending> friend_;

  void SetData(std::shared_ptr<friendPending> f, OnFriendReply onReply);
  void OnReply(bool isReply);

 private:
  OnFriendReply onReply_;
};

engine::Template<FriendApprovalItem> FriendApprovalItemTemplate();
