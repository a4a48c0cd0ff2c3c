/*
 * Moves the master tables between memory, disk and server replies. Load reads the version list and
 * then the registered tables; ParseJSON merges a reply and marks the tables it carried in
 * saveMstName; Save hands snapshots of the marked tables to a worker, which posts the version list
 * write back to the main thread. Clear cuts across all of this: it waits for the worker, bumps
 * generation_ so that a pending completion is ignored, and has the subclass register empty tables.
 */
#include "data/master/MasterDataBase.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/scene/MainThread.h"
#include "foundation/Debug.h"
#include "foundation/Utility.h"

using mallowfen::JSONObject;
using mallowfen::JSONObjectPtr;
using mallowfen::Utility;

// Lets a running worker finish its table files. A completion that runs after this finds alive_
// expired and leaves the version list file as it was.
MasterDataBase::~MasterDataBase() {
  WaitForSave();
}

// With an empty localPath this would be the bare name, relative to the working folder, so Load,
// Delete and Save test for that first.
std::string MasterDataBase::PathOf(const std::string& name) const {
  return (std::filesystem::path(localPath) / name).string();
}

void MasterDataBase::Clear() {
  // A save still writing must not land after what comes next (a delete, new
  // replies); its completion is dropped by the generation check.
  WaitForSave();
  ++generation_;
  saveMstName.clear();
  masterVerList.clear();
  // mstList and snapshots_ are matched by index in SaveMst, so they are emptied together, and
  // before ClearMaster appends the new entries.
  mstList.clear();
  snapshots_.clear();
  ClearMaster();
}

bool MasterDataBase::LoadTable(mallowfen::IJsonBasedObjectList& table) {
  auto text = Utility::LoadCFile(PathOf(table.Name()), true);
  if (!text) return false;
  try {
    JSONObjectPtr json = JSONObject::Create(*text, -2, false, false);
    table.ParseJSON(json);  // a file without an array keeps the records as they were
  } catch (const std::exception& e) {
    Debug::LogWarning("data: MasterDataBase::LoadTable cannot read its text: ", e.what());
    return false;  // text the JSON model cannot read counts as unreadable
  }
  return true;
}

void MasterDataBase::Load() {
  if (localPath.empty()) return;  // no data folder: nothing to read (never the working folder)
  try {
    if (auto text = Utility::LoadCFile(PathOf(kVersionFileName), true)) {
      if (JSONObjectPtr value = JSONObject::Create(*text, -2, false, false)) GetVersionList(value);
    }
  } catch (const std::exception& e) {
    Debug::LogWarning(
        "data: the stored master version list cannot be read, every table counts as outdated: ",
        e.what());
    masterVerList.clear();
  }

  // A failed table does not stop the loop, so the others still load. With stored versions 7 and 4
  // and one table file missing, both versions become 0.
  bool allLoaded = true;
  for (const auto& table : mstList) {
    if (!table) continue;
    if (!LoadTable(*table)) allLoaded = false;
  }
  if (!allLoaded) ResetMasterVer();
}

void MasterDataBase::Delete() {
  Clear();
  if (localPath.empty()) return;
  std::error_code ec;
  std::vector<std::string> doomed;
  // Paths are collected first and deleted after the walk, so the folder does not change under the
  // iterator.
  for (std::filesystem::directory_iterator it(localPath, ec), end; !ec && it != end;
       it.increment(ec)) {
    const auto& entry = *it;
    if (entry.is_directory(ec)) continue;
    if (entry.path().filename().string().starts_with("mst"))
      doomed.push_back(entry.path().string());
  }
  for (const auto& path : doomed)
    Utility::DeleteFile(path);
  // This name begins with "mas", so the "mst" test above does not catch it.
  Utility::DeleteFile(PathOf(kVersionFileName));
}

std::shared_ptr<mallowfen::IJsonBasedObjectList> MasterDataBase::Get(
    const std::string& name) const {
  for (const auto& table : mstList)
    if (table && table->Name() == name) return table;
  return nullptr;
}

void MasterDataBase::GetVersionList(const JSONObjectPtr& jo) {
  if (!jo || !jo->HasField("masterVerList")) return;
  // Built aside and moved in at the end, so an exception part-way keeps the old list. An entry
  // without a version counts as 0.
  std::vector<masterVer> list;
  if (JSONObjectPtr array = jo->GetField("masterVerList")) {
    for (const auto& element : *array) {
      if (!element) continue;
      list.push_back({element->GetString("tableName", std::string()).value_or(std::string()),
                      element->GetInt("version", 0)});
    }
  }
  masterVerList = std::move(list);
}

