#pragma once

#include <array>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Animator;
class Image;
class Node;
class Text;
}  // namespace engine

class Common_Card;
class SyougouUI;

namespace mallowfen::daifugo {

class FxCyalume;
class Player;
class Shutamp;

// One seat's panel: face, name, favourite card, title plate, class badge,
// cards left, the short marks of what the seat just did, the stamp bubble
// and up to five glowsticks. Parts the template leaves unset are skipped; a
// sprite or colour array holds five entries (class 1..5) wherever its image
// or text is set.
class MemberInfoViewItem : public engine::Component {
 public:
  // The glowstick fan: row = sticks shown - 1, column = stick position.
  static constexpr int fx_cyalume_angle_table[5][5] = {
      {-36, 0, 0, 0, 0},      {-27, -45, 0, 0, 0},     {-18, -36, -54, 0, 0},
      {-9, -27, -45, -63, 0}, {0, -18, -36, -54, -72},
  };

  engine::Ref<engine::Text> text_name;
  engine::Color color_name_normal = engine::Color::white();
  engine::Color color_name_honnin = engine::Color::white();
  engine::Color color_name_geinin = engine::Color::white();
  engine::Ref<engine::Node> node_icon;
  engine::Ref<engine::Image> icon_face;
  engine::Ref<engine::Node> node_shutamp;
  engine::Ref<Shutamp> instance_shutamp;
  engine::Ref<engine::Node> node_card;
  engine::Ref<engine::Node> node_card_l;
  engine::Ref<Common_Card> instance_card;
  bool enableCardZoom = false;
  engine::Ref<engine::Node> node_syogo;
  engine::Ref<SyougouUI> instance_syogo;
  engine::Ref<engine::Image> icon_fake;
  engine::Ref<engine::Image> icon_class;
  std::vector<engine::SpritePtr> sprite_class;  // class - 1
  std::vector<engine::SpritePtr> sprite_fake;
  engine::Ref<engine::Text> text_remaining;
  engine::Ref<engine::Image> icon_remaining;
  std::vector<engine::SpritePtr> sprite_remaining;
  std::vector<engine::Color> color_remaining;
  engine::Ref<engine::Node> instance_fx_hansoku;
  engine::Ref<engine::Node> instance_fx_miyako;
  engine::Ref<engine::Node> instance_fx_pass;
  engine::Ref<engine::Animator> animator_fx_pass;
  engine::Ref<engine::Node> instance_fx_8giri;
  engine::Ref<engine::Node> instance_fx_kaidan;
  engine::Ref<engine::Node> instance_fx_shibari;
  engine::Ref<engine::Node> instance_fx_gekishiba;
  engine::Ref<engine::Node> instance_fx_supe3;
  std::array<engine::Ref<engine::Node>, 4> instance_fx_agari;  // 1st .. 4th
  engine::Ref<engine::Node> node_cyalume;
  std::array<engine::Ref<FxCyalume>, 5> fx_cyalumes;
  engine::Ref<engine::Node> node_fx_junni;
  engine::Ref<engine::Node> instance_fx_junni;
  bool enableSimpleMode = false;
  engine::Ref<engine::Node> bg_normal;
  engine::Ref<engine::Node> bg_simple;
  // The absolute seat shown; -1 for an empty panel. The seat's Player is
  // looked up in the match on each use: a rejoin replaces every Player while
  // the panels are still up, until the rebuilt scene sets them anew.
  int playerIndex = -1;
  Player* player() const;
  float shutampTimer = 0;
  bool isLargeCardMode = false;

  void Init(Player* p);
  void UpdateRemainingDeck();
  void UpdateClassIcon();
  void ShowPass();
  void HidePass(bool immidiate);
  void ShowJunni(const engine::Template<engine::Node>& badge);
  void ShowHansoku() { Restart(instance_fx_hansoku); }
  void ShowMiyakochi() { Restart(instance_fx_miyako); }
  void Show8Giri() { Restart(instance_fx_8giri); }
  void ShowKaidan() { Restart(instance_fx_kaidan); }
  void ShowShibari() { Restart(instance_fx_shibari); }
  void ShowGekishiba() { Restart(instance_fx_gekishiba); }
  void ShowSupe3();
  void ShowAgari(int ranking);
  void ShowShutamp(engine::SpritePtr sprite);
  void HideShutamp();
  void ShakeCyalume(const std::vector<int>& cyalumeIdList);
  void ClearFx();
  void OnClickCardSize();
  void UpdateCardSize();

 protected:
  void Update() override;

 private:
  static void Restart(engine::Ref<engine::Node>& fx);
};

}  // namespace mallowfen::daifugo
