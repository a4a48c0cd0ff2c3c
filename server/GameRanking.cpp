// The rankings: real players and a fixed field of fictional ones, ranked
// together by their points.
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// One row of the player ranking, filled either by FictionalPlayers or from a stored profile, so
// both kinds sort and print alike. The place is not kept here, as it depends on which field the
// row is ranked in.
struct Line {
  int64_t userId = 0;
  std::string playerName;
  int userType = 1;
  int iconId = 901;
  int syogoId = 0;
  int syogoCnt = 1;
  int memberId = 0;
  int64_t point = 0;
};

constexpr int kFictionalPlayers = 150;
// Fictional ids run from this value to 149 above it. They must not meet a real user id, because
// getGameRanking finds the player's own row by id and breaks ties with it.
constexpr int64_t kFictionalIdBase = 900000000;

// The same 150 players on every run: idol and entertainer accounts among
// them, points past 2^31 at the top, ties, and names that look like tags.
std::vector<Line> FictionalPlayers(const Content& content) {
  std::vector<Line> out;
  // The fixed seed makes the field repeatable, but only while the draws below keep their order and
  // number. An added, removed or skipped draw changes every player after it.
  std::mt19937_64 rng(0x5241'4e4b'3336ull);
  std::vector<int> members = content.MemberIds();
  std::vector<int> icons, titles;
  for (const auto& i : content.List("icons"))
    icons.push_back(i.value("id", 0));
  for (const auto& t : content.List("titles"))
    titles.push_back(t.value("id", 0));
  auto pick = [&rng](const std::vector<int>& from) {
    return from.empty() ? 0 : from[rng() % from.size()];
  };
  // The first five steps give 4.2, 3.6, 3.0, 2.4 and 1.8 billion, so four totals need 64 bits.
  // Later steps take 1 to 40000 each, which keeps the points from rising down the list.
  int64_t point = 4'800'000'000ll;
  for (int i = 0; i < kFictionalPlayers; ++i) {
    Line l;
    l.userId = kFictionalIdBase + i;
    l.playerName = i == 0   ? "<b>強い</b>"
                   : i == 1 ? "<size=80>大"
                            : "ファン" + std::to_string(i + 1);
    l.userType = i % 17 == 3 ? 2 : (i % 23 == 5 ? 3 : 1);
    l.iconId = pick(icons);
    l.syogoId = i % 5 == 4 ? 0 : pick(titles);
    l.syogoCnt = 1 + static_cast<int>(rng() % 3);
    l.memberId = pick(members);
    // Every seventh player ties with the one before.
    if (i % 7 != 6) point -= i < 5 ? 600'000'000ll : static_cast<int64_t>(rng() % 40000 + 1);
    l.point = std::max<int64_t>(point, 0);
    out.push_back(l);
  }
  return out;
}

// The place is passed in because the same line can stand 40th among all players and 3rd among the
// fans of one member.
json LineJson(const Line& l, int ranking) {
  return {{"ranking", ranking},     {"userId", l.userId},     {"playerName", l.playerName},
          {"userType", l.userType}, {"iconId", l.iconId},     {"syogoId", l.syogoId},
          {"syogoCnt", l.syogoCnt}, {"memberId", l.memberId}, {"point", l.point}};
}

// Places by points, equal points sharing a place.
std::vector<int> Places(const std::vector<int64_t>& points) {
  // The points must come sorted, since only neighbours are compared. For 50, 40, 40, 30 the places
  // are 1, 2, 2, 4: the place after a tie skips ahead.
  std::vector<int> places;
  for (std::size_t i = 0; i < points.size(); ++i)
    places.push_back(i > 0 && points[i] == points[i - 1] ? places.back() : static_cast<int>(i) + 1);
  return places;
}

}  // namespace

// The sums are built once, by whichever thread asks first, and only read afterwards, so the
// returned reference needs no lock. Callers that adjust the totals must work on a copy.
const std::map<int, int64_t>& Game::FictionalMemberPoints() {
  std::call_once(fictionalOnce_, [this] {
    for (const auto& l : FictionalPlayers(content_))
      fictionalMemberPoints_[l.memberId] += l.point;
  });
  return fictionalMemberPoints_;
}

