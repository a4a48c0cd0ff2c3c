/*
 * Removes the account's local data with the indicator up, then returns to the title.
 */
#include "app/account/AccountClear.h"

#include "app/DownLoadBundleManager.h"
#include "app/TitleScene.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "platform/Paths.h"
#include "services/purchase/PurchaseManager.h"
#include "ui/Indicator.h"

void AccountClear::Wipe() {
  Indicator::Show(0);
  DownLoadBundleManager::ClearCache();
  if (MasterData* master = MasterData::Instance()) master->Delete();
  platform::DeleteTree(platform::Paths::Current().DataDir() / "AssetBundle");
  GameData::Instance().Clear();
  if (PurchaseManager* purchases = PurchaseManager::Instance()) purchases->Clear();
  Indicator::Hide();
  // Last, so that the title is shown on cleared data; without a menu scene nothing is switched.
  if (TitleScene* scene = TitleScene::Instance()) scene->ShowTitle(false);
}
