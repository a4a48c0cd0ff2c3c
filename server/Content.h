#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace refserver {

// The fictional content of server/content/: content.json holds the members
// of VELT36, their cards, icons, titles, stamps, glowsticks and the smaller
// tables; every other .json file there adds the tables of one feature.
class Content {
 public:
  // Reads the file and the other .json files beside it; throws
  // std::runtime_error when one is missing or not a JSON object, or when two
  // define one table.
  static Content Load(const std::string& path);
  // The file compiled into the build (its path in the source tree).
  static const char* DefaultPath();

  const nlohmann::json& Root() const { return root_; }
  const nlohmann::json& List(const char* name) const;

  const nlohmann::json* FindMember(int memberId) const;
  const nlohmann::json* FindCard(int cardId) const;
  std::vector<int> CardIdsOf(int memberId) const;
  std::vector<int> MemberIds() const;
  // The member's first card of the given rarity (0 when none).
  int FirstCard(int memberId, int rarity) const;
  // A card's rarity type 1..10 (its master record's): 2r - 2 + n for the
  // content rarity r and the card's number n (1, or 2 for the card evolved
  // from it).
  static int RarityType(const nlohmann::json& card);
  // The member's card of that rarity type (0 when none).
  int CardOfRarityType(int memberId, int rarityType) const;

 private:
  nlohmann::json root_;
};

}  // namespace refserver
