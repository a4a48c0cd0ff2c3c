/*
 * Loads the JSON tables into one root object and answers lookups on it by linear search. Load
 * reads the main file, merges the other .json files of its folder, then appends the graduates'
 * rows to the common lists. The lookups go through List, so a missing table behaves like an empty
 * one.
 */
#include "Content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#ifndef REFSERVER_CONTENT_FILE
#define REFSERVER_CONTENT_FILE "server/content/content.json"
#endif

namespace refserver {

namespace {

nlohmann::json ReadObject(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("content file not found: " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions turned off, a syntax error yields a discarded value, which is not an object
  // and so reaches the same throw.
  nlohmann::json root = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!root.is_object()) throw std::runtime_error("content file is not a JSON object: " + path);
  return root;
}

}  // namespace

Content Content::Load(const std::string& path) {
  namespace fs = std::filesystem;
  Content c;
  c.root_ = ReadObject(path);
  // Each feature keeps its own tables in a file of its own beside the main
  // one; a table is defined in one file only.
  std::vector<fs::path> more;
  std::error_code ec;
  fs::path main = fs::path(path);
  // A bare file name has an empty parent path, hence ".". If the folder cannot be opened, ec takes
  // the error and the loop sees no entries.
  for (const auto& entry :
       fs::directory_iterator(main.parent_path().empty() ? "." : main.parent_path(), ec))
    if (entry.path().extension() == ".json" && entry.path().filename() != main.filename())
      more.push_back(entry.path());
  // Directory order is unspecified; sorting makes a duplicate table get reported against the same
  // file on every run.
  std::sort(more.begin(), more.end());
  for (const fs::path& file : more) {
    nlohmann::json part = ReadObject(file.string());
    for (auto it = part.begin(); it != part.end(); ++it) {
      if (c.root_.contains(it.key()))
        throw std::runtime_error("content table \"" + it.key() + "\" of " + file.string() +
                                 " is defined twice");
      c.root_[it.key()] = it.value();
    }
  }
  // Graduated members and their cards (cards.json) join the lists, the
  // members marked graduated, so every lookup finds them.
  for (const char* from : {"graduates", "graduateCards"}) {
    // Rows are appended as they stand, so the graduated flag must already be in the data for
    // MemberIds to leave them out.
    const char* to = std::string_view(from) == "graduates" ? "members" : "cards";
    if (c.root_.contains(from) && c.root_[from].is_array() && c.root_.contains(to))
      for (const auto& e : c.root_[from])
        c.root_[to].push_back(e);
  }
  return c;
}

const char* Content::DefaultPath() {
  return REFSERVER_CONTENT_FILE;
}

const nlohmann::json& Content::List(const char* name) const {
  // Static, so the returned reference stays valid after the call.
  static const nlohmann::json empty = nlohmann::json::array();
  auto it = root_.find(name);
  if (it == root_.end() || !it->is_array()) return empty;
  return *it;
}

// The pointer leads into root_, so it must not outlive this Content.
const nlohmann::json* Content::FindMember(int memberId) const {
  for (const auto& m : List("members"))
    if (m.value("id", 0) == memberId) return &m;
  return nullptr;
}

const nlohmann::json* Content::FindCard(int cardId) const {
  for (const auto& c : List("cards"))
    if (c.value("id", 0) == cardId) return &c;
  return nullptr;
}

std::vector<int> Content::CardIdsOf(int memberId) const {
  std::vector<int> ids;
  for (const auto& c : List("cards"))
    if (c.value("member", 0) == memberId) ids.push_back(c.value("id", 0));
  return ids;
}

std::vector<int> Content::MemberIds() const {
  std::vector<int> ids;
  for (const auto& m : List("members"))
    if (!m.value("graduated", false)) ids.push_back(m.value("id", 0));
  return ids;
}

// Gives each rarity two slots, for ids ending in 1 or 2: rarity 1 gives 1 and 2, rarity 3 gives 5
// and 6. A last digit of 3 would run into the next rarity's first slot.
int Content::RarityType(const nlohmann::json& card) {
  return 2 * card.value("rarity", 1) - 2 + card.value("id", 0) % 10;
}

// The first match in list order wins; 0 means none.
int Content::CardOfRarityType(int memberId, int rarityType) const {
  for (const auto& c : List("cards"))
    if (c.value("member", 0) == memberId && RarityType(c) == rarityType) return c.value("id", 0);
  return 0;
}

// A card without a rarity counts as 0 here, but as 1 in RarityType.
int Content::FirstCard(int memberId, int rarity) const {
  for (const auto& c : List("cards"))
    if (c.value("member", 0) == memberId && c.value("rarity", 0) == rarity) return c.value("id", 0);
  return 0;
}

}  // namespace refserver
