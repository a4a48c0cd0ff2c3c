/*
 * Flattens the raw content JSON into named lists of items and fills text templates from their
 * fields. The constructor builds the member items first, because cards, icons and stamps copy
 * names and colours from them through Member(); lookups afterwards only read what it stored. An
 * item from Collection() is what Fill and FillAll expect as their source of fields. Colours that
 * the content does not give are derived from Hash, so a given seed yields the same colour on every
 * run.
 */
#include "Content.h"

#include <cstdio>
#include <set>
#include <stdexcept>

namespace assetgen {
namespace {

const char* TeamColour(int teamType) {
  switch (teamType) {
    case 1:
      return "#C0452C";  // Sorrel
    case 2:
      return "#E8B730";  // Tansy
    case 3:
      return "#6F9E5B";  // Yarrow
    case 99:
      return "#7A7A9A";  // TRAINEE
    default:
      return "#505060";
  }
}

const char* RarityColour(int rarity) {
  switch (rarity) {
    case 1:
      return "#9A9AA0";  // N
    case 2:
      return "#B87333";  // R
    case 3:
      return "#D8D8E8";  // SR
    case 4:
      return "#F0C040";  // UR
    case 5:
      return "#E040C0";  // SEC
    default:
      return "#606060";
  }
}

std::string HashColour(const std::string& seed) {
  // Each channel takes seven bits of the hash, 0..127, and so lies in 64..191. The result is
  // "#RRGGBB": seven characters and the terminator fill buf exactly.
  std::uint64_t h = Hash(seed);
  // Mid-bright colours only, so labels stay readable.
  int r = 64 + static_cast<int>(h & 0x7F);
  int g = 64 + static_cast<int>((h >> 8) & 0x7F);
  int b = 64 + static_cast<int>((h >> 16) & 0x7F);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", r, g, b);
  return buf;
}

// A colour of the seed's hue with every channel in base .. base + 95.
std::string StyleColour(const std::string& seed, int base) {
  // The offsets depend on the seed alone, so two calls with one seed and different bases give a
  // lighter and a darker version of one colour. base may be at most 160: 160 + 95 = 255 is the
  // last value that fits two hex digits.
  std::uint64_t h = Hash(seed);
  int r = base + static_cast<int>(h % 96);
  int g = base + static_cast<int>((h >> 8) % 96);
  int b = base + static_cast<int>((h >> 16) % 96);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", r, g, b);
  return buf;
}

// The given name of "surname given": the part after the first space.
std::string GivenName(const std::string& name) {
  // A name without a space is returned whole.
  auto space = name.find(' ');
  return space == std::string::npos ? name : name.substr(space + 1);
}

// Linear search in the content's teams; a type that is not listed gives a made-up name, so 7
// becomes "team7".
std::string TeamName(const Json& content, int teamType) {
  for (const Json& t : content["teams"]) {
    if (t["teamType"].get<int>() == teamType) return t["name"].get<std::string>();
  }
  return "team" + std::to_string(teamType);
}

}  // namespace

std::uint64_t Hash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  // The bytes are taken as unsigned, so UTF-8 bytes above 127 are not sign-extended into the upper
  // bits. The product wraps modulo 2^64 as the algorithm requires. Any change here recolours
  // everything that is seeded by name.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

Content::Content(const Json& content) : content_(content) {
  std::map<int, std::string> rarityNames;
  for (const Json& r : content["rarities"]) {
    rarityNames[r["rarityType"].get<int>()] = r["name"].get<std::string>();
  }

  // References into a std::map stay valid while other keys are added, which lets the icon loop
  // below still walk this vector after more collections have been created.
  auto& members = collections_["members"];
  for (const Json& m : content["members"]) {
    Item it;
    int id = m["id"].get<int>();
    int team = m["team"].get<int>();
    it["id"] = id;
    it["name"] = m["name"];
    it["romaji"] = m["romaji"];
    it["nickname"] = m["nickname"];
    it["given"] = GivenName(m["name"].get<std::string>());
    it["short"] = it["given"];
    it["team"] = team;
    it["teamName"] = TeamName(content, team);
    it["teamColour"] = TeamColour(team);
    it["colour"] = m["colour"];
    it["voicePattern"] = m.value("voicePattern", 1);
    it["figure"] = "bust";
    members.push_back(it);
    // The second copy serves lookup by id. If an id occurs twice, both items stay in the
    // collection, but Member() finds the later one.
    members_[id] = it;
  }

  auto& teams = collections_["teams"];
  for (const Json& t : content["teams"]) {
    Item it;
    it["teamType"] = t["teamType"];
    it["name"] = t["name"];
    it["colour"] = TeamColour(t["teamType"].get<int>());
    teams.push_back(it);
  }

  auto& cards = collections_["cards"];
  for (const Json& c : content["cards"]) {
    Item it;
    int member = c["member"].get<int>();
    int rarity = c["rarity"].get<int>();
    it["id"] = c["id"];
    it["cardName"] = c["name"];
    it["costume"] = c.value("costume", 0);
    it["rarity"] = rarity;
    // A rarity the content does not name is shown by its number.
    it["rarityName"] = rarityNames.count(rarity) ? rarityNames[rarity] : std::to_string(rarity);
    it["rarityColour"] = RarityColour(rarity);
    // An unknown member does not stop the build: the card gets "?" for names, a colour hashed from
    // the member id and a neutral team colour.
    const Item* m = Member(member);
    it["member"] = member;
    it["memberName"] = m ? (*m)["name"] : Json("?");
    it["given"] = m ? (*m)["given"] : Json("?");
    it["romaji"] = m ? (*m)["romaji"] : Json("");
    it["colour"] = m ? (*m)["colour"] : Json(HashColour(std::to_string(member)));
    it["teamName"] = m ? (*m)["teamName"] : Json("");
    it["teamColour"] = m ? (*m)["teamColour"] : Json("#505060");
    cards.push_back(it);
  }

  // Player icons: the content's icons, then one face per member at
  // member id + 10000000 (the ids idol faces use).
  auto& icons = collections_["icons"];
  // Adds one icon. The group is the id without its last four digits, so 10000012 falls in group
  // 1000. With no member the icon becomes a silhouette, coloured by a hash of its id.
  auto addIcon = [&](int id, const std::string& name, const Item* m) {
    Item it;
    it["id"] = id;
    it["group"] = id / 10000;
    it["name"] = name;
    it["short"] = name;
    it["colour"] = m ? (*m)["colour"] : Json(HashColour("icon" + std::to_string(id)));
    it["teamColour"] = m ? (*m)["teamColour"] : Json("#FFFFFF");
    it["figure"] = m ? "bust" : "silhouette";
    icons.push_back(it);
  };
  for (const Json& i : content["icons"]) {
    // Member 0, also the default, means that the icon belongs to nobody.
    int member = i.value("member", 0);
    addIcon(i["id"].get<int>(), i["name"].get<std::string>(), member ? Member(member) : nullptr);
  }
  for (const Item& m : members) {
    addIcon(10000000 + m["id"].get<int>(), m["given"].get<std::string>(), &m);
  }

  auto& stamps = collections_["stamps"];
  for (const Json& s : content["stamps"]) {
    Item it;
    int member = s.value("member", 0);
    const Item* m = member ? Member(member) : nullptr;
    it["id"] = s["id"];
    it["name"] = s["name"];
    it["member"] = member;
    it["colour"] = m ? (*m)["colour"] : Json(HashColour("stamp" + s["name"].get<std::string>()));
    stamps.push_back(it);
  }

  // Title backgrounds: every bg id a title names; graded titles (type 20)
  // use bg + grade 0..4.
  std::set<int> bgs;
  // The set drops backgrounds shared by several titles and yields them in ascending order. A type
  // 20 title with bg 500 adds 500 to 504.
  for (const Json& t : content["titles"]) {
    int bg = t["bg"].get<int>();
    int type = t["type"].get<int>();
    if (type == 20) {
      for (int g = 0; g < 5; ++g)
        bgs.insert(bg + g);
    } else {
      bgs.insert(bg);
    }
  }
  auto& titleBgs = collections_["titleBgs"];
  for (int bg : bgs) {
    Item it;
    it["bg"] = bg;
    it["colour"] = HashColour("title" + std::to_string(bg));
    titleBgs.push_back(it);
  }

  auto& glowsticks = collections_["glowsticks"];
  for (const Json& g : content["glowsticks"]) {
    Item it;
    it["id"] = g["id"];
    it["name"] = g["name"];
    it["colour"] = g["colour"];
    glowsticks.push_back(it);
  }

  auto& talents = collections_["talents"];
  // Talents are optional; without them the collection exists but is empty.
  for (const Json& t : content.value("talents", Json::array())) {
    Item it;
    it["id"] = t["id"];
    it["name"] = t["name"];
    it["work"] = t.value("work", "");
    talents.push_back(it);
  }
}

// The pointer refers to the item held in this object and lasts as long as it does; an unknown id
// gives null.
const Item* Content::Member(int id) const {
  auto it = members_.find(id);
  return it == members_.end() ? nullptr : &it->second;
}

std::vector<Item> Content::Collection(const std::string& name, const Json& listCollections) const {
  // The content's own collections win over one of the same name declared by the list.
  if (auto it = collections_.find(name); it != collections_.end()) return it->second;
  if (!listCollections.contains(name)) throw std::runtime_error("unknown collection " + name);
  const Json& c = listCollections[name];
  if (c.is_array()) return c.get<std::vector<Item>>();
  std::vector<Item> out;
  std::string field = c.value("field", "voice");
  // An entry is a single number or an inclusive range: [3, 5] gives three items with the values 3,
  // 4 and 5. A range whose last is below its first gives none.
  for (const Json& id : c["ids"]) {
    int first = id.is_array() ? id[0].get<int>() : id.get<int>();
    int last = id.is_array() ? id[1].get<int>() : first;
    for (int v = first; v <= last; ++v)
      out.push_back(Item{{field, v}});
  }
  return out;
}

Json Content::TitleStyles() const {
  Json list = Json::array();
  for (const Item& bg : collections_.at("titleBgs")) {
    // Every background its own pair: a light name over a dark shadow of
    // the same hue, so plates tell their styles apart.
    const std::string seed = "style" + std::to_string(bg["bg"].get<int>());
    // The appended "FF" is the alpha byte, fully opaque.
    list.push_back({{"id", bg["bg"]},
                    {"colText", StyleColour(seed, 160) + "FF"},
                    {"colShadow", StyleColour(seed, 24) + "FF"}});
  }
  return {{"lstInfo", list}};
}

Json Content::ExampleMessages() const {
  // The content's examples as they stand (their order and unused ones too);
  // without any, one per word.
  if (content_.contains("messageExamples")) return {{"lstInfo", content_["messageExamples"]}};
  Json list = Json::array();
  for (const Json& w : content_.value("messageWords", Json::array())) {
    list.push_back({{"no", w["wordId"]}, {"exampleMessage", w["word"]}, {"isUse", true}});
  }
  return {{"lstInfo", list}};
}

// Works in a single pass: inserted text is not scanned again, so braces inside a field's value
// come out as they are. A "}" without an opening brace is copied, while "{" always starts a field
// and cannot be escaped.
std::string Fill(const std::string& tmpl, const Item& item) {
  std::string out;
  std::size_t i = 0;
  while (i < tmpl.size()) {
    if (tmpl[i] != '{') {
      out += tmpl[i++];
      continue;
    }
    std::size_t close = tmpl.find('}', i);
    if (close == std::string::npos) throw std::runtime_error("unclosed { in " + tmpl);
    std::string key = tmpl.substr(i + 1, close - i - 1);
    int width = 0;
    // In "{id:04}" the part after the colon is parsed as the number 4, so the leading zero has no
    // effect of its own.
    if (auto colon = key.find(':'); colon != std::string::npos) {
      width = std::stoi(key.substr(colon + 1));
      key = key.substr(0, colon);
    }
    if (!item.contains(key)) throw std::runtime_error("no field " + key + " for " + tmpl);
    const Json& v = item[key];
    std::string text;
    if (v.is_number_integer()) {
      long long n = v.get<long long>();
      // The width counts digits only and the sign goes on last: with width 4, 7 gives "0007" and
      // -7 gives "-0007". A number longer than the width is not cut.
      text = std::to_string(n < 0 ? -n : n);
      while (static_cast<int>(text.size()) < width)
        text = "0" + text;
      if (n < 0) text = "-" + text;
    } else if (v.is_number()) {
      text = v.dump();
    } else if (v.is_string()) {
      // Taken without dump(), which would put quotes around it.
      text = v.get<std::string>();
    } else {
      text = v.dump();
    }
    out += text;
    i = close + 1;
  }
  return out;
}

// Returns a filled copy and leaves value untouched. Object keys are not filled, and numbers,
// booleans and null pass through. A filled string stays a string, so "{id}" becomes "7" and not
// the number 7.
Json FillAll(const Json& value, const Item& item) {
  if (value.is_string()) return Fill(value.get<std::string>(), item);
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& v : value)
      out.push_back(FillAll(v, item));
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      // Nested literal data is copied as it stands.
      out[it.key()] = it.key() == "literal" ? it.value() : FillAll(it.value(), item);
    }
    return out;
  }
  return value;
}

}  // namespace assetgen
