#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"

// The one way a screen takes an API reply: a member function of the screen
// (a component) that takes the command's own message type, turned into the
// pipeline's callback.
//
//   client->GetGachaInfo(memberId, Reply(this, &GachaTab::OnGachaInfo));
//   void GachaTab::OnGachaInfo(ClientBase::RESULTTYPE r,
//                              std::shared_ptr<protocol::getGachaInfo> m);
//
// The callback holds an engine::Ref to the owner: once the owner is
// destroyed, its reply does nothing. The handler receives the message as its
// own type; a reply whose message is of another type reaches it as
// API_FIALED with no message, so a wrong pairing fails like a bad reply and
// never crashes. An exception the handler throws is logged by the pipeline
// and does not leave the frame.
//
// Values the handler needs from the moment of the request (a retry count,
// the rest of a list) follow the handler and are passed back after the
// message, as copies taken when the request is made:
//
//   client->BeginSingleGame(..., Reply(this, &Main::OnBeginSingleGame, retryCount));
//   void Main::OnBeginSingleGame(ClientBase::RESULTTYPE r,
//                                std::shared_ptr<protocol::beginSingleGame> m, int retryCount);
//
// A request sent under the busy indicator takes its reply through
// IndicatorReply (src/ui/IndicatorReply.h), built on ReplyAfter below.

// The message of a reply as its command's type, or null when it is another
// command's (or none). The one place a message is cast to its type; callers
// without an owner (tools) read a reply through it.
template <class Message>
std::shared_ptr<Message> ReplyAs(const ClientBase::ProtocolPtr& protocol) {
  return std::dynamic_pointer_cast<Message>(protocol);
}

// Reply with a step that runs first on every reply, whether or not the owner
// still lives (withdrawing the busy indicator, say); then the handler, as
// with Reply.
template <class Owner, class Message, class... Bound>
ClientBase::OnResultDelegate ReplyAfter(void (*step)(), Owner* owner,
                                        void (Owner::*handler)(ClientBase::RESULTTYPE result,
                                                               std::shared_ptr<Message> message,
                                                               Bound...),
                                        std::type_identity_t<Bound>... bound) {
  return [step, self = engine::Ref<Owner>(owner), handler,
          context = std::tuple<std::decay_t<Bound>...>(std::move(bound)...)](
             ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol) {
    if (step) step();
    Owner* target = self.get();
    if (!target || !handler) return;
    std::shared_ptr<Message> message = ReplyAs<Message>(protocol);
    if (protocol && !message) result = ClientBase::API_FIALED;
    std::apply(
        [&](const auto&... values) { (target->*handler)(result, std::move(message), values...); },
        context);
  };
}

template <class Owner, class Message, class... Bound>
ClientBase::OnResultDelegate Reply(Owner* owner,
                                   void (Owner::*handler)(ClientBase::RESULTTYPE result,
                                                          std::shared_ptr<Message> message,
                                                          Bound...),
                                   std::type_identity_t<Bound>... bound) {
  return ReplyAfter(nullptr, owner, handler, std::move(bound)...);
}

// A pipeline above the API (a store purchase, a restore) that reports an
// outcome with the reply it ended on: the owner's handler when the owner
// still lives, after `step`, which runs on every report.
template <class Owner, class Outcome, class... Bound>
std::function<void(Outcome, ClientBase::RESULTTYPE, ClientBase::ProtocolPtr)> ReportAfter(
    void (*step)(), Owner* owner,
    void (Owner::*handler)(Outcome outcome, ClientBase::RESULTTYPE result,
                           ClientBase::ProtocolPtr protocol, Bound...),
    std::type_identity_t<Bound>... bound) {
  return [step, self = engine::Ref<Owner>(owner), handler,
          context = std::tuple<std::decay_t<Bound>...>(std::move(bound)...)](
             Outcome outcome, ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol) {
    if (step) step();
    Owner* target = self.get();
    if (!target || !handler) return;
    std::apply(
        [&](const auto&... values) {
          (target->*handler)(outcome, result, std::move(protocol), values...);
        },
        context);
  };
}
