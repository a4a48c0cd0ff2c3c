#pragma once

#include <memory>
#include <utility>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"
#include "ui/Indicator.h"

// The reply callback of an account screen's request sent under the busy
// indicator: the indicator goes in every case, also when the screen was
// closed meanwhile (the stack cleared by another failure); the handler runs
// only while the screen lives. A message of another type arrives as
// API_FIALED with no message, as with Reply.
template <class Owner, class Message>
ClientBase::OnResultDelegate AccountReply(Owner* owner,
                                          void (Owner::*handler)(ClientBase::RESULTTYPE result,
                                                                 std::shared_ptr<Message> m)) {
  return [self = engine::Ref<Owner>(owner), handler](ClientBase::RESULTTYPE result,
                                                     ClientBase::ProtocolPtr protocol) {
    Indicator::Hide();
    Owner* target = self.get();
    if (!target) return;
    std::shared_ptr<Message> message = std::dynamic_pointer_cast<Message>(protocol);
    if (protocol && !message) result = ClientBase::API_FIALED;
    (target->*handler)(result, std::move(message));
  };
}
