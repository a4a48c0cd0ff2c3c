#pragma once

#include <memory>
#include <string>

#include "api/ClientBase.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

class Common_Card;
class SyougouUI;
namespace mallowfen::protocol {
class applyFriend;
}

namespace mallowfen::daifugo {

class Player;

// One player's row on the first result screen: class, name (plain text) in
// the colour of the account type, face, favourite card, title plate, the
// foul and miyako-ochi marks and the friend-request button.
class Result1_member : public engine::Component {
 public:
  // The friend states the result gives a row.
  static constexpr int FRIEND_CAN_APPLY = 11;
  static constexpr int FRIEND_ALREADY = 10;
  static constexpr int FRIEND_REQUESTED = 20;

  engine::Ref<engine::Text> text_name;
  engine::Color color_name_normal = engine::Color::white();
  engine::Color color_name_honnin = engine::Color::white();
  engine::Color color_name_geinin = engine::Color::white();
  engine::Ref<engine::Image> icon_class;
  engine::Ref<engine::Image> icon_hansoku;
  engine::Ref<engine::Image> icon_miyakoochi;
  engine::Ref<engine::Image> icon_face;
  engine::Ref<engine::Button> btn_friend_on;
  engine::Ref<engine::Image> btn_friend_off;
  engine::Ref<engine::Image> btn_friend_req;
  engine::Ref<engine::Image> panel;
  engine::Color color_panel_normal = engine::Color::white();
  engine::Color color_panel_myself = engine::Color::white();
  engine::Ref<Common_Card> instance_card;
  engine::Ref<SyougouUI> instance_syogo;
  const Player* player = nullptr;
  bool isDuringApplyFriend = false;

  // Without a player the row stays empty and offers nothing.
  void Init(engine::SpritePtr classSprite, const Player* p, bool isMyPlayer, int friendState,
            int iconFlag);
  // The row's friend button: one request at a time, and only from a row
  // that offers one.
  void OnButtonFriend();

 private:
  void OnApplyFriend(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::applyFriend> message);
  void ShowFriendButton(bool on);
  int friendState_ = 0;
  std::string userId_;
};

}  // namespace mallowfen::daifugo
