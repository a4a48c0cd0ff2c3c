#pragma once

#include <functional>
#include <memory>

#include "api/ClientBase.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Text;
}
namespace mallowfen::protocol {
class replyFriend;
}
class FriendItemBase;
class InviteFriend;

// An invitation from another player's link: accept or decline the inviter's
// friendship. The inviter is shown as a friend row.
class DialogFriendInvitation : public AbstractPopup {
 public:
  using OnFinishDelegate = std::function<void()>;

  engine::Text* txtComment = nullptr;
  // The inviter panel, filled as a friend row.
  FriendItemBase* inviter = nullptr;
  std::shared_ptr<InviteFriend> friend_;
  OnFinishDelegate onFinish;

  void Show(std::shared_ptr<InviteFriend> f, OnFinishDelegate onFinish);
  void OnReply(bool isReply);

  // The answer: the popup closes; onFinish follows once, after a failure
  // too (its error dialog shown), so the invitation is not offered again
  // at once and the start-up queue goes on.
  void OnReplyFriend(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::replyFriend> message);

 private:
  bool answered_ = false;
};

engine::Template<DialogFriendInvitation> DialogFriendInvitationTemplate();
