/*
 * Requests master tables by group and name, and passes the reply to the MasterData instance
 * instead of keeping it here.
 */
#include "api/protocol/getMasterData.h"

#include "api/protocol/ProtocolRead.h"
#include "data/master/MasterData.h"
#include "foundation/RecordJson.h"
#include "foundation/Debug.h"

namespace mallowfen::protocol {

using namespace recordjson;

getMasterData::getMasterData() : Protocol("getMasterData") {}

bool getMasterData::Create(int groupId, const std::vector<std::string>* tableNames) {
  return CreateWith([&](JSONObject& r) {
    std::string names;
    if (tableNames) {
      for (std::size_t i = 0; i < tableNames->size(); ++i) {
        // The separator goes before each name but the first: A and B give A|B. A null or empty
        // list gives an empty string.
        if (i) names += "|";
        names += (*tableNames)[i];
      }
    }
    r.AddField("groupId", groupId);
    r.AddField("tableNames", names);
  });
}

bool getMasterData::Parse(const JSONObjectPtr& jsonobj) {
  if (!Protocol::Parse(jsonobj)) return false;
  try {
    // A missing instance or a throwing ParseJSON still ends in true, so success does not prove
    // that the tables were stored.
    if (MasterDataBase* master = MasterData::Instance()) master->ParseJSON(jsonobj);
  } catch (...) {
    Debug::LogCurrentException("api: the master data in the getMasterData reply are not stored");
  }
  return true;
}

}  // namespace mallowfen::protocol
