#pragma once

// The wipe after the server has cleared the account: every local trace of
// it, in this order: the asset-package store reset, the master data
// deleted, the folder "AssetBundle" in the data folder deleted (links not
// followed), GameData::Clear (ids and token, every stored setting and the
// files directly in the data folder), the purchase manager's records when
// it exists; then the title as at a first start. Call it only once
// clearAccount has succeeded.
class AccountClear {
 public:
  AccountClear() = delete;
  static void Wipe();
};