// Ranks the members by the summed points of their fans, fictional and real. With `current` given,
// that player's unsaved profile replaces their saved share.
std::vector<std::pair<int64_t, int>> Game::MemberOrder(const User* current) {
  std::map<int, int64_t> memberPoints = FictionalMemberPoints();
  // The players' points by favourite member, as the database keeps them
  // summed from the two columns every save writes beside the profile.
  for (const auto& r : db_.Query("SELECT member_id, points FROM member_points", {}))
    memberPoints[static_cast<int>(Db::Int(r[0]))] += Db::Int(r[1]);
  // A player being changed counts as they are now, not as last saved.
  if (current) {
    // The saved share is taken out before the present one goes in, or the player would count
    // twice. If 500 points were saved for member 3 and the profile now says 700 for member 8,
    // member 3 loses 500 and member 8 gains 700. A player without a row only adds.
    for (const auto& r :
         db_.Query("SELECT member_id, rank_point FROM users WHERE user_id=?", {current->userId}))
      memberPoints[static_cast<int>(Db::Int(r[0]))] -= Db::Int(r[1]);
    memberPoints[current->profile.value("memberId", 0)] +=
        current->profile.value("rankPoint", int64_t{0});
  }
  std::vector<std::pair<int64_t, int>> ordered;
  // The content decides who is listed: a member without fans enters with 0 points, and points
  // under an id it lacks, such as 0 for no favourite, drop out.
  for (int m : content_.MemberIds())
    ordered.push_back({memberPoints[m], m});
  // Members with equal points keep the content's order, so their places do not change from call to
  // call.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  return ordered;
}

// Counts from 1; 0 means no favourite member or one the content does not have. Tied members get
// successive places here, unlike tied players.
int Game::MemberRankingPlace(int memberId, const User* current) {
  if (memberId <= 0) return 0;
  const auto ordered = MemberOrder(current);
  for (std::size_t i = 0; i < ordered.size(); ++i)
    if (ordered[i].second == memberId) return static_cast<int>(i) + 1;
  return 0;
}

// Passes the user along so that a favourite or points changed but not yet saved count. Only the
// profile in memory is updated, so call it after those changes and before saving.
void Game::StoreMemberRankingPlace(User& u) {
  u.profile["memberRankingPlace"] = MemberRankingPlace(u.profile.value("memberId", 0), &u);
}

