/*
 * Builds the set of master tables the app keeps and gives access to it. The constructor sets the
 * data folder, has Clear call ClearMaster to create and register empty tables, then has Load fill
 * them from their files. From then on each table is reached in two ways, through its typed member
 * here and through the base class's registry, and both point to the same object. GetProductList
 * reduces the billing table to a plain map.
 */
#include "data/master/MasterData.h"

#include <memory>
#include <utility>

#include "data/master/MstBillingProduct.h"
#include "data/master/MstCardExpUpTicket.h"
#include "data/master/MstCoinUpTicket.h"
#include "data/master/MstCyalume.h"
#include "data/master/MstIcon.h"
#include "data/master/MstIconRarityType.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolCardLevelUp.h"
#include "data/master/MstIdolIntimacyLv.h"
#include "data/master/MstIdolMember.h"
#include "data/master/MstIdolMessageWord.h"
#include "data/master/MstIdolMessageWordType.h"
#include "data/master/MstMission.h"
#include "data/master/MstPushNotification.h"
#include "data/master/MstSecretQuestion.h"
#include "data/master/MstStamp.h"
#include "data/master/MstSyogo.h"
#include "data/master/MstTalent.h"
#include "data/master/MstUrl.h"
#include "engine/scene/ServiceSlot.h"
#include "foundation/Utility.h"

namespace {

// T must be a complete type here, which is why this unit includes every table header while
// MasterData.h only names the classes.
template <class T>
std::shared_ptr<T> Make() {
  return std::make_shared<T>();
}

}  // namespace

// The slot owns the store; callers must not delete the returned pointer.
MasterData* MasterData::Instance() {
  return &engine::ServiceSlot<MasterData>::Get(
      [] { return std::make_unique<MasterData>(mallowfen::Utility::PersistentDataPath()); });
}

void MasterData::Install(std::unique_ptr<MasterData> store) {
  engine::ServiceSlot<MasterData>::Install(std::move(store));
}

// The order matters: Load reads localPath and walks the registry that Clear fills. The virtual
// ClearMaster call works because this class's own constructor makes it; from the base constructor
// it would not reach this override.
MasterData::MasterData(std::string path) {
  localPath = std::move(path);
  Clear();
  Load();
}

// Call it through Clear, which empties the registry first; on its own it would append a second set
// behind the old one, and Get would still find the old tables. A new table needs both a Make and a
// Register line, as an unregistered one is not loaded, merged or saved.
void MasterData::ClearMaster() {
  mstSecretQuestionList = Make<MstSecretQuestionList>();
  mstUrlList = Make<MstUrlList>();
  mstIconList = Make<MstIconList>();
  mstIconRarityTypeList = Make<MstIconRarityTypeList>();
  mstPushNotificationList = Make<MstPushNotificationList>();
  mstIdolMemberList = Make<MstIdolMemberList>();
  mstIdolCardList = Make<MstIdolCardList>();
  mstIdolCardLevelUpList = Make<MstIdolCardLevelUpList>();
  mstSyogoList = Make<MstSyogoList>();
  mstStampList = Make<MstStampList>();
  mstCoinUpTicketList = Make<MstCoinUpTicketList>();
  mstCardExpUpTicketList = Make<MstCardExpUpTicketList>();
  mstMissionList = Make<MstMissionList>();
  mstIdolMessageWordList = Make<MstIdolMessageWordList>();
  mstIdolMessageWordTypeList = Make<MstIdolMessageWordTypeList>();
  mstTalentList = Make<MstTalentList>();
  mstIdolIntimacyLvList = Make<MstIdolIntimacyLvList>();
  mstBillingProductList = Make<MstBillingProductList>();
  mstCyalumeList = Make<MstCyalumeList>();

  // Registration order: the order of loading and of merging a reply.
  Register(mstSecretQuestionList);
  Register(mstUrlList);
  Register(mstIconList);
  Register(mstIconRarityTypeList);
  Register(mstPushNotificationList);
  Register(mstIdolMemberList);
  Register(mstIdolCardList);
  Register(mstIdolCardLevelUpList);
  Register(mstSyogoList);
  Register(mstStampList);
  Register(mstCoinUpTicketList);
  Register(mstCardExpUpTicketList);
  Register(mstMissionList);
  Register(mstIdolMessageWordList);
  Register(mstIdolMessageWordTypeList);
  Register(mstTalentList);
  Register(mstIdolIntimacyLvList);
  Register(mstBillingProductList);
  Register(mstCyalumeList);
}

// Records ("a", 1) and ("a", 2) give {"a": 1}. The map is ordered by product id, not by table
// order.
std::map<std::string, int> MasterData::GetProductList() {
  std::map<std::string, int> products;
  if (!mstBillingProductList) return products;
  for (const auto& record : *mstBillingProductList) {
    if (!record) continue;
    products.emplace(record->productId, record->productType);  // keeps the first
  }
  return products;
}
