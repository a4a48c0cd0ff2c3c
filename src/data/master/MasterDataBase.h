#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/JSONObject.h"
#include "foundation/JSonBasedList.h"

// The mechanism of the master-data store: the registry of the persistent
// tables, the version list that goes with every request, loading the tables
// from their encrypted files, merging replies and saving changed tables.
//
// Files, all directly in the data folder: one per table, named like the
// table, holding the table's JSON array exactly as the server sent it; and
// "masterVerList", {"masterVerList":[{"tableName","version"}, ...]}.
//
// Only the main thread calls into the store. A save writes the table files
// on a worker from snapshots taken when it starts, then writes the version
// list on the main thread, so a crash part-way leaves the old version list
// and the next start asks the server again for whatever is not on disk.
class MasterDataBase {
 public:
  struct masterVer {
    std::string tableName;
    int version = 0;  // 0: the client holds no known version of the table
  };

  static constexpr const char* kVersionFileName = "masterVerList";

  virtual ~MasterDataBase();

  std::vector<masterVer> masterVerList;
  std::vector<std::shared_ptr<mallowfen::IJsonBasedObjectList>> mstList;
  std::string localPath;
  std::vector<std::string> saveMstName;

  // Creates and registers the tables.
  virtual void ClearMaster() = 0;
  // Store product id to product type.
  virtual std::map<std::string, int> GetProductList() = 0;

  // Forgets everything in memory and registers empty tables; files stay.
  void Clear();
  // Reads the version list and every table from their files. A missing or
  // unreadable table file sets every version to 0 (the server then sends
  // everything again); tables that did load keep their records.
  void Load();
  // Clear, then deletes every file of the data folder whose name begins with
  // "mst", and "masterVerList".
  void Delete();

  // The first registered table of that name, or null.
  std::shared_ptr<mallowfen::IJsonBasedObjectList> Get(const std::string& name) const;

  // Replaces the version list with jo's "masterVerList" when it has one.
  void GetVersionList(const mallowfen::JSONObjectPtr& jo);
  // Adds "masterVerList" with the version list to jo.
  void SetVersionList(const mallowfen::JSONObjectPtr& jo) const;
  void ResetMasterVer();
  void AddSaveMstList(const std::string& name);

  // Merges a reply: its "masterVerList" replaces the version list, and every
  // registered table found in its "masterDataInfo" replaces its records and
  // is marked for saving. An error of the JSON model reaches the caller.
  bool ParseJSON(const mallowfen::JSONObjectPtr& jo);

  // Starts SaveMst when a table changed since the last save.
  void Save();
  // Writes the changed tables on a worker, then the version list on the main
  // thread (posted through the engine's dispatcher). A save that fails leaves
  // the version list file as it was and the tables marked.
  void SaveMst();
  // Blocks until the table files of a running save are written (its version
  // list still waits for the main thread). True when no save is running or
  // it finished.
  bool WaitForSave();
  bool IsSaving() const;

 protected:
  MasterDataBase() = default;

  // Appends a table to the registry, remembering how to take a snapshot of
  // the JSON it last received.
  template <class List>
  void Register(const std::shared_ptr<List>& table) {
    mstList.push_back(table);
    std::weak_ptr<List> weak = table;
    snapshots_.push_back([weak]() -> mallowfen::JSONObjectPtr {
      auto t = weak.lock();
      return t ? t->JoList() : nullptr;
    });
  }

 private:
  struct PendingTable {
    std::string name;
    std::shared_ptr<const mallowfen::JSONObject> json;  // null: nothing to write
  };

  std::string PathOf(const std::string& name) const;
  bool LoadTable(mallowfen::IJsonBasedObjectList& table);
  static mallowfen::JSONObjectPtr VersionArray(const std::vector<masterVer>& versions);

  std::vector<std::function<mallowfen::JSONObjectPtr()>> snapshots_;
  std::future<void> saving_;
  uint64_t generation_ = 0;  // bumped by Clear: a save started before it finishes quietly
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // expires with the store
};
