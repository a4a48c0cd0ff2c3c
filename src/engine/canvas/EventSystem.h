#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

union SDL_Event;

namespace engine {

class App;
class Node;
class Component;
class Graphic;

// A pointer's state as the handlers see it. Positions are screen pixels,
// origin at the bottom left. The mouse is pointer -1, touches are 0, 1, ...
struct PointerEventData {
  int pointerId = -1;
  Vector2 position;
  Vector2 delta;  // movement since the last event of this pointer
  Vector2 pressPosition;
  bool dragging = false;
  bool eligibleForClick = false;
  Ref<Node> pointerPress;     // the node that took the press
  Ref<Node> pointerDrag;      // the node that takes the drag
  Ref<Node> rawPointerPress;  // the node hit by the press
  Vector2 scrollDelta;        // wheel steps (scroll events)
  // Set by a handler to stop the event from going further (unused by the
  // routing of presses, which goes to one node only).
  bool used = false;
};

// Handlers: a component implements those it handles. A press goes to the
// nearest node, from the hit graphic's node upward, with a press (or, without
// one, a click) handler; a drag to the nearest with a drag handler.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
// The selected object (the text field being edited). A press selects the
// nearest select handler above the hit node, or nothing.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
  // Text typed (UTF-8) and the IME's composition while the object is selected.
  virtual void OnTextInput(const std::string& /*utf8*/) {}
  virtual void OnTextEditing(const std::string& /*composition*/, int /*cursor*/) {}
  // A key went down: SDL key code.
  virtual void OnKeyDown(int /*sdlKey*/, bool /*ctrl*/) {}
};

// Routes pointer input to the UI: hit-tests topmost first, press, release,
// click, drag begin, drag and drag end. Off, it routes nothing.
class EventSystem {
 public:
  static bool enabled();
  static void SetEnabled(bool enabled);
  // Movement (reference units of the canvas under the pointer) before a
  // press turns into a drag.
  static float dragThreshold();
  static void SetDragThreshold(float units);
  // Whether a pointer is over an input target.
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The selected object (a text field), or nullptr.
  static Component* currentSelected();
  static void SetSelected(Component* selectHandler);
  // The input targets under a screen point, topmost first.
  static std::vector<Graphic*> RaycastAll(Vector2 screen);
  // The handler of kind T on `node` or its nearest ancestor that has one.
  template <class T>
  static T* GetEventHandler(Node* node);
};

// Polling of the primary pointer (mouse button 0 or the first touch) and of
// the back key, per frame.
class Input {
 public:
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static bool GetMouseButton(int button = 0);
  static Vector2 mousePosition();
  // The back key (Android back, Escape on the desktop) went down this frame.
  static bool backKeyDown();
  static int touchCount();
  // With multi-touch off (the game's setting) only the first finger counts.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
};

namespace detail {
void EventSystemAttach(App& app);
void EventSystemDetach();
void HandleInputEvent(const SDL_Event& e);
Component* FindHandler(Node* node, bool (*accepts)(Component*));
}  // namespace detail

template <class T>
T* EventSystem::GetEventHandler(Node* node) {
  Component* c =
      detail::FindHandler(node, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
  return c ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace engine
