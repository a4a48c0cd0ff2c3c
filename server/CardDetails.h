#pragma once

#include <nlohmann/json.hpp>

namespace refserver {

class Content;

// The detail keys of a card's master record (seasonId, isBirthdayCard,
// hasMovie, isSuperBoostCard, superBoostPeriod, sucidePeriod, takingWay), by
// the rules of cards.json with its cardDetails laid over them.
nlohmann::json CardDetails(const Content& content, const nlohmann::json& card);

}  // namespace refserver
