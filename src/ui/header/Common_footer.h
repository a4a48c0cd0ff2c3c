#pragma once

#include <vector>

#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

// The tab bar under the menu tabs: five tab buttons that switch the tab
// through the title screen, locked while a screen sets isClicked.
class Common_footer : public engine::Component {
 public:
  // Tab ids, in the bar's order.
  enum { HOME = 0, COLLECTION = 1, GACHA = 2, SHOP = 3, EXCHANGE = 4, TAB_COUNT = 5 };

  struct TabSprites {
    engine::SpritePtr home_normal;
    engine::SpritePtr other_normal;
    engine::SpritePtr active;
  };

  // Fields in the game's order.
  engine::Ref<engine::Node> goGradation;
  std::vector<engine::Ref<engine::Image>> imgs;  // one per tab
  std::vector<TabSprites> imgSprite;             // one per tab
  bool isClicked = false;

  // Tab `id` takes its active picture, the others their Home or other-tab
  // look; the gradation band shows away from Home. Then the footer is shown
  // (active) or hidden.
  void Show(bool active, int id, bool isHome);
  void UpdateClick(bool isClicked) { this->isClicked = isClicked; }

  // Buttons: nothing while isClicked, else button sound and the tab switch.
  void OnClickHome();
  void OnClickCollection();
  void OnClickGach();
  void OnClickShop();
  void OnClickExchange();
};

// Nodes "goGradation", "tab0".."tab4" (buttons, "Text" captions). A bottom
// bar 640 x 110.
engine::Template<Common_footer> Common_footerTemplate();