// Builds the member and team standings for every request, then answers with the one list that
// rankingType selects. A filter of 0 means no filter.
json Game::getGameRanking(Ctx& c) {
  int type = static_cast<int>(ReqInt(c.req, "rankingType"));
  int memberFilter = static_cast<int>(ReqInt(c.req, "memberId", 0));
  int teamFilter = static_cast<int>(ReqInt(c.req, "teamType", 0));

  std::vector<Line> lines = FictionalPlayers(content_);
  for (const auto& r : db_.Query("SELECT user_id FROM users", {})) {
    auto u = LoadUser(Db::Int(r[0]));
    if (!u) continue;
    const json& p = u->profile;
    Line l;
    l.userId = u->userId;
    l.playerName = p.value("playerName", "");
    l.userType = static_cast<int>(p.value("userType", int64_t{1}));
    l.iconId = p.value("iconId", 901);
    l.syogoId = p.value("syogoId", 1);
    l.syogoCnt = std::max(1, ItemCount(u->userId, "syogo", l.syogoId));
    l.memberId = p.value("memberId", 0);
    l.point = p.value("rankPoint", int64_t{0});
    lines.push_back(l);
  }
  // The lower id goes first among equal points, which fixes the order of the rows although they
  // share a place.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    return a.point != b.point ? a.point > b.point : a.userId < b.userId;
  });

  // A player ranking, over every player or the fans of one member.
  auto players = [&](int pointType, int member) {
    // Points into `lines`, which must not grow or be reordered from here on.
    std::vector<const Line*> field;
    for (const auto& l : lines)
      if (!member || l.memberId == member) field.push_back(&l);
    std::vector<int64_t> points;
    for (const Line* l : field)
      points.push_back(l->point);
    std::vector<int> places = Places(points);
    json top = json::array(), own = json::array();
    int self = -1;
    for (std::size_t i = 0; i < field.size(); ++i) {
      // The cut is by row, not by place, so a tie across the hundredth row is split.
      if (i < 100) top.push_back(LineJson(*field[i], places[i]));
      if (field[i]->userId == c.user->userId) self = static_cast<int>(i);
    }
    // Up to ten rows either side of the player, clipped at the ends: index 3 gives rows 0 to 13. A
    // player who is not a fan of the chosen member is not in the field, and the list stays empty.
    if (self >= 0) {
      int from = std::max(0, self - 10);
      int to = std::min(static_cast<int>(field.size()) - 1, self + 10);
      for (int i = from; i <= to; ++i)
        own.push_back(LineJson(*field[i], places[i]));
    }
    return json{{"pointType", pointType}, {"top100List", top}, {"containsOwnList", own}};
  };

  const std::vector<std::pair<int64_t, int>> ordered = MemberOrder();
  json idols = json::array(), only = json::array(), teamIdols = json::array(),
       teams = json::array();
  std::map<int, int64_t> teamPoints;
  int k = 0;
  for (const auto& [points, m] : ordered) {
    ++k;
    // Seven selected members, one of them on social media; an eighth member
    // from the pre-selection and one more on social media without a seat.
    idols.push_back({{"ranking", k},
                     {"memberId", m},
                     {"point", points},
                     {"senbatsuType", k <= 7 ? k : 0},
                     {"isPreSenbatsuMember", k == 8},
                     {"isSnsMember", k == 2 || k == 9}});
    only.push_back({{"ranking", k}, {"memberId", m}, {"point", points}, {"isWithin", k <= 7}});
    const json* info = content_.FindMember(m);
    int team = info ? info->value("team", 0) : 0;
    // Added before the team filter applies, so the team ranking covers all members whatever team
    // was asked for.
    teamPoints[team] += points;
    // The size is read before the row is added, so places restart at 1 within the chosen team and
    // its first three members are within.
    if (!teamFilter || team == teamFilter)
      teamIdols.push_back({{"ranking", static_cast<int>(teamIdols.size()) + 1},
                           {"memberId", m},
                           {"point", points},
                           {"isWithin", teamIdols.size() < 3}});
  }
  std::vector<std::pair<int64_t, const json*>> teamOrder;
  // Only teams in the content are ranked; one without members stands at 0 points.
  for (const auto& team : content_.List("teams"))
    teamOrder.push_back({teamPoints[team.value("teamType", 0)], &team});
  std::stable_sort(teamOrder.begin(), teamOrder.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  int t = 0;
  for (const auto& [points, team] : teamOrder)
    teams.push_back(
        {{"ranking", ++t},
         {"teamType", team->value("teamType", 0)},
         {"teamTypeName", team->value("teamType", 0) == 99 ? team->value("name", "") + "&研究生"
                                                           : team->value("name", "")},
         {"point", points}});

  json reply = json::object();
  // The reply carries a single key. Current and past requests draw on the same standings, as no
  // separate past totals are read.
  switch (type) {
    case 0: {
      json offered = json::array();
      for (const auto& e : content_.List("rankingTypes")) {
        // An empty path stays empty instead of becoming the bare asset address. The base already
        // ends in a slash, so the content's paths are written without a leading one.
        auto url = [&](const char* key) {
          std::string path = e.value(key, "");
          return path.empty() ? path : op_.AssetBase() + path;
        };
        offered.push_back({{"rankingType", e.value("rankingType", 0)},
                           {"teamRankingType", e.value("teamRankingType", 0)},
                           {"eventName", e.value("eventName", "")},
                           {"openDt", e.value("openDt", "")},
                           {"imageUrl", url("imageUrl")},
                           {"isTallying", e.value("isTallying", false)},
                           {"msg", e.value("msg", "")},
                           {"imageUrl2", url("imageUrl2")},
                           {"medal", e.value("medal", 0)},
                           {"withinType", e.value("withinType", 0)}});
      }
      reply["canRequestRankingTypeList"] = offered;
      break;
    }
    case 100:
      reply["currentNormalRanking"] = players(1, 0);
      break;
    case 101:
      reply["pastNormalRanking"] = players(2, 0);
      break;
    case 200:
      reply["currentIdolRankingList"] = idols;
      break;
    case 201:
      reply["pastIdolRankingList"] = idols;
      break;
    case 210:
      reply["currentSpecialRanking"] = players(1, memberFilter);
      break;
    case 211:
      reply["pastSpecialRanking"] = players(1, memberFilter);
      break;
    case 220:
      reply["currentOnlyIdolRankingList"] = only;
      break;
    case 221:
      reply["pastOnlyIdolRankingList"] = only;
      break;
    case 300:
      reply["currentTeamRankingList"] = teams;
      break;
    case 301:
      reply["pastTeamRankingList"] = teams;
      break;
    case 310:
      reply["currentTeamIdolRankingList"] = teamIdols;
      break;
    case 311:
      reply["pastTeamIdolRankingList"] = teamIdols;
      break;
    case 500:
      reply["currentTgcIdolRankingList"] = only;
      break;
    case 501:
      reply["pastTgcIdolRankingList"] = only;
      break;
    default:
      throw BadRequest{"rankingType"};
  }
  return reply;
}

}  // namespace refserver
