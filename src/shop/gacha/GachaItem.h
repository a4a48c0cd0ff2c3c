#pragma once

#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "shop/gacha/GachaSelect.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// One row of the gacha tab: banner, period text, the price buttons (single
// draw by coins or by ticket, ten-card draw with its SEC badge) and, for a
// chosen-member gacha, the member and the draws left.
class GachaItem : public engine::Component {
 public:
  using OnGacha = std::function<void(int groupId, int id, int memberId)>;

  struct Single_Coin {
    engine::Button* btn = nullptr;
    engine::Ref<engine::Node> parent;
    engine::Text* txtCost = nullptr;
  };
  struct Single_Ticket {
    engine::Button* btn = nullptr;
    engine::Ref<engine::Node> parent;
    engine::Text* txtCost = nullptr;
    engine::Text* txtStock = nullptr;
  };
  struct Multi {
    engine::Button* btn = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Ref<engine::Node> sec;
  };
  struct Ichioshi {
    engine::Ref<engine::Node> parent;
    engine::Text* name = nullptr;
    engine::Text* count = nullptr;
  };

  engine::Image* imgBanner = nullptr;  // hidden until its picture arrives
  engine::Text* txtDistDt = nullptr;
  Single_Coin single_Coin;
  Single_Ticket single_Ticket;
  Multi multi;
  Ichioshi ichioshi;
  engine::Color defaultDispColor;
  engine::Color otherDispColor;
  std::shared_ptr<GachaSelect::GachaSummary> gachaSummary;
  OnGacha onGacha;

  void SetData(std::shared_ptr<GachaSelect::GachaSummary> summary, OnGacha onGacha);
  // A null sprite does nothing; else the banner shows it.
  void SetImage(engine::SpritePtr sprite);
  // 0: the single draw; any other value: the ten-card draw.
  void OnGcha(int type);
  void OnOpenWeb();

  // The period text with the part from the first "あと" in `color` (its
  // eight upper-case hexadecimal digits RRGGBBAA).
  static std::string ColourRemaining(const std::string& dispDt, engine::Color color);
};

engine::Template<GachaItem> GachaItemTemplate();
