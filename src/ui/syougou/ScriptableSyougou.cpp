/*
 * Reads title styles from JSON and looks them up by id. Parse rejects text without an lstInfo
 * array as a whole, but skips single entries that lack an id or a valid colour; ParseColour turns
 * the hexadecimal text into a colour, with Hex giving the value of each digit.
 */
#include "ui/syougou/ScriptableSyougou.h"

#include <optional>
#include <string>

#include "foundation/JSONObject.h"

namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<engine::Color> ParseColour(const std::optional<std::string>& text) {
  if (!text || (text->size() != 7 && text->size() != 9) || (*text)[0] != '#') return std::nullopt;
  // Alpha stays 255 when the text has only six digits.
  std::uint8_t c[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i * 2 + 1 < text->size(); ++i) {
    int hi = Hex((*text)[1 + i * 2]);
    int lo = Hex((*text)[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The pair "80" gives 8 * 16 + 0 = 128.
    c[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return engine::Color::FromRGBA8(c[0], c[1], c[2], c[3]);
}

}  // namespace

const ScriptableSyougou::ScriptableSyougouInfo* ScriptableSyougou::Find(int id) const {
  for (const auto& info : lstInfo)
    if (info.id == id) return &info;
  return nullptr;
}

std::shared_ptr<ScriptableSyougou> ScriptableSyougou::Parse(std::string_view json) {
  mallowfen::JSONObjectPtr root = mallowfen::JSONObject::Create(json);
  if (!root || !root->IsObject()) return nullptr;
  mallowfen::JSONObjectPtr list = root->GetField("lstInfo");
  if (!list || !list->IsArray()) return nullptr;
  auto out = std::make_shared<ScriptableSyougou>();
  for (const auto& e : *list) {
    if (!e || !e->IsObject() || !e->HasField("id")) continue;
    auto text = ParseColour(e->GetString("colText", std::nullopt));
    auto shadow = ParseColour(e->GetString("colShadow", std::nullopt));
    if (!text || !shadow) continue;
    out->lstInfo.push_back({e->GetInt("id", 0), *text, *shadow});
  }
  // The list may be empty when every entry was skipped; null is kept for malformed input.
  return out;
}

std::shared_ptr<ScriptableSyougou> ScriptableSyougou::Parse(
    const std::vector<std::uint8_t>& bytes) {
  // The bytes need not end in a zero, so the length goes along.
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
