#pragma once

#include <functional>

namespace engine {
class Node;
}

// The idol-message box inside the common header: the latest message of the
// favourite idol. The social feature implements it and registers a builder
// at start-up; the header's template asks the builder to make the box in
// its "messageInfo" slot. With no builder registered the header has no box.
class MessageInfoService {
 public:
  virtual ~MessageInfoService() = default;

  // Fills the box from userData::idolMessage and shows it.
  virtual void ShowMessageInfo() = 0;
  // Hides the box.
  virtual void Hide() = 0;

  // Makes the box under `slot` and returns it; it lives as long as `slot`.
  using Builder = std::function<MessageInfoService*(engine::Node& slot)>;
  // An empty builder removes the registered one.
  static void RegisterBuilder(Builder builder);
  // The registered builder's box under `slot`, nullptr without a builder.
  static MessageInfoService* Build(engine::Node& slot);
};
