#pragma once

#include <functional>
#include <string>

#include "engine/scene/Routine.h"

namespace engine {
class Text;
}

// What the subscription's popups share about their texts: the link rules of
// their bodies and the download of a body from the URL table.
class SubscriptionText {
 public:
  // The two rules of a body, in this order: web addresses open the browser,
  // the words "利用規約を表示" open the terms of use; both in the link colour.
  static void AddLinks(engine::Text& body);
  // The address of a URL-table entry (the master's, else the built-in one).
  static std::string UrlOf(int urlType);
  // Fetches `url` as plain text (as the terms: 1 MiB at most, 60 s without
  // data ends it); onText gets it with no-break spaces. A failure, or an
  // address that is not http or https, calls nothing: the body stays hidden.
  static engine::Routine Download(std::string url, std::function<void(std::string)> onText);
};
