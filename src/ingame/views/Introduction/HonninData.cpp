/*
 * Loads what an idol's entrance needs from two packages, her own and the one with the team marks.
 * LoadResource starts both loads, and loadingCnt holds one for each until its pictures have
 * answered, so failed loads also bring it back to 0. The answers reach the data through a weak
 * reference to self_, since they may come after its destruction. UnloadResource gives back her
 * package.
 */
#include "ingame/views/Introduction/HonninData.h"

#include <memory>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/BundleManager.h"
#include "services/audio/MemberVoiceSet.h"

namespace mallowfen::daifugo {

namespace {

constexpr const char* kTeamBundle = "fxhonnin_team";
// In the order of spr_team1 to spr_team4 in LoadResource; the two lists must stay in step.
constexpr const char* kTeamMarks[4] = {"fx_honnin_tx_team_Sorrel", "fx_honnin_tx_team_Tansy",
                                       "fx_honnin_tx_team_Yarrow", "fx_honnin_tx_team_TRAINEE"};

}  // namespace

HonninData::HonninData(int id) : memberId(id) {
  voice = std::make_shared<AudioClipInfo>();
  voice->volume = 1;
  voice->loop = false;
  if (MasterData* master = MasterData::Instance(); master && master->mstIdolMemberList)
    if (auto member = master->mstIdolMemberList->FindById(memberId)) teamType = member->teamType;
}

HonninData::~HonninData() {
  UnloadResource();
}

void HonninData::LoadResource() {
  loadingCnt = 0;
  // With downloads off loadingCnt stays 0, so nobody waits for pictures that will not come.
  if (!GameData::Instance().enableDownloadBundle) return;
  std::weak_ptr<HonninData*> weak = self_;
  const std::string id = std::to_string(memberId);
  assetBundleName = "fxhonnin" + id;
  ++loadingCnt;
  const std::string member = assetBundleName;
  BundleManager::Ensure().LoadAssetBundle(member, [weak, member, id](DownloadedAssetBundlePtr b) {
    auto alive = weak.lock();
    // Unloaded (or gone) before the answer came: the package goes back.
    if (!alive || (**alive).assetBundleName != member) {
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
    // The three pictures, then the voice line from the same package.
    auto left = std::make_shared<int>(3);
    // Runs once per picture, even for an empty one or when the data is gone; the third run takes
    // the package's one off loadingCnt.
    auto done = [weak, left] {
      if (--*left > 0) return;
      if (auto a = weak.lock()) --(**a).loadingCnt;
    };
    const std::pair<std::string, engine::SpritePtr HonninData::*> pictures[] = {
        {"fx_honnin_member_" + id, &HonninData::sprite_member},
        {"fx_honnin_member_ef_" + id, &HonninData::sprite_member_ef},
        {"fx_honnin_tx_" + id, &HonninData::sprite_member_tx}};
    for (const auto& [name, field] : pictures) {
      BundleManager::Ensure().LoadAsset<engine::Sprite>(
          member, name, [weak, field = field, done](engine::SpritePtr sp) {
            if (auto a = weak.lock()) (**a).*field = std::move(sp);
            done();
          });
    }
    // Taken straight from the package that has just arrived, so it needs no count of its own.
    me.voice->audioClip =
        MemberVoiceSet::LoadVoiceFromAssetBundle(b->assetBundle, me.memberId, kEntranceVoice);
  });
  ++loadingCnt;
  BundleManager::Ensure().LoadAssetBundle(kTeamBundle, [weak](DownloadedAssetBundlePtr b) {
    auto alive = weak.lock();
    // The team marks stay loaded for every later entrance.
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
          kTeamBundle, kTeamMarks[i], [weak, field = fields[i], left](engine::SpritePtr sp) {
            auto a = weak.lock();
            if (a) (**a).*field = std::move(sp);
            // The four marks share one count as well, taken off by whichever answers last.
            if (--*left == 0 && a) --(**a).loadingCnt;
          });
    }
  });
}

// Clearing the name makes an answer still on its way fail its name check and give its package
// back. With held_ false a second call does nothing, so the destructor can follow an earlier
// unload.
void HonninData::UnloadResource() {
  if (held_ && !assetBundleName.empty())
    AssetBundleManager::Ensure().UnloadAssetBundle(assetBundleName, false);
  held_ = false;
  assetBundleName.clear();
}

}  // namespace mallowfen::daifugo
