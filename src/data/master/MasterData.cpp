#include "data/master/MasterData.h"

#include <memory>
#include <utility>

#include "foundation/Utility.h"
#include "platform/SharedInstance.h"

namespace {

template <class T>
std::shared_ptr<T> Make() {
  return std::make_shared<T>();
}

}  // namespace

MasterData* MasterData::Instance() {
  return &platform::SharedInstance<MasterData>::Get(
      [] { return std::make_unique<MasterData>(mallowfen::Utility::PersistentDataPath()); });
}

void MasterData::Install(std::unique_ptr<MasterData> store) {
  platform::SharedInstance<MasterData>::Install(std::move(store));
}

MasterData::MasterData(std::string path) {
  localPath = std::move(path);
  Clear();
  Load();
}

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

std::map<std::string, int> MasterData::GetProductList() {
  std::map<std::string, int> products;
  if (!mstBillingProductList) return products;
  for (const auto& record : *mstBillingProductList) {
    if (!record) continue;
    products.emplace(record->productId, record->productType);  // keeps the first
  }
  return products;
}
