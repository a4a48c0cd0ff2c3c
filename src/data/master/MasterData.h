#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/master/MasterDataBase.h"

// The tables are named here only; a unit that reads one includes its header.
class MstBillingProductList;
class MstCardExpUpTicketList;
class MstCoinUpTicketList;
class MstCyalumeList;
class MstIconList;
class MstIconRarityTypeList;
class MstIdolCardList;
class MstIdolCardLevelUpList;
class MstIdolIntimacyLvList;
class MstIdolMemberList;
class MstIdolMessageWordList;
class MstIdolMessageWordTypeList;
class MstMissionList;
class MstPushNotificationList;
class MstSecretQuestionList;
class MstStampList;
class MstSyogoList;
class MstTalentList;
class MstUrlList;

// The master-data store: the 19 persistent tables, kept for the whole run.
// Callers fetch tables through Instance() each time they need one: Clear()
// replaces every table object.
class MasterData : public MasterDataBase {
 public:
  // The store of the app (an engine::ServiceSlot), installed at
  // start-up over the data folder (CoreServices). Without that, the first
  // use makes one over Utility's persistent data folder (tests).
  static MasterData* Instance();
  static void Install(std::unique_ptr<MasterData> store);

  // A store of its own over a data folder: registers the tables and loads
  // them from their files.
  explicit MasterData(std::string localPath);

  std::shared_ptr<MstSecretQuestionList> mstSecretQuestionList;
  std::shared_ptr<MstUrlList> mstUrlList;
  std::shared_ptr<MstIconList> mstIconList;
  std::shared_ptr<MstIconRarityTypeList> mstIconRarityTypeList;
  std::shared_ptr<MstIdolMemberList> mstIdolMemberList;
  std::shared_ptr<MstIdolCardList> mstIdolCardList;
  std::shared_ptr<MstIdolCardLevelUpList> mstIdolCardLevelUpList;
  std::shared_ptr<MstSyogoList> mstSyogoList;
  std::shared_ptr<MstStampList> mstStampList;
  std::shared_ptr<MstCardExpUpTicketList> mstCardExpUpTicketList;
  std::shared_ptr<MstMissionList> mstMissionList;
  std::shared_ptr<MstPushNotificationList> mstPushNotificationList;
  std::shared_ptr<MstCoinUpTicketList> mstCoinUpTicketList;
  std::shared_ptr<MstIdolMessageWordList> mstIdolMessageWordList;
  std::shared_ptr<MstIdolMessageWordTypeList> mstIdolMessageWordTypeList;
  std::shared_ptr<MstTalentList> mstTalentList;
  std::shared_ptr<MstIdolIntimacyLvList> mstIdolIntimacyLvList;
  std::shared_ptr<MstBillingProductList> mstBillingProductList;
  std::shared_ptr<MstCyalumeList> mstCyalumeList;

  void ClearMaster() override;
  // Store product id to product type (1 consumable, other values
  // subscription); the first record of a product id wins.
  std::map<std::string, int> GetProductList() override;
};
