#pragma once

#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class MstIdolMessageWordType;
namespace engine {
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

// A word-type tab of the composer: its title in the on or off colour; on,
// it reports its index.
class MessageToggle : public engine::Component {
 public:
  using OnChangeToggle = std::function<void(int num)>;

  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Toggle> toggle;
  engine::Color colorOn;
  engine::Color colorOff;
  int num = 0;
  std::shared_ptr<MstIdolMessageWordType> wordType;
  OnChangeToggle onChangeToggle;

  void SetToggle(int num, std::shared_ptr<MstIdolMessageWordType> wordType, bool isOn,
                 engine::ToggleGroup* group, OnChangeToggle onChange);
  void OnChange(bool isOn);
};

// A tab 116 x 56: "txtTitle" over the toggle's plate.
engine::Template<MessageToggle> MessageToggleTemplate();
