#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "api/Reply.h"
#include "ui/Indicator.h"

// The reply of a request sent under the busy indicator (Indicator::Show right
// after the request was queued): every reply withdraws the indicator first,
// also when the owner was destroyed meanwhile (its popup closed, the stack
// cleared by another failure), so the overlay never outlives the request;
// then the handler runs as with Reply while the owner lives. A handler that
// sends again (a retry) shows the indicator again.
//
//   if (client->ChangeName(text, IndicatorReply(this, &AccountChangeName::OnResult)))
//     Indicator::Show(1.0f);
template <class Owner, class Message, class... Bound>
ClientBase::OnResultDelegate IndicatorReply(Owner* owner,
                                            void (Owner::*handler)(ClientBase::RESULTTYPE result,
                                                                   std::shared_ptr<Message> message,
                                                                   Bound...),
                                            std::type_identity_t<Bound>... bound) {
  return ReplyAfter(&Indicator::Hide, owner, handler, std::move(bound)...);
}
