#pragma once

#include <memory>
#include <utility>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"

// Turns a screen's handler of one command's reply into the pipeline's
// callback:
//
//   client->GetGachaInfo(memberId, Reply(this, &GachaTab::OnGachaInfo));
//   void GachaTab::OnGachaInfo(ClientBase::RESULTTYPE r,
//                              std::shared_ptr<protocol::getGachaInfo> m);
//
// The callback holds an engine::Ref to the owner: once the owner (a
// component) is destroyed, its reply does nothing. The handler receives the
// message as its own type; a reply whose message is of another type reaches
// it as API_FIALED with no message, so a wrong pairing fails like a bad reply
// and never crashes. An exception the handler throws is logged by the
// pipeline and does not leave the frame.
template <class Owner, class Message>
ClientBase::OnResultDelegate Reply(Owner* owner,
                                   void (Owner::*handler)(ClientBase::RESULTTYPE result,
                                                          std::shared_ptr<Message> message)) {
  return [self = engine::Ref<Owner>(owner), handler](ClientBase::RESULTTYPE result,
                                                     ClientBase::ProtocolPtr protocol) {
    Owner* target = self.get();
    if (!target || !handler) return;
    std::shared_ptr<Message> message = std::dynamic_pointer_cast<Message>(protocol);
    if (protocol && !message) result = ClientBase::API_FIALED;
    (target->*handler)(result, std::move(message));
  };
}
