#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "Content.h"
#include "Operator.h"

namespace refserver {

// The 19 persistent master tables built from the content and the operator's
// addresses, each with a version (a digest of its text, so a change of
// content or of the server's port makes the client's copy stale), grouped
// into the download groups of getMasterData.
class MasterData {
 public:
  MasterData(const Content& content, const OperatorSettings& op);

  // Table names in the client's registration order.
  static const std::vector<std::string>& TableNames();

  const nlohmann::json& Table(const std::string& name) const;
  int Version(const std::string& name) const;
  // Tests bump a version to make a table stale.
  void SetVersion(const std::string& name, int version);

  std::vector<int> GroupIds() const;
  std::vector<std::string> GroupTables(int groupId) const;

  // [{"tableName","version"}] of the given tables, in registration order.
  nlohmann::json VersionList(const std::vector<std::string>& names) const;
  nlohmann::json FullVersionList() const { return VersionList(TableNames()); }
  // {"<table>": [...]} of the given tables.
  nlohmann::json MasterDataInfo(const std::vector<std::string>& names) const;
  // Groups with a table that the client's version list lacks or holds at
  // another version, in group order.
  std::vector<int> StaleGroups(const nlohmann::json& clientVerList) const;

 private:
  std::map<std::string, nlohmann::json> tables_;
  std::map<std::string, int> versions_;
  std::map<int, std::vector<std::string>> groups_;
};

}  // namespace refserver
