/*
 * Keeps a chosen index into the options, mirrors it in the caption, and builds the popup list anew
 * each time it is shown. Show adds two nodes under the root canvas, a blocker and the list; Hide
 * destroys both. A click on a row hides the list and then goes through SetValue, so the caption
 * and onValueChanged follow one path whether the choice comes from the user or from code.
 */
#include "engine/canvas/Dropdown.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"

namespace engine {

void Dropdown::SetValue(int v) {
  Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
  Set(v, false);
}

void Dropdown::Set(int v, bool notify) {
  int n = static_cast<int>(options.size());
  // With no options the index is 0, because clamp needs a range that is not reversed. With three
  // options, 9 becomes 2.
  v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
  if (v == value_) {
    // The index is unchanged but its option's text or image may not be, so the caption is
    // refreshed without raising the event.
    RefreshShownValue();
    return;
  }
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts)
    options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // `options` is public and can shrink without value_ following; an index out of range shows an
  // empty caption and no sprite.
  const OptionData* o =
      value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
  if (Text* t = captionText.get()) t->text = o ? o->text : std::string{};
  if (Image* img = captionImage.get()) {
    img->SetSprite(o ? o->image : nullptr);
  }
}

void Dropdown::Start() {
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The popup hangs under the root canvas, not under this node, so it would stay on screen if it
  // were not removed here.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (isShown()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  if (isShown() || options.empty()) return;
  Canvas* canvas = FindRootCanvas(node());
  if (!canvas) return;
  Node& root = canvas->node();
  // A full-screen catcher under the list closes it.
  Node& blocker = root.AddChild("Blocker");
  blocker.rect().anchorMin = {0, 0};
  blocker.rect().anchorMax = {1, 1};
  blocker.rect().sizeDelta = {0, 0};
  blocker.AddComponent<Image>().SetColor(Color::clear());
  // The listeners keep a Ref instead of a raw pointer, so they can tell when the dropdown no
  // longer exists.
  Ref<Dropdown> self(this);
  blocker.AddComponent<Button>().onClick.AddListener([self] {
    if (self) self->Hide();
  });
  blocker_ = &blocker;

  // The list below the dropdown, in the canvas's frame.
  Rect mine = GetScreenRect(node());
  // Screen rectangles are in pixels and the list is laid out in canvas units, hence the divisions:
  // at scale 2, pixel 100 is unit 50.
  float scale = canvas->scaleFactor();
  Vector2 canvasSize = canvas->size();
  int visible = std::min<int>(static_cast<int>(options.size()), std::max(1, maxVisibleItems));
  float height = visible * itemHeight;
  float width = mine.width / scale;
  float left = mine.x / scale;
  float top = mine.y / scale;  // the dropdown's bottom edge, from the bottom
  // When the list would run off the bottom it opens above the dropdown, held to the canvas top.
  // Six rows of 56 need 336: with the dropdown's bottom edge at 200 and its top at 260, the list's
  // top goes to 596.
  if (top - height < 0) top = std::min(canvasSize.y, mine.yMax() / scale + height);

  Node& list = root.AddChild("Dropdown List");
  list.rect().anchorMin = list.rect().anchorMax = {0, 0};
  list.rect().pivot = {0, 1};
  list.rect().anchoredPosition = {left, top};
  list.rect().sizeDelta = {width, height};
  list.AddComponent<Image>().SetColor(listColor);
  list.AddComponent<Mask>();
  auto& scroll = list.AddComponent<ScrollView>();
  scroll.horizontal = false;
  scroll.movementType = ScrollView::MovementType::Clamped;
  Node& content = list.AddChild("Content");
  content.rect().anchorMin = {0, 1};
  content.rect().anchorMax = {1, 1};
  content.rect().pivot = {0.5f, 1};
  // The content has the height of all rows, while the list shows only `visible` of them: ten rows
  // of 56 make 560 to scroll within 336.
  content.rect().sizeDelta = {0, itemHeight * options.size()};
  scroll.content = &content;
  for (std::size_t i = 0; i < options.size(); ++i) {
    Node& item = content.AddChild("Item " + std::to_string(i));
    item.rect().anchorMin = {0, 1};
    item.rect().anchorMax = {1, 1};
    item.rect().pivot = {0.5f, 1};
    item.rect().anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
    item.rect().sizeDelta = {0, itemHeight};
    auto& bg = item.AddComponent<Image>();
    bg.SetColor(static_cast<int>(i) == value_ ? selectedItemColor : Color::clear());
    int index = static_cast<int>(i);
    item.AddComponent<Button>().onClick.AddListener([self, index] {
      if (!self) return;
      // Hidden first, so isShown() is already false when onValueChanged listeners run.
      self->Hide();
      self->SetValue(index);
    });
    Node& label = item.AddChild("Item Label");
    label.rect().anchorMin = {0, 0};
    label.rect().anchorMax = {1, 1};
    label.rect().sizeDelta = {-24, 0};
    auto& t = label.AddComponent<Text>();
    t.text = options[i].text;
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleLeft;
    t.SetColor(itemTextColor);
    t.raycastTarget = false;
  }
  list_ = &list;
}

void Dropdown::Hide() {
  if (Node* n = list_.get()) n->Destroy();
  if (Node* n = blocker_.get()) n->Destroy();
  list_.reset();
  blocker_.reset();
}

}  // namespace engine
