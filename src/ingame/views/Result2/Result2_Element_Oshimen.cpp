/*
 * Hands the match's events to a fixed set of lines, runs those lines side by side and ends its own
 * routine once no active line is busy. Init pairs lines and events by index, and Show starts the
 * lines before the routine that polls them. Apart from this, Update keeps copying the size of the
 * contents to the container and the layout element.
 */
#include "ingame/views/Result2/Result2_Element_Oshimen.h"

#include "engine/canvas/LayoutElement.h"
#include "engine/scene/Node.h"
#include "ingame/views/Result2/Result2_Element_OshimenItem.h"
#include "match/GameResult.h"

namespace mallowfen::daifugo {

void Result2_Element_Oshimen::Init(const GameResult& result) {
  // References that are already set are kept; only empty ones fall back to this block's own node.
  if (!layoutElement) layoutElement = node().GetComponent<engine::LayoutElement>();
  if (!rectContainer) rectContainer = &node();
  const auto& events = result.oshimenEventList;
  for (std::size_t i = 0; i < mid_list.size(); ++i) {
    Result2_Element_OshimenItem* item = mid_list[i].get();
    if (!item) continue;
    if (i < events.size()) {
      item->Init(&events[i], result.goldenTimeBonusFactor);
    } else {
      // With two events and three lines, the third gets null and is switched off. Its Show then
      // returns early for lack of an event, so it stays off.
      item->Init(nullptr, result.goldenTimeBonusFactor);
      item->node().SetActive(false);
    }
  }
  Hide();
}

engine::Routine Result2_Element_Oshimen::Show() {
  node().SetActive(true);
  // A line with an event raises its busy flag inside this call, so the flags are up before Present
  // polls them.
  for (const auto& ref : mid_list)
    if (Result2_Element_OshimenItem* item = ref.get()) item->Show();
  return StartRoutine(Present());
}

engine::Routine Result2_Element_Oshimen::Present() {
  co_await engine::Wait{0.6f};
  if (mid_list.empty()) co_return;
  co_await engine::WaitUntil{[this] {
    for (const auto& ref : mid_list) {
      const Result2_Element_OshimenItem* item = ref.get();
      // An inactive line is passed over even if its busy flag is set, so it cannot hold up the
      // block.
      if (item && item->node().activeInHierarchy() && item->isBusy()) return false;
    }
    return true;
  }};
}

void Result2_Element_Oshimen::Update() {
  const engine::Node* contents = rectContents.get();
  if (!contents) return;
  const engine::Vector2 size = contents->rect().sizeDelta;
  if (engine::Node* own = rectContainer.get()) own->rect().sizeDelta = size;
  if (engine::LayoutElement* le = layoutElement.get()) {
    le->preferredWidthValue = size.x;
    le->preferredHeightValue = size.y;
  }
}

}  // namespace mallowfen::daifugo
