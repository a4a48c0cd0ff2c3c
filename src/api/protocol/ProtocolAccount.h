#pragma once

#include "data/GameData.h"
#include "data/model/userData.h"
#include "foundation/JSONObject.h"
#include "foundation/RecordJson.h"

// The account keys that createUser and the three transfers hand back, kept
// in GameData.
namespace mallowfen::protocol::account {

// The agreed versions of the legal texts and the user's ids.
inline void StoreKeys(GameData& gd, const JSONObjectPtr& j) {
  gd.contractVerId = recordjson::Int(j, "contractVerId");
  gd.privacyPolicyVerId = recordjson::Int(j, "privacyPolicyVerId");
  gd.encryptUserId = recordjson::Str(j, "encryptUserId");
  gd.userId = recordjson::Int(j, "userId");
}

// A transferred account: the keys and the member the player had chosen,
// saved at once.
inline void StoreTransferred(const JSONObjectPtr& j) {
  GameData& gd = GameData::Instance();
  StoreKeys(gd, j);
  gd._userData->memberId = recordjson::Int(j, "memberId");
  gd.Save();
}

}  // namespace mallowfen::protocol::account
