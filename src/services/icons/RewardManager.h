#pragma once

#include <optional>
#include <string>

#include "services/icons/RewardCardTemplate.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

// The reward codes of the server's reward lists: shows a reward (a card
// widget, a player or stamp icon, or a built-in item picture) and names the
// reward types. Static; main thread only.
class RewardManager {
 public:
  RewardManager() = delete;

  static constexpr const char* folderIconItemPath = "iconItem";

  enum RewardType {
    reward_none = -1,
    reward_heartitem = 10,
    reward_heart = 11,
    reward_coin = 20,
    reward_emerald = 25,
    reward_card = 30,
    reward_icon = 40,
    reward_syougou = 50,
    reward_shutamp = 60,
    reward_cyalume = 65,
    reward_ticket_exp = 70,
    reward_ticket_coin = 71,
    reward_ticket_fugou = 72,
    reward_ticket_daifugou = 73,
    reward_ticket_gacha = 74,
    reward_diamond = 80,
    reward_ticket_lootery = 99,
    reward_shinmitudo = 100,
    reward_key_silver = 1000,
    reward_key_gold = 1001,
    reward_box_gold = 1002,
    reward_box_rainbow = 1003,
    reward_gp_item = 2000,
    reward_oshimen_point = 10000,
    reward_ticket_present = 10001,
  };

  // Nothing for a code that is no RewardType.
  static void SetReward(int reward, int rewardCnt, int rewardId, engine::Image* img,
                        const RewardCardTemplate& cardTemplate, engine::Node* parent);
  static void SetReward(RewardType reward, int rewardCnt, int rewardId, engine::Image* img,
                        const RewardCardTemplate& cardTemplate, engine::Node* parent);
  static RewardType GetRewardType(int reward);
  static std::string GetRewardName(int reward);
  // The built-in picture of "iconItem" that shows the type, none for the
  // card, icon and stamp rewards and for types without a picture.
  static std::optional<std::string> GetItemPictureName(RewardType reward, int rewardCnt,
                                                       int rewardId);
  // A built-in picture into the image widget, which is shown once it has one.
  static void LoadLocalImage(const std::string& folderPath, const std::string& fileName,
                             engine::Image* image);
};
