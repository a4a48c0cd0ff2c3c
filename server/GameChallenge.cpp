// The community challenge: everyone's count, the player's own and the
// ranking with the player's row, in the variants of content/challenge.json.
#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// Each lookup has a default, so a profile with no records, or none under "1", counts as 0 instead
// of failing.
int64_t OwnCount(const json& p) {
  return p.value("records", json::object()).value("1", json::object()).value("playCnt", 0);
}

}  // namespace

json Game::ChallengeInfo(const User& u) const {
  const json& p = u.profile;
  const json& variants = content_.Root().at("challenge");
  const std::string variant = p.value("challenge", std::string("running"));
  // The variant is copied, so the edits below leave the shared content untouched. An unknown
  // variant falls back to "running", which the content must therefore hold.
  json info = variants.contains(variant) ? variants[variant] : variants["running"];
  info["ownTotalCnt"] = OwnCount(p);
  if (!info.contains("ranking")) return info;
  for (json& row : info["ranking"]["top100List"]) {
    if (!row.value("self", false)) continue;
    // Read before the assignment, which replaces the whole row. A row marked self gives only its
    // place in the ranking; the rest comes from the player's profile, and the mark itself is
    // dropped.
    const int ranking = row.value("ranking", 0);
    row = {{"ranking", ranking},
           {"userId", u.userId},
           {"playerName", p.value("playerName", std::string())},
           {"userType", p.value("userType", 1)},
           {"iconId", p.value("iconId", 0)},
           {"syogoId", p.value("syogoId", 0)},
           {"syogoCnt", p.value("syogoCnt", 0)},
           {"memberId", p.value("memberId", 0)},
           {"point", OwnCount(p)}};
  }
  return info;
}

json Game::AdminChallenge(User& u, const json& body) {
  const std::string variant = body.value("variant", std::string("running"));
  if (variant == "running" || variant == "ended") {
    u.profile["challenge"] = variant;
    u.profile["needDispMinChalle"] = true;
  } else if (variant == "off") {
    // With the key gone ChallengeInfo falls back to "running", so the off state shows only in the
    // flag below.
    u.profile.erase("challenge");
    u.profile["needDispMinChalle"] = false;
  } else {
    throw BadRequest{"challenge takes the variant running, ended or off"};
  }
  return {{"variant", variant}};
}

}  // namespace refserver
