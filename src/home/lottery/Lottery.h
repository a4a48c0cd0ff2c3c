#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/lottery/LotteryAnimation.h"
#include "home/lottery/LotteryItem.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class lotteryInfo;

// The lottery's ticket popup: the period, the days until the announcement,
// the tickets held of the limit and their numbers.
class Lottery : public AbstractPopup {
 public:
  engine::Ref<engine::Node> goParent;
  engine::Ref<engine::Text> txtDetails;
  engine::Ref<engine::Text> txtLotteryCount;
  engine::Template<LotteryItem> prefabLotteryItem;
  std::shared_ptr<::lotteryInfo> lotteryInfo;
  // Plays a member voice: the audio service's, replaced by tests.
  std::function<void(int voiceId)> playVoice;

  void ShowLottery(std::shared_ptr<::lotteryInfo> info);
  void OnLotteryInfo();
  void OnClose();
};

// The result popup after the draw: the numbers held with the winning ones
// marked, the effect and the win or miss voice.
class LotteryResult : public AbstractPopup {
 public:
  static constexpr int kVoiceNoTicket = 81;

  int voiceIds[2] = {75, 76};  // a win, no win
  engine::Ref<engine::Node> goParent;
  engine::Ref<engine::Text> txtDetails;
  engine::Ref<engine::Text> txtLotteryCount;
  engine::Template<LotteryItem> prefabLotteryItem;
  engine::Ref<engine::Node> goFx;  // the effect's root; shown while it plays
  engine::Ref<LotteryAnimation> lotteryAnimation;
  std::shared_ptr<::lotteryInfo> lotteryInfo;
  // Plays a member voice: the audio service's, replaced by tests.
  std::function<void(int voiceId)> playVoice;

  void ShowResult(std::shared_ptr<::lotteryInfo> info);
  void OnLotteryInfo();
  void OnClose();
};

// The held count "あなたの持っている番号　{0}/{1}".
std::string LotteryCountText(const lotteryInfo& info);

// Nodes "txtTitle", "txtDetails", "txtLotteryCount", "scroll/content"
// (tickets "item{i}"), "btnInfo", "btnClose".
engine::Template<Lottery> LotteryTemplate();
// The same, and over it the effect "goFx" (tapped to dismiss, "btnFx").
engine::Template<LotteryResult> LotteryResultTemplate();
