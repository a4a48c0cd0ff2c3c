#pragma once

#include <functional>
#include <memory>

#include "data/model/userLoginBonus.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/card/Common_Card.h"

namespace engine {
class Node;
class RawImage;
class Texture;
}  // namespace engine

// The birthday panel: the downloaded banner and the birthday member's card.
class BirthdayBonusItem : public engine::Component {
 public:
  using OnLoadDelegate = std::function<void()>;

  engine::Ref<engine::RawImage> imgBanner;
  engine::Ref<engine::Node> goCard;
  engine::Template<Common_Card> prefabCard;
  engine::Ref<Common_Card> card;
  std::shared_ptr<userBirthdayLoginBonus> bonus;

  // The card from the master; nothing more when it is not there. `onLoad`
  // once its picture has loaded.
  void SetData(std::shared_ptr<userBirthdayLoginBonus> record, OnLoadDelegate onLoad);
  void SetTextuer(std::shared_ptr<engine::Texture> texture);
};

// Nodes "imgBanner", "goCard".
void BuildBirthdayBonusItem(engine::Node& parent, BirthdayBonusItem*& out);
