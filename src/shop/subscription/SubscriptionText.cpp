/*
 * Gives the subscription popups their link rules, text addresses and text download. A caller
 * resolves an address with UrlOf and runs Download as a routine, which waits for the HTTP request
 * and hands over the converted body.
 */
#include "shop/subscription/SubscriptionText.h"

#include <chrono>
#include <memory>
#include <utility>

#include "app/terms/Terms.h"
#include "data/HttpPoller.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "platform/Http.h"
#include "ui/LinkText.h"

void SubscriptionText::AddLinks(engine::Text& body) {
  LinkText* links = body.node().GetComponent<LinkText>();
  // An existing LinkText is reused, so the body does not get a second one.
  if (!links) links = &body.node().AddComponent<LinkText>();
  links->AddUrlRule(LinkText::UrlColor());
  links->AddTermsRule(LinkText::UrlColor());
}

std::string SubscriptionText::UrlOf(int urlType) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstUrlList) return MstUrlList().GetUrl(urlType);
  return master->mstUrlList->GetUrl(urlType);
}

// The address is taken by value, so it lives in the coroutine's frame across the wait.
engine::Routine SubscriptionText::Download(std::string url,
                                           std::function<void(std::string)> onText) {
  if (url.empty()) co_return;
  if (!Terms::IsWebAddress(url)) {
    Debug::LogWarning("subscription: a text address that is not http or https was not fetched");
    co_return;
  }
  platform::HttpOptions options;
  options.stallLimit = std::chrono::seconds(Terms::kStallSeconds);
  options.maxBodyBytes = Terms::kMaxTextBytes;
  HttpPoller::Ensure();
  std::unique_ptr<platform::HttpRequest> request = platform::Http::Shared().Get(url, options);
  // The wait condition holds a plain pointer while the coroutine's frame owns the request. A null
  // request counts as done, so the wait ends and the check below reports the failure.
  platform::HttpRequest* pending = request.get();
  engine::WaitUntil done{[pending] { return !pending || pending->IsDone(); }};
  co_await done;
  if (!request || request->Outcome() != platform::HttpOutcome::Done) {
    Debug::LogWarning("subscription: a text could not be fetched; its body stays hidden");
    co_return;
  }
  if (onText) onText(Terms::ToNoBreakSpaces(request->Body()));
}
