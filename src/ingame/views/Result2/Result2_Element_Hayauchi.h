#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ingame/views/Result2/Result2_Element.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class ImageNumber;

namespace mallowfen::daifugo {

// The fast-play event block: how many fast plays of the most the match
// allowed, the coins each was worth and the coins won.
class Result2_Element_Hayauchi : public Result2_Element {
 public:
  engine::Ref<engine::Text> text_event_title;
  engine::Ref<engine::Text> text_coin_get;
  engine::Ref<engine::Text> text_coin_rate;
  engine::Ref<engine::Node> obj_no_get;
  engine::Ref<engine::Node> obj_get;
  engine::Ref<ImageNumber> number_get0;
  engine::Ref<ImageNumber> number_get1;
  int getCoins = 0;

  void Init(const std::string& title, int cnt, int max, int rate, int getCoins);
  engine::Routine Show() override;

 private:
  engine::Routine Present();
};

// "Result2_Element_Hayauchi": "text_event_title", "text_coin_get",
// "text_coin_rate", "obj_no_get", "obj_get" (with "number_get0" and
// "number_get1").
engine::Template<Result2_Element_Hayauchi> Result2_Element_HayauchiTemplate();

}  // namespace mallowfen::daifugo
