/*
 * Declares the popup that leads to the friend screens and to sharing an invitation. The four
 * screens are held as templates rather than as live objects. An invitation goes through a server
 * call whose reply handler receives both the message and the chosen SNS_TYPE, while the two badge
 * methods read one userIconBudgeList passed by reference.
 */
#pragma once

#include <memory>
#include <string>

#include "api/ClientBase.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
namespace mallowfen::protocol {
class createSnsInviteUrl;
}
class FriendApproval;
class FriendList;
class FriendRequest;
class FriendSearch;
class ImageNumber;
class userIconBudgeList;

// The friend hub: the player's own user id, the new-friends mark and the
// received-requests badge (kept current every frame), the four friend
// screens, and invitations shared to LINE or Twitter.
class FriendMenu : public AbstractPopup {
 public:
  // Groups a node with its number image; both are null until bound.
  struct ApprovalWaitFriendBadge {
    engine::Node* node = nullptr;
    ImageNumber* num = nullptr;
  };
  enum SNS_TYPE { sns_line = 0, sns_twitter = 1 };

  engine::Text* txtUserId = nullptr;
  engine::Node* iconNew = nullptr;
  ApprovalWaitFriendBadge approvalWaitFriendBadge;
  engine::Template<FriendList> prefabFriendList;
  engine::Template<FriendSearch> prefabFriendSearch;
  engine::Template<FriendApproval> prefabFriendApproval;
  engine::Template<FriendRequest> prefabFriendRequest;

  void Initialize();

  void OnFriendList();
  void OnFriendSearch();
  void OnFriendWait();
  void OnFriendRequest();
  void OnLine();
  void OnTwitter();
  void OnClose();

  void UpdateBadge();
  void ShowFriendBadge(const userIconBudgeList& badges);
  void ShowApprovalWaitFriendBadge(const userIconBudgeList& badges);
  void RequestSNSUrl(SNS_TYPE type);
  void SendLine(const std::string& url);
  void SendTwitter(const std::string& url);

  // `type` travels with the reply, so the handler knows which service was asked for without a
  // field that a second request could overwrite.
  void OnSnsInviteUrl(ClientBase::RESULTTYPE result,
                      std::shared_ptr<mallowfen::protocol::createSnsInviteUrl> message,
                      SNS_TYPE type);

 protected:
  void Update() override;
};

engine::Template<FriendMenu> FriendMenuTemplate();
