#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "services/audio/SoundClip.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace mallowfen::daifugo {

// The notice of one reward won after a match: its icon, the server's message
// (plain text) and an OK button. Made by the block that shows the reward;
// destroys itself on OK and then calls back.
class ResultItemGet : public engine::Component {
 public:
  using OnFinish = std::function<void()>;

  engine::Ref<engine::Image> icon_item;
  engine::Ref<engine::Text> text_body;
  SoundClip se_get;
  OnFinish onFinish;

  // `rewardType` is this notice's own item code (1 heart item, 2 coins,
  // 3 experience ticket, 4 coin ticket, 6 player icon, 8 title, 9 stamp,
  // 10 favourite-member points); 5, 7 and unknown codes show no icon.
  void Show(int rewardType, int rewardId, const std::string& msg, OnFinish onFinish);
  void ShowIntimacyLvUpReward(int rewardId, const std::string& rewardMessage, OnFinish onFinish);
  void OnOk();

  // A notice made from `tmpl` under the popup manager's object; none when
  // there is no manager or the notice cannot be made.
  static ResultItemGet* Open(const engine::Template<ResultItemGet>& tmpl);

 private:
  void DrawIcon(int rewardType, int rewardId);
  void Present(const std::string& msg);
  void Finish();
};

// "ResultItemGet": "icon_item", "text_body" and the OK button "btn_ok".
engine::Template<ResultItemGet> ResultItemGetTemplate();

}  // namespace mallowfen::daifugo
