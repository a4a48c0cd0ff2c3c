#include "Content.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef REFSERVER_CONTENT_FILE
#define REFSERVER_CONTENT_FILE "server/content/content.json"
#endif

namespace refserver {

Content Content::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("content file not found: " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  Content c;
  c.root_ = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!c.root_.is_object()) throw std::runtime_error("content file is not a JSON object: " + path);
  return c;
}

const char* Content::DefaultPath() {
  return REFSERVER_CONTENT_FILE;
}

const nlohmann::json& Content::List(const char* name) const {
  static const nlohmann::json empty = nlohmann::json::array();
  auto it = root_.find(name);
  if (it == root_.end() || !it->is_array()) return empty;
  return *it;
}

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
    ids.push_back(m.value("id", 0));
  return ids;
}

int Content::FirstCard(int memberId, int rarity) const {
  for (const auto& c : List("cards"))
    if (c.value("member", 0) == memberId && c.value("rarity", 0) == rarity) return c.value("id", 0);
  return 0;
}

}  // namespace refserver