// Takes the list as an argument because a save writes the versions captured at its start, while
// SetVersionList sends the current ones.
JSONObjectPtr MasterDataBase::VersionArray(const std::vector<masterVer>& versions) {
  auto array = JSONObject::Create(JSONObject::Type::ARRAY);
  for (const auto& entry : versions) {
    auto item = JSONObject::Create(JSONObject::Type::OBJECT);
    item->AddField("tableName", entry.tableName);
    item->AddField("version", entry.version);
    array->Add(item);
  }
  return array;
}

void MasterDataBase::SetVersionList(const JSONObjectPtr& jo) const {
  if (!jo) return;
  jo->AddField("masterVerList", VersionArray(masterVerList));
}

// Changes memory only and keeps the table names; the version list file is not touched.
void MasterDataBase::ResetMasterVer() {
  for (auto& entry : masterVerList)
    entry.version = 0;
}

// Keeps each name once, so a table changed by several replies is written once per save.
void MasterDataBase::AddSaveMstList(const std::string& name) {
  if (std::find(saveMstName.begin(), saveMstName.end(), name) == saveMstName.end())
    saveMstName.push_back(name);
}

bool MasterDataBase::ParseJSON(const JSONObjectPtr& jo) {
  if (!jo) return true;
  GetVersionList(jo);
  if (!jo->HasField("masterDataInfo")) return true;
  JSONObjectPtr info = jo->GetField("masterDataInfo");
  for (const auto& table : mstList) {
    if (!table) continue;
    const std::string name = table->Name();
    // The table's name is the key in the reply. Entries for tables that are not registered are
    // ignored.
    if (!info || !info->HasField(name)) continue;
    table->ParseJSON(info->GetField(name));
    AddSaveMstList(name);
  }
  return true;
}

void MasterDataBase::Save() {
  if (!saveMstName.empty() && !localPath.empty()) SaveMst();
}

void MasterDataBase::SaveMst() {
  // One save at a time: a second one starts after the first has written.
  WaitForSave();

  // Snapshots on the main thread: the worker never looks at the live tables,
  // and the version list written afterwards is the one that matches them.
  std::vector<PendingTable> pending;
  for (const auto& name : saveMstName) {
    for (size_t i = 0; i < mstList.size(); ++i) {
      // Stops at the first table of that name, as Get does; a marked name without a registered
      // table is skipped.
      if (mstList[i] && mstList[i]->Name() == name) {
        pending.push_back({name, snapshots_[i]()});
        break;
      }
    }
  }
  // Tables that change while the save runs are marked afresh for the next one.
  std::vector<std::string> names = std::move(saveMstName);
  saveMstName.clear();
  std::vector<masterVer> versions = masterVerList;
  // Example: the store is built at generation 1 and a save captures 1; Delete then raises it to 2,
  // and the completion sees 1 against 2 and writes nothing.
  const uint64_t generation = generation_;
  const std::string folder = localPath;
  std::weak_ptr<int> alive = alive_;

  // The worker uses only its own copies; it passes this on to the completion without reading a
  // member through it.
  saving_ = std::async(std::launch::async, [this, alive, pending = std::move(pending),
                                            names = std::move(names),
                                            versions = std::move(versions), generation, folder] {
    bool written = true;
    try {
      for (const auto& table : pending) {
        if (!table.json) continue;  // never received an array: nothing to write
        Utility::SaveCFile((std::filesystem::path(folder) / table.name).string(),
                           table.json->ToString(), true);
      }
    } catch (const std::exception& e) {
      Debug::LogException(e, "data: the downloaded master tables are not saved; they stay marked");
      written = false;
    }
    engine::MainThread::Post([this, alive, written, generation, names, versions] {
      // alive must be tested first: once the store is gone, reading generation_ would touch freed
      // memory.
      if (alive.expired() || generation != generation_) return;  // gone or cleared meanwhile
      if (!written) {
        // The version list keeps its old content; the tables stay marked.
        std::vector<std::string> again = names;
        // Joins the failed names with those marked since, without doubles: A, B and then B, C
        // become A, B, C.
        for (const auto& name : saveMstName)
          if (std::find(again.begin(), again.end(), name) == again.end()) again.push_back(name);
        saveMstName = std::move(again);
        return;
      }
      auto jo = JSONObject::Create(JSONObject::Type::OBJECT);
      jo->AddField("masterVerList", VersionArray(versions));
      Utility::SaveCFile(PathOf(kVersionFileName), jo->ToString(), true);
    });
  });
}

bool MasterDataBase::WaitForSave() {
  if (!saving_.valid()) return true;
  saving_.wait();
  // Drops the finished future, so valid() is false until the next save starts.
  saving_ = {};
  return true;
}

// The zero timeout polls without blocking. It turns false when the worker ends, even if the
// version list write is still queued.
bool MasterDataBase::IsSaving() const {
  return saving_.valid() && saving_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}
