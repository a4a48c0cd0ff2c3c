/*
 * Reads an entertainer's name and work from the master data on construction and fetches the
 * picture on request. loadingCnt is 1 until the picture has answered.
 */
#include "ingame/views/Introduction/GeininData.h"

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstTalent.h"
#include "services/image/ImageLoder.h"

namespace mallowfen::daifugo {

GeininData::GeininData(int id) : memberId(id) {
  MasterData* master = MasterData::Instance();
  if (master && master->mstTalentList) {
    if (auto talent = master->mstTalentList->FindById(memberId)) {
      txt_name = talent->talentName;
      txt_desc = talent->work;
    }
  }
}

void GeininData::LoadResource() {
  // Keeps the last eight digits of the id: 300000012 asks for picture 12.
  const int id = memberId % 100000000;
  loadingCnt = 0;
  if (!GameData::Instance().enableDownloadBundle) return;
  loadingCnt = 1;
  // A weak reference lets an answer that comes after this object is gone be ignored.
  std::weak_ptr<GeininData*> weak = self_;
  ImageLoder::Ensure().LoadSprite(
      "fxgeinin" + std::to_string(id), "fx_geinin_member_" + std::to_string(id),
      [weak](engine::SpritePtr sp) {
        auto alive = weak.lock();
        if (!alive) return;
        (**alive).sprite_geinin = std::move(sp);
        (**alive).loadingCnt = 0;
      },
      true);
}

}  // namespace mallowfen::daifugo
