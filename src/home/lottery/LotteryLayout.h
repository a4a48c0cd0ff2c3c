#pragma once

#include <functional>

namespace engine {
class Node;
class Text;
}  // namespace engine

// The frame both lottery popups share: panel, heading, the period and count
// texts, the scrolled grid of tickets and the info and close buttons.
namespace lotteryui {

struct Frame {
  engine::Text* txtDetails = nullptr;
  engine::Text* txtLotteryCount = nullptr;
  engine::Node* goParent = nullptr;  // "scroll/content", two tickets a row
};

Frame BuildFrame(engine::Node& root, const char* heading, std::function<void()> onInfo,
                 std::function<void()> onClose);

}  // namespace lotteryui
