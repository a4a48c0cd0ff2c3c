/*
 * Sends the kind and number of keys to use on a lock box, then reads whether it opened, the
 * rewards and the box's state.
 */
#include "api/protocol/openLockbox.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

openLockbox::openLockbox() : Protocol("openLockbox") {}

bool openLockbox::Create(int keyType, int keyCnt) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("keyType", keyType);
    r.AddField("keyCnt", keyCnt);
  });
}

bool openLockbox::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // Separate from Parse's own result: a box that stayed shut is still a readable reply.
    isSuccessOpen = Bool(j, "isSuccessOpen");
    rewardList = read::IfPresent<LockboxRewardList>(j, "rewardList");
    lockBoxInfo = read::IfPresent<class lockBoxInfo>(j, "lockBoxInfo");
  });
}

}  // namespace mallowfen::protocol
