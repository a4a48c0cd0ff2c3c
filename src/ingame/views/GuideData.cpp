/*
 * Holds the guide member's lines in a fixed table built on first use, and finds an entry by id and
 * its wording by speaking style.
 */
#include "ingame/views/GuideData.h"

#include <algorithm>

#include "data/ConstLanguage.h"

namespace mallowfen::daifugo {

// Pastes the id into five constant names: G(5, 7) becomes id 5, image 7 and the texts Guide5A to
// Guide5E. The id must be a plain number, and without all five constants the entry does not
// compile.
#define G(id, image)                                                                         \
  Guide {                                                                                    \
    id, image, {                                                                             \
      ConstLanguage::Guide##id##A, ConstLanguage::Guide##id##B, ConstLanguage::Guide##id##C, \
          ConstLanguage::Guide##id##D, ConstLanguage::Guide##id##E                           \
    }                                                                                        \
  }

const std::vector<GuideData::Guide>& GuideData::guideTable() {
  static const std::vector<Guide> table = {
      G(5, 7),  G(6, 7),  G(7, 7),  G(8, 7),  G(9, 1),  G(10, 3), G(11, 3), G(12, 3),
      G(13, 3), G(14, 3), G(15, 3), G(16, 5), G(17, 2), G(18, 2), G(19, 8), G(20, 8),
      G(21, 3), G(22, 5), G(23, 4), G(24, 3), G(25, 5), G(26, 5), G(49, 7), G(50, 7),
      G(51, 7), G(52, 2), G(53, 2), G(54, 6), G(55, 6), G(56, 1), G(57, 2), G(58, 6),
      G(59, 6), G(60, 1), G(61, 1), G(62, 7), G(63, 7), G(64, 2), G(65, 2), G(66, 1),
      G(67, 1), G(68, 7), G(69, 7), G(70, 6), G(71, 1), G(72, 5), G(91, 5), G(100, 1),
  };
  return table;
}

#undef G

// The ids have gaps (26 is followed by 49), so an id is no index and the table is searched.
const GuideData::Guide* GuideData::Get(int guideId) {
  for (const Guide& g : guideTable())
    if (g.id == guideId) return &g;
  return nullptr;
}

const std::string& GuideData::Text(const Guide& guide, int voicePattern) {
  static const std::string none;
  if (guide.text.empty()) return none;
  // With five wordings, style 0 gives 1 and 9 gives 5. The empty check must come first, since
  // std::clamp needs an upper bound no lower than 1.
  const int style = std::clamp(voicePattern, 1, static_cast<int>(guide.text.size()));
  return guide.text[static_cast<std::size_t>(style - 1)];
}

}  // namespace mallowfen::daifugo
