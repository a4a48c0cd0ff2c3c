/*
 * Gathers the pictures and voice of one member's entrance from two packages, the member's own and
 * the team plates'. LoadResource starts both loads, and loadingCnt tells the scene's waiting
 * routine when they have finished, with or without success. The callbacks reach the object through
 * a weak handle, so it may be destroyed while loads are under way. It gives back the member's
 * package itself, while the team package belongs to the TeamHold that the scene shares among its
 * entrances.
 */
#include "checker/in/HonninData.h"

#include <utility>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "foundation/TextFormat.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/BundleManager.h"
#include "services/audio/MemberVoiceSet.h"

namespace mallowfen::daifugo::InGameChecker {

namespace {

// In the order of spr_team1 to spr_team4: LoadTeam pairs the two lists by index, so entry 1, the
// Tansy plate, goes to spr_team2.
constexpr const char* kTeamPlates[4] = {"fx_honnin_tx_team_Sorrel", "fx_honnin_tx_team_Tansy",
                                        "fx_honnin_tx_team_Yarrow", "fx_honnin_tx_team_TRAINEE"};

}  // namespace

// Gives back the one reference that LoadTeam let this holder keep; if none came, there is nothing
// to do.
HonninData::TeamHold::~TeamHold() {
  if (held)
    if (AssetBundleManager* store = AssetBundleManager::Instance())
      store->UnloadAssetBundle(kTeamBundle, false);
}

// The voice object exists from the start, so the scene can hand it to the audio manager even when
// no clip was loaded. teamType keeps its initial value if master data has no such member.
HonninData::HonninData(int id, std::weak_ptr<TeamHold> teamHold)
    : memberId(id), teamHold_(std::move(teamHold)) {
  voice = std::make_shared<AudioClipInfo>();
  voice->volume = 1;
  voice->loop = false;
  if (MasterData* master = MasterData::Instance(); master && master->mstIdolMemberList)
    if (auto member = master->mstIdolMemberList->FindById(memberId)) teamType = member->teamType;
}

// Covers an effect destroyed before its finish callback ran; after that callback the call finds
// held_ false and does nothing.
HonninData::~HonninData() {
  UnloadResource();
}

void HonninData::LoadResource() {
  loadingCnt = 0;
  // With downloads off the count stays 0, so the scene's wait ends at once and the pictures stay
  // empty.
  if (!GameData::Instance().enableDownloadBundle) return;
  LoadMember();
  LoadTeam();
}

void HonninData::LoadMember() {
  std::weak_ptr<HonninData*> weak = self_;
  const std::string member = Format(kMemberBundleFormat, memberId);
  const std::string id = std::to_string(memberId);
  assetBundleName = member;
  // Counted before the request, so that an answer arriving within the call itself finds its load
  // already counted.
  ++loadingCnt;
  BundleManager::Ensure().LoadAssetBundle(member, [weak, member, id](DownloadedAssetBundlePtr b) {
    // UnloadResource clears assetBundleName, which is how a release during the load is noticed
    // here. The count still goes down, or a routine waiting on it would never go on.
    auto alive = weak.lock();
    // Released (or gone) before it came: the late package goes back at once.
    if (!alive || (**alive).assetBundleName != member || (**alive).held_) {
      if (b) BundleManager::Ensure().UnloadAssetBundle(member);
      if (alive) --(**alive).loadingCnt;
      return;
    }
    HonninData& me = **alive;
    if (!b) {
      --me.loadingCnt;
      return;
    }
    me.held_ = true;
    // The clip is assigned directly from the call's result, so it needs no place in the count.
    me.voice->audioClip =
        MemberVoiceSet::LoadVoiceFromAssetBundle(b->assetBundle, me.memberId, me.voiceNo);
    // The three pictures; the load counts as done when the last has come.
    auto left = std::make_shared<int>(3);
    // Each asset name is paired with the field it fills, so one callback serves all three; member
    // 7's first picture is "fx_honnin_member_7".
    const std::pair<std::string, engine::SpritePtr HonninData::*> pictures[] = {
        {"fx_honnin_member_" + id, &HonninData::sprite_member},
        {"fx_honnin_member_ef_" + id, &HonninData::sprite_member_ef},
        {"fx_honnin_tx_" + id, &HonninData::sprite_member_tx}};
    for (const auto& [name, field] : pictures) {
      BundleManager::Ensure().LoadAsset<engine::Sprite>(
          member, name, [weak, field = field, left](engine::SpritePtr sp) {
            auto a = weak.lock();
            if (!a) return;
            (**a).*field = std::move(sp);
            // Runs 3, 2, 1, 0 over the three answers and takes one off loadingCnt at the end. An
            // answer without a sprite counts too, so a missing picture does not hold up the
            // entrance.
            if (--*left == 0) --(**a).loadingCnt;
          });
    }
  });
}

void HonninData::LoadTeam() {
  std::weak_ptr<HonninData*> weak = self_;
  std::weak_ptr<TeamHold> hold = teamHold_;
  ++loadingCnt;
  BundleManager::Ensure().LoadAssetBundle(kTeamBundle, [weak, hold](DownloadedAssetBundlePtr b) {
    if (b) {
      // The first reference that comes is the holder's; every other one
      // goes back at once.
      auto h = hold.lock();
      if (h && !h->held)
        h->held = true;
      else
        BundleManager::Ensure().UnloadAssetBundle(kTeamBundle);
    }
    // Looked at only after the package has been kept or given back, so that its reference is
    // settled even when this object is already gone.
    auto alive = weak.lock();
    if (!alive) return;
    HonninData& me = **alive;
    if (!b) {
      --me.loadingCnt;
      return;
    }
    auto left = std::make_shared<int>(4);
    engine::SpritePtr HonninData::*fields[4] = {&HonninData::spr_team1, &HonninData::spr_team2,
                                                &HonninData::spr_team3, &HonninData::spr_team4};
    for (int i = 0; i < 4; ++i) {
      BundleManager::Ensure().LoadAsset<engine::Sprite>(
          kTeamBundle, kTeamPlates[i], [weak, field = fields[i], left](engine::SpritePtr sp) {
            auto a = weak.lock();
            if (!a) return;
            (**a).*field = std::move(sp);
            if (--*left == 0) --(**a).loadingCnt;
          });
    }
  });
}

// Can be called repeatedly: the first call clears held_ and the name. The cleared name also makes
// a member package that is still loading go back on arrival.
void HonninData::UnloadResource() {
  if (held_ && !assetBundleName.empty())
    if (AssetBundleManager* store = AssetBundleManager::Instance())
      store->UnloadAssetBundle(assetBundleName, false);
  held_ = false;
  assetBundleName.clear();
}

}  // namespace mallowfen::daifugo::InGameChecker
