/*
 * Runs the notice for one reward from creation to callback. Open builds it under the popup
 * manager's node; a show method then stores the callback, draws the icon, sets the message, plays
 * the sound and activates the node. Both the OK tap and an exception while showing end in Finish,
 * which destroys the notice and calls back, so a caller waiting for the callback can go on either
 * way.
 */
#include "ingame/views/Result2/ResultItemGet.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "services/audio/AudioManager.h"
#include "services/icons/IconManager.h"
#include "services/icons/RewardManager.h"
#include "ui/MenuPopup.h"

namespace mallowfen::daifugo {

namespace {

// The reward type an item code of this notice stands for; reward_none for
// the codes without an icon.
RewardManager::RewardType RewardOfCode(int code) {
  switch (code) {
    case 1:
      return RewardManager::reward_heartitem;
    case 2:
      return RewardManager::reward_coin;
    case 3:
      return RewardManager::reward_ticket_exp;
    case 4:
      return RewardManager::reward_ticket_coin;
    case 6:
      return RewardManager::reward_icon;
    case 8:
      return RewardManager::reward_syougou;
    case 9:
      return RewardManager::reward_shutamp;
    // Code 10 does not reach this switch, because DrawIcon handles it first and returns.
    default:
      return RewardManager::reward_none;
  }
}

}  // namespace

void ResultItemGet::Show(int rewardType, int rewardId, const std::string& msg, OnFinish finish) {
  // Stored before anything that may throw, so that Finish in the catch block has a callback to
  // run.
  onFinish = std::move(finish);
  try {
    DrawIcon(rewardType, rewardId);
    Present(msg);
  } catch (...) {
    Debug::LogCurrentException("daifugo: a reward notice cannot be shown and is skipped");
    Finish();
  }
}

// Takes the same course as Show, but with the reward type fixed to reward_shinmitudo, so no item
// code is translated. Without an icon image the message is still presented.
void ResultItemGet::ShowIntimacyLvUpReward(int rewardId, const std::string& rewardMessage,
                                           OnFinish finish) {
  onFinish = std::move(finish);
  try {
    engine::Image* icon = icon_item.get();
    if (icon) {
      icon->node().SetActive(false);
      RewardManager::SetReward(RewardManager::reward_shinmitudo, 1, rewardId, icon, {}, nullptr);
    }
    Present(rewardMessage);
  } catch (...) {
    Debug::LogCurrentException("daifugo: a closeness reward notice cannot be shown and is skipped");
    Finish();
  }
}

void ResultItemGet::DrawIcon(int rewardType, int rewardId) {
  engine::Image* icon = icon_item.get();
  if (!icon) return;
  // Shown again once a picture has been drawn into it.
  icon->node().SetActive(false);
  // Code 10 has no counterpart in RewardOfCode, so its sprite comes straight from IconManager. If
  // no sprite is returned, the icon stays hidden.
  if (rewardType == 10) {
    if (engine::SpritePtr sp = IconManager::GetItemIcon(IconManager::oshimen_pt, 0, 0, false)) {
      icon->SetSprite(std::move(sp));
      icon->node().SetActive(true);
    }
    return;
  }
  const RewardManager::RewardType reward = RewardOfCode(rewardType);
  if (reward == RewardManager::reward_none) return;
  // A title shows the one title picture, whatever its id.
  const int id = reward == RewardManager::reward_syougou ? 1 : rewardId;
  RewardManager::SetReward(reward, 1, id, icon, {}, nullptr);
}

void ResultItemGet::Present(const std::string& msg) {
  if (engine::Text* t = text_body.get()) t->text = msg;
  se_get.Play();
  // Activated last, when the icon request has been made and the message is in place.
  node().SetActive(true);
}

// The caller only borrows the returned pointer: the notice destroys its own node in Finish. A
// failure while building is logged and becomes null, so the caller can pass over that one reward.
ResultItemGet* ResultItemGet::Open(const engine::Template<ResultItemGet>& tmpl) {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager || !tmpl.build) return nullptr;
  try {
    return &engine::Instantiate(tmpl, manager->node());
  } catch (...) {
    Debug::LogCurrentException("daifugo: the reward notice " + tmpl.name + " cannot be made");
    return nullptr;
  }
}

void ResultItemGet::OnOk() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  Finish();
}

void ResultItemGet::Finish() {
  node().Destroy();
  // Once only, also when OK is tapped twice before the notice has gone.
  OnFinish finish = std::move(onFinish);
  // A moved-from std::function is not guaranteed to be empty, so it is cleared by hand; a second
  // call then finds nothing to run.
  onFinish = nullptr;
  if (finish) finish();
}

}  // namespace mallowfen::daifugo
