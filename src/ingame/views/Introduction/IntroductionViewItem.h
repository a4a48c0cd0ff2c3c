#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/audio/SoundClip.h"

namespace engine {
class Animator;
class Image;
class Node;
class Text;
}  // namespace engine

class Common_Card;
class ImageNumber;
class ImageNumber_fx;
class SyougouUI;

namespace mallowfen::daifugo {

class Player;

// One seat's card in the introduction: face, name (plain text), favourite
// card, title plate, class, and the count-up of the deck strength, silver
// below 1000, gold from it, with a crown from 1525.
class IntroductionViewItem : public engine::Component {
 public:
  static constexpr float SP_GOLD_VAL = 1000.0f;
  static constexpr float SP_CROWN_VAL = 1525.0f;

  engine::Ref<engine::Node> node_icon;
  engine::Ref<engine::Image> icon_face;
  engine::Ref<engine::Text> text_name;
  engine::Color color_name_normal = engine::Color::white();
  engine::Color color_name_honnin = engine::Color::white();
  engine::Color color_name_geinin = engine::Color::white();
  engine::Ref<Common_Card> instanceCard;
  engine::Ref<SyougouUI> instanceSyougou;
  std::vector<engine::Ref<ImageNumber>> number_ichioshi_silver;
  std::vector<engine::Ref<ImageNumber>> number_ichioshi_gold;
  engine::Ref<ImageNumber_fx> number_ichioshi_flash;
  engine::Ref<engine::Node> icon_crown;
  engine::Ref<engine::Image> icon_class;
  SoundClip se_issuiryoku;
  SoundClip se_crown;
  float tgtIssuiRyoku = 0;
  float curIssuiRyoku = 0;
  bool isBusy = false;
  // The absolute seat shown; -1 for none. Its Player is looked up in the
  // match on each use: a rejoin replaces every Player while the scene is up.
  int playerIndex = -1;
  Player* player() const;
  int loadingCnt = 0;

  void Init(Player* p, engine::SpritePtr classSprite);
  void Show();
  void ShowIssuiRyoku(float initVal);
  void AddSp(float add);
  void Out();
  void Hide();
};

}  // namespace mallowfen::daifugo
