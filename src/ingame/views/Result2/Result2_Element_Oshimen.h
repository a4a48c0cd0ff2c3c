#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ingame/views/Result2/Result2_Element.h"

namespace engine {
class LayoutElement;
class Node;
}  // namespace engine

namespace mallowfen::daifugo {

class GameResult;
class Result2_Element_OshimenItem;

// The favourite-member event block: one line per event, as many as the
// template has lines (further events are not shown). The block takes the
// size of its line column every frame, so the scroll list makes room.
class Result2_Element_Oshimen : public Result2_Element {
 public:
  std::vector<engine::Ref<Result2_Element_OshimenItem>> mid_list;
  engine::Ref<engine::Node> rectContents;
  engine::Ref<engine::LayoutElement> layoutElement;
  engine::Ref<engine::Node> rectContainer;

  void Init(const GameResult& result);
  engine::Routine Show() override;

 protected:
  void Update() override;

 private:
  engine::Routine Present();
};

// "Result2_Element_Oshimen": the line column "contents" with the lines
// "item0".."item2".
engine::Template<Result2_Element_Oshimen> Result2_Element_OshimenTemplate();

}  // namespace mallowfen::daifugo
