#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/card/Common_Card.h"

namespace engine {
class Animator;
class Image;
class Node;
class Text;
}  // namespace engine

// One day of a login-bonus sheet: the reward, its text, the received stamp
// (played once, the first frame after the day is filled) and today's effect.
class LoginBonusItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_item;
  engine::Ref<engine::Node> icon_get;
  engine::Ref<engine::Text> text_desc;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Node> img_eff;
  engine::Ref<engine::Node> particle;
  bool today = false;
  bool isSetState = false;

  void SetData(int type, int cnt, int id, const std::string& desc, bool get, bool today);

 protected:
  void Update() override;
  // The card node and template a card reward is drawn with; the daily and
  // subscription days have none and draw nothing for a card.
  virtual engine::Node* CardNode() { return nullptr; }
  virtual const engine::Template<Common_Card>* CardTemplate() { return nullptr; }
};

// Node names of every day: "icon_item", "icon_get" (its animator), "text_desc",
// "img_eff", "particle"; the card days also "goCard".
template <class T>
engine::Template<T> LoginBonusItemTemplate(const char* name, bool withCard);

class SubscriptionLoginBonusItem : public LoginBonusItem {};

// A come-back day: a card reward is drawn as a card picture under `goCard`.
class ComeBackLoginBonusItem : public LoginBonusItem {
 public:
  engine::Ref<engine::Node> goCard;
  engine::Template<Common_Card> prefabCard;

 protected:
  engine::Node* CardNode() override { return goCard.get(); }
  const engine::Template<Common_Card>* CardTemplate() override { return &prefabCard; }
};
