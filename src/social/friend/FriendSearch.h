/*
 * Declares the search popup, which keeps two separate sets of rows: the single search hit and the
 * recommendations. Each set has a parent node for its rows and Ref handles to them, and both are
 * made from one row template.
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
class Button;
class InputField;
class Node;
}  // namespace engine
namespace mallowfen::protocol {
class applyFriend;
class getFriendInfo;
class searchFriend;
}  // namespace mallowfen::protocol
class FriendSearchItem;

// Players the server recommends, and a search by the 9-character user id;
// a request is sent from either row.
class FriendSearch : public AbstractPopup {
 public:
  using OnFinishDelegate = std::function<void()>;
  // A user id is exactly this many UTF-16 units, nothing trimmed.
  static constexpr int kUserIdLength = 9;

  engine::InputField* input = nullptr;
  engine::Node* goSearch = nullptr;
  engine::Node* goNothing = nullptr;
  engine::Node* goSearchParent = nullptr;
  // Empty before the first search and again from the start of each new one until a hit arrives.
  engine::Ref<FriendSearchItem> searchItem;
  engine::Button* btnSearch = nullptr;
  engine::Node* goPickUpFriendParent = nullptr;
  // Same order as the recommended rows on screen; rebuilt by UpdateList.
  std::vector<engine::Ref<FriendSearchItem>> friendSearchItems;
  engine::Template<FriendSearchItem> prefabFriendSearchItem;
  OnFinishDelegate onFinish;

  void Show(OnFinishDelegate onFinish);
  void OnSearch();
  void OnClose();
  void OnReturn();
  // Does nothing for an empty id or without a client.
  void SendFriendRequest(const std::string& userId);
  void UpdateList();

  void OnFriendInfo(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::getFriendInfo> message);
  void OnSearchFriend(ClientBase::RESULTTYPE result,
                      std::shared_ptr<mallowfen::protocol::searchFriend> message);
  // `userId` is the id the request was sent for, bound when sending and not taken from the
  // message.
  void OnApplyFriend(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::applyFriend> message, std::string userId);

 protected:
  void Update() override;

 private:
  // False without an input field; gates both the button and OnSearch.
  bool HoldsUserId() const;
};

engine::Template<FriendSearch> FriendSearchTemplate();
