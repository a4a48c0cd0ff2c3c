#pragma once

#include <functional>

#include "engine/scene/Component.h"

// The key exchange link under the gold keys.
class LockBoxExchangeKey : public engine::Component {
 public:
  using OnExchange = std::function<void()>;
  OnExchange onExchange;

  void SetExchangeKey(OnExchange callback);
  void OnKeyExchange();
};
