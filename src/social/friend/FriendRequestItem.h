/*
 * Declares the row for one sent request, which keeps the request and a callback taking its user
 * id.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Template.h"
#include "social/friend/FriendItemBase.h"

class friendApplication;

// A sent request's row: withdraw (allowed for every account).
class FriendRequestItem : public FriendItemBase {
 public:
  using OnCancelApply = std::function<void(const std::string& userId)>;

  // Shared with the list it came from; null until SetData, and OnCancel checks for that.
  std::shared_ptr<friendApplication> friend_;

  void SetData(std::shared_ptr<friendApplication> f, OnCancelApply onCancel);
  void OnCancel();

 private:
  OnCancelApply onCancel_;
};

engine::Template<FriendRequestItem> FriendRequestItemTemplate();
