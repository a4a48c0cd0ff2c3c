#pragma once

#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"

namespace engine {

// A button that shows the chosen option and, when clicked, a list of the
// options over everything else on its canvas; choosing one sets value and
// raises onValueChanged. A press outside the list closes it. Option texts use
// the rich-text subset.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    SpritePtr image;
  };

  Ref<Text> captionText;
  Ref<Image> captionImage;
  std::vector<OptionData> options;
  Event<int> onValueChanged;
  // The list's look, in canvas units.
  float itemHeight = 56;
  float fontSize = 26;
  Color listColor{1, 1, 1, 1};
  Color itemTextColor{0.15f, 0.15f, 0.2f, 1};
  Color selectedItemColor{0.85f, 0.9f, 1, 1};
  int maxVisibleItems = 6;

  int value() const { return value_; }
  // Clamped to the options; raises onValueChanged when it changed.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();
  void Show();
  void Hide();
  bool isShown() const { return static_cast<bool>(list_); }

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  Ref<Node> list_;
  Ref<Node> blocker_;
};

}  // namespace engine
