#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace assetgen {

using Json = nlohmann::json;
using Item = Json;  // one object of a collection: field name -> string or integer

// The fictional content (members, cards, icons, stamps, titles, talents,
// glowsticks) turned into collections of flat items whose fields the list
// templates use, plus the collections a list file declares itself.
class Content {
 public:
  explicit Content(const Json& content);

  // Items of a collection: a content collection, or one declared in the
  // list's own "collections" object (arrays of objects, or {"field", "ids"}
  // with numbers and [first, last] ranges).
  std::vector<Item> Collection(const std::string& name, const Json& listCollections) const;

  // Data assets made from the content.
  Json TitleStyles() const;
  Json ExampleMessages() const;

  const Json& Raw() const { return content_; }
  const Item* Member(int id) const;

 private:
  Json content_;
  std::map<std::string, std::vector<Item>> collections_;
  std::map<int, Item> members_;
};

// Fills "{field}" and "{field:0N}" (zero-filled to N digits) from the item;
// throws std::runtime_error naming the field when the item lacks it.
std::string Fill(const std::string& tmpl, const Item& item);

// Fills every string inside a JSON value (objects and arrays walked).
Json FillAll(const Json& value, const Item& item);

// 64-bit FNV-1a, the seed of every colour and sound chosen by name.
std::uint64_t Hash(const std::string& text);

}  // namespace assetgen
