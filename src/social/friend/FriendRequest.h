/*
 * Declares the popup for sent requests, with the widgets its template binds, the row template it
 * copies from and the handlers for its two server calls.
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
class cancelApplyFriend;
class getFriendInfo;
}  // namespace mallowfen::protocol
class FriendRequestItem;

// The friend requests the player sent and that are still open: each can be
// withdrawn.
class FriendRequest : public AbstractPopup {
 public:
  using OnFinishDelegate = std::function<void()>;

  engine::Node* goParent = nullptr;
  engine::Node* goNothing = nullptr;
  engine::Template<FriendRequestItem> prefabFriendRequestItem;
  // Parallel to the children of goParent and emptied together with them; its emptiness decides
  // whether goNothing shows.
  std::vector<engine::Ref<FriendRequestItem>> friendRequestItems;
  // May be empty. OnClose calls it after closing; OnReturn leaves it uncalled.
  OnFinishDelegate onFinish;

  void Show(OnFinishDelegate onFinish);
  void OnClose();
  void OnReturn();
  void CancelApply(const std::string& userId);
  // Can be called again at any time, as it clears the old rows first.
  void UpdateList();

  void OnFriendInfo(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::getFriendInfo> message);
  void OnCancelApplyFriend(ClientBase::RESULTTYPE result,
                           std::shared_ptr<mallowfen::protocol::cancelApplyFriend> message);
};

engine::Template<FriendRequest> FriendRequestTemplate();
