/*
 * Declares the popup that shows received friend requests as FriendApprovalItem rows. FriendReply
 * has the parameters of the rows' reply callback, and the two reply handlers take the results of
 * the getFriendInfo and replyFriend calls. Forward declarations are enough for the protocol
 * classes because they appear here only inside shared_ptr.
 */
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
}
namespace mallowfen::protocol {
class getFriendInfo;
class replyFriend;
}  // namespace mallowfen::protocol
class FriendApprovalItem;

// The friend requests other players sent: accept or reject each.
class FriendApproval : public AbstractPopup {
 public:
  using OnFinishDelegate = std::function<void()>;

  engine::Node* goParent = nullptr;
  engine::Node* goNothing = nullptr;
  engine::Template<FriendApprovalItem> prefabFriendApprovalItem;
  std::vector<engine::Ref<FriendApprovalItem>> friendApprovalItems;
  OnFinishDelegate onFinish;
  bool hasNew = false;

  void Show(OnFinishDelegate onFinish);
  void OnClose();
  void OnReturn();
  // `reply` is true from a row's accept button and false from its reject button.
  void FriendReply(const std::string& userId, bool reply);
  void UpdateList();
  void ResetNewFlag();

  void OnFriendInfo(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::getFriendInfo> message);
  void OnReplyFriend(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::replyFriend> message);
};

// FriendMenu keeps this template and opens the popup from it.
engine::Template<FriendApproval> FriendApprovalTemplate();
