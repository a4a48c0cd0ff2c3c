/*
 * Reports as a JSON bool whether the player left a review.
 */
#include "api/protocol/registerReview.h"

namespace mallowfen::protocol {

registerReview::registerReview() : Protocol("registerReview") {}

bool registerReview::Create(bool isReviewed) {
  return CreateWith([&](JSONObject& r) { r.AddField("isReviewed", isReviewed); });
}

}  // namespace mallowfen::protocol
