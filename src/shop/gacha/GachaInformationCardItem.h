#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Text;
}
class Common_Card;

// One featured card of a gacha's information: its picture, name, boost and
// boost period; the super boost only where the gacha type has one.
class GachaInformationCardItem : public engine::Component {
 public:
  engine::Ref<engine::Node> cardNode;
  engine::Ref<Common_Card> common_card;
  engine::Text* txtCardName = nullptr;
  engine::Text* txtInfo = nullptr;
  engine::Text* txtSpecial = nullptr;

  void SetData(int cardId, int gachaType);
  void Initialize();

  // A boost in hundredths of a percent as the shortest decimal: 1500 "15",
  // 1250 "12.5", 1234 "12.34", 5 "0.05". Worked in integers, never through
  // a float's text.
  static std::string Percent(int hundredths);
};

// Nodes "cardNode", "txtCardName", "txtSpecial", "txtInfo".
engine::Template<GachaInformationCardItem> GachaInformationCardItemTemplate();
