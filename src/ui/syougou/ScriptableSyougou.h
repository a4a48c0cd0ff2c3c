#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

// The player titles' styles (the data asset "ScriptableSyougou" of the
// "iconsyougou" package): per background id the colours of the name and
// of its shadow. JSON: {"lstInfo": [{"id": 20012, "colText": "#RRGGBB[AA]",
// "colShadow": "#RRGGBB[AA]"}, ...]}.
class ScriptableSyougou {
 public:
  struct ScriptableSyougouInfo {
    int id = 0;
    engine::Color colText = engine::Color::white();
    engine::Color colShadow = engine::Color::black();
  };

  std::vector<ScriptableSyougouInfo> lstInfo;

  // The first entry of that id, or none.
  const ScriptableSyougouInfo* Find(int id) const;

  // None for text that is no such object; entries without an id, or with a
  // colour that is no "#RRGGBB" or "#RRGGBBAA", are left out.
  static std::shared_ptr<ScriptableSyougou> Parse(std::string_view json);
  static std::shared_ptr<ScriptableSyougou> Parse(const std::vector<std::uint8_t>& bytes);
};
