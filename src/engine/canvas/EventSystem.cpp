/*
 * Turns SDL mouse, touch, wheel and key events into calls on UI components, and records the state
 * that Input polls. HandleInputEvent converts positions to screen pixels with y upwards, then
 * passes them to Press, Move, Release or Scroll. Press picks the target nodes by raycast and
 * stores them under the pointer's id; Move and Release work from that record, so a drag keeps its
 * target when the pointer leaves it. Keys and text go to the selected component. All of this
 * shares the one State behind S(), which attaching and detaching replace.
 */
#include "engine/canvas/EventSystem.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/app/App.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/canvas/UiSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

struct Pointer {
  PointerEventData data;
  bool down = false;
};

struct State {
  int listenerId = 0;
  bool enabled = true;
  float dragThreshold = 10;
  // The mouse uses id -1 and fingers use their index from `fingers`, counted from 0.
  std::map<int, Pointer> pointers;
  std::map<SDL_FingerID, int> fingers;
  Ref<Component> selected;
  // polling
  bool primaryDown = false;
  // Holds the number of the frame in which the change happened, so the Input queries answer true
  // for the whole of that frame without any reset; -1 stands for no change yet.
  int primaryDownFrame = -1;
  int primaryUpFrame = -1;
  Vector2 primaryPosition;
  int backFrame = -1;
};

State& S() {
  static State s;
  return s;
}

template <class T>
T* Handler(Node* n) {
  return EventSystem::GetEventHandler<T>(n);
}

Node* NodeOf(Component* c) {
  return c ? &c->node() : nullptr;
}

Node* HitNode(Vector2 pos) {
  auto hits = detail::RaycastAll(pos);
  return hits.empty() ? nullptr : &hits.front()->node();
}

// The threshold is kept in canvas units: 10 units on a canvas at scale 2 are 20 pixels. A node
// without a canvas counts units as pixels.
float ThresholdPixels(Node* n) {
  float scale = 1;
  if (n) {
    if (Canvas* c = FindRootCanvas(*n)) scale = c->scaleFactor();
  }
  return S().dragThreshold * scale;
}

void Select(Node* hit) {
  State& s = S();
  Component* next = nullptr;
  if (hit) next = dynamic_cast<Component*>(Handler<ISelectHandler>(hit));
  Component* current = s.selected.get();
  if (next == current) return;
  // Stored before the callbacks, so a handler that asks for the current selection already sees the
  // new one.
  s.selected = next;
  if (auto* h = dynamic_cast<ISelectHandler*>(current)) h->OnDeselect();
  if (auto* h = dynamic_cast<ISelectHandler*>(next)) h->OnSelect();
}

void Press(int id, Vector2 pos) {
  State& s = S();
  Pointer& p = s.pointers[id];
  // Wipes whatever an earlier press with this id left behind, such as one whose release never
  // arrived.
  p = {};
  p.down = true;
  PointerEventData& e = p.data;
  e.pointerId = id;
  e.position = e.pressPosition = pos;
  e.eligibleForClick = true;
  Node* hit = HitNode(pos);
  e.rawPointerPress = hit;
  // Runs before the test for a hit, so a press on empty space clears the selection.
  Select(hit);
  if (!hit) return;
  Node* press = NodeOf(dynamic_cast<Component*>(Handler<IPointerDownHandler>(hit)));
  // A node that handles only clicks must be recorded too, since Release sends a click only to the
  // recorded node.
  if (!press) press = NodeOf(dynamic_cast<Component*>(Handler<IPointerClickHandler>(hit)));
  e.pointerPress = press;
  e.pointerDrag = NodeOf(dynamic_cast<Component*>(Handler<IDragHandler>(hit)));
  if (press) {
    if (auto* h = Handler<IPointerDownHandler>(press);
        h && NodeOf(dynamic_cast<Component*>(h)) == press) {
      h->OnPointerDown(e);
    }
  }
}

void Move(int id, Vector2 pos) {
  State& s = S();
  auto it = s.pointers.find(id);
  // Motion without a press, such as a hovering mouse, has no record and ends here.
  if (it == s.pointers.end() || !it->second.down) return;
  PointerEventData& e = it->second.data;
  e.delta = pos - e.position;
  e.position = pos;
  Node* drag = e.pointerDrag.get();
  if (!drag) return;
  if (!e.dragging) {
    // Measured from the press point, while delta is the step since the last event. With a
    // threshold of 10 pixels, moves to 6 and then 12 pixels away start the drag on the second, and
    // its first OnDrag carries a delta of 6.
    if (Vector2::Distance(pos, e.pressPosition) < ThresholdPixels(drag)) return;
    e.dragging = true;
    e.eligibleForClick = false;
    // Handler climbs to parents when the node has no such handler, so the comparison keeps an
    // ancestor from getting a call meant for this node.
    if (auto* h = Handler<IBeginDragHandler>(drag);
        h && NodeOf(dynamic_cast<Component*>(h)) == drag) {
      h->OnBeginDrag(e);
    }
    // A drag taken by another node than the press cancels the press.
    if (Node* press = e.pointerPress.get(); press && press != e.pointerDrag.get()) {
      if (auto* up = Handler<IPointerUpHandler>(press);
          up && NodeOf(dynamic_cast<Component*>(up)) == press) {
        up->OnPointerUp(e);
      }
      // Cleared so that Release does not send this node a second OnPointerUp or a click.
      e.pointerPress = nullptr;
    }
  }
  // Read again through the Ref, because the handlers called above may have destroyed the node.
  if (Node* d = e.pointerDrag.get()) {
    if (auto* h = Handler<IDragHandler>(d)) h->OnDrag(e);
  }
}

void Release(int id, Vector2 pos) {
  State& s = S();
  auto it = s.pointers.find(id);
  if (it == s.pointers.end() || !it->second.down) return;
  // Works on a copy and drops the record before any handler runs, so a handler that disables the
  // event system, which clears the map, does not pull the data from under this function.
  PointerEventData e = it->second.data;
  s.pointers.erase(it);
  e.delta = pos - e.position;
  e.position = pos;
  if (Node* press = e.pointerPress.get()) {
    if (auto* up = Handler<IPointerUpHandler>(press);
        up && NodeOf(dynamic_cast<Component*>(up)) == press) {
      up->OnPointerUp(e);
    }
    if (e.eligibleForClick) {
      // A click needs a new raycast at the release point whose nearest click handler sits on the
      // pressed node. Releasing over a child of a button therefore counts; releasing elsewhere
      // does not.
      Node* hit = HitNode(pos);
      auto* click = hit ? Handler<IPointerClickHandler>(hit) : nullptr;
      if (click && NodeOf(dynamic_cast<Component*>(click)) == press) click->OnPointerClick(e);
    }
  }
  if (e.dragging) {
    if (Node* d = e.pointerDrag.get()) {
      if (auto* h = Handler<IEndDragHandler>(d)) h->OnEndDrag(e);
    }
  }
}

void Scroll(Vector2 pos, Vector2 steps) {
  Node* hit = HitNode(pos);
  if (!hit) return;
  if (auto* h = Handler<IScrollHandler>(hit)) {
    PointerEventData e;
    e.position = pos;
    e.scrollDelta = steps;
    h->OnScroll(e);
  }
}

// SDL counts y from the top and the engine from the bottom: on a screen 1000 pixels high, y = 200
// becomes 800.
Vector2 WindowToScreen(float x, float y) {
  if (App* app = App::Current(); app && app->ok()) app->renderer().WindowToPixels(x, y);
  return {x, Screen::height() - y};
}

void Primary(bool down, Vector2 pos) {
  State& s = S();
  s.primaryPosition = pos;
  // Only a real change stamps the frame; a repeated down or up leaves the earlier number.
  if (down && !s.primaryDown) s.primaryDownFrame = Time::frameCount();
  if (!down && s.primaryDown) s.primaryUpFrame = Time::frameCount();
  s.primaryDown = down;
}

int FingerIndex(SDL_FingerID f, bool add) {
  State& s = S();
  if (auto it = s.fingers.find(f); it != s.fingers.end()) return it->second;
  // A move or lift of a finger whose press was not recorded, for example after the state was
  // replaced, gets this marker and is ignored by the caller.
  if (!add) return -100;
  int id = 0;
  // Finds the lowest index not in use: with 0 and 2 taken, the new finger gets 1.
  for (bool used = true; used; ++id) {
    used = false;
    for (auto& [k, v] : s.fingers) {
      if (v == id) used = true;
    }
    if (!used) break;
  }
  s.fingers[f] = id;
  return id;
}

}  // namespace

bool EventSystem::enabled() {
  return S().enabled;
}

void EventSystem::SetEnabled(bool on) {
  State& s = S();
  if (s.enabled == on) return;
  s.enabled = on;
  // Open presses are dropped without OnPointerUp or OnEndDrag. Finger indices and the polled state
  // stay, as they are kept up even while disabled.
  if (!on) s.pointers.clear();
}

float EventSystem::dragThreshold() {
  return S().dragThreshold;
}
void EventSystem::SetDragThreshold(float units) {
  // At 0 any move event after the press starts a drag, since no distance is below it.
  S().dragThreshold = std::max(0.0f, units);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  State& s = S();
  Vector2 pos = s.primaryPosition;
  // An id with no press in progress falls back to the primary position.
  if (auto it = s.pointers.find(pointerId); it != s.pointers.end()) pos = it->second.data.position;
  return !detail::RaycastAll(pos).empty();
}

Component* EventSystem::currentSelected() {
  return S().selected.get();
}

void EventSystem::SetSelected(Component* c) {
  State& s = S();
  Component* current = s.selected.get();
  if (c == current) return;
  s.selected = c;
  // The casts give null for a null component and for one without ISelectHandler, so either may be
  // passed and simply gets no callback.
  if (auto* h = dynamic_cast<ISelectHandler*>(current)) h->OnDeselect();
  if (auto* h = dynamic_cast<ISelectHandler*>(c)) h->OnSelect();
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) {
  return detail::RaycastAll(screen);
}

bool Input::GetMouseButtonDown(int button) {
  return button == 0 && S().primaryDownFrame == Time::frameCount();
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && S().primaryUpFrame == Time::frameCount();
}
bool Input::GetMouseButton(int button) {
  return button == 0 && S().primaryDown;
}
Vector2 Input::mousePosition() {
  return S().primaryPosition;
}
bool Input::backKeyDown() {
  return S().backFrame == Time::frameCount();
}
namespace {
bool multiTouch = true;
}

int Input::touchCount() {
  const int n = static_cast<int>(S().fingers.size());
  // Limits only the reported count; further fingers still press, move and release.
  return multiTouch ? n : std::min(n, 1);
}
bool Input::multiTouchEnabled() {
  return multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
  multiTouch = enabled;
}

namespace detail {

// Within a node the components are tried by index, and a parent is reached only when none of them
// is both active and accepted, so the nearest handler wins.
Component* FindHandler(Node* node, bool (*accepts)(Component*)) {
  for (Node* n = node; n; n = n->parent()) {
    for (std::size_t i = 0; i < n->componentCount(); ++i) {
      Component* c = n->GetComponentAt(i);
      if (c->isActiveAndEnabled() && accepts(c)) return c;
    }
  }
  return nullptr;
}

void EventSystemAttach(App& app) {
  // The state is replaced before the listener id is stored; the other way round the id would be
  // lost.
  S() = State{};
  S().listenerId = app.AddEventListener([](const SDL_Event& e) { HandleInputEvent(e); });
}

void EventSystemDetach() {
  S() = State{};
}

void HandleInputEvent(const SDL_Event& ev) {
  State& s = S();
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports touches as mouse events; those are skipped because the finger cases below
      // already handle them.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
      Vector2 pos =
          WindowToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      // Updated before the enabled test, so Input keeps answering while the event system is off.
      Primary(down, pos);
      if (!s.enabled) return;
      if (down) {
        Press(-1, pos);
      } else {
        Release(-1, pos);
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
      Vector2 pos =
          WindowToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      s.primaryPosition = pos;
      if (s.enabled) Move(-1, pos);
      return;
    }
    case SDL_MOUSEWHEEL:
      if (s.enabled) {
        Scroll(s.primaryPosition, {ev.wheel.preciseX, ev.wheel.preciseY});
      }
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Touch positions run from 0 to 1 with y downwards: 0.25 on a height of 1000 becomes 750.
      Vector2 pos{ev.tfinger.x * Screen::width(), (1 - ev.tfinger.y) * Screen::height()};
      int id = FingerIndex(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
      if (id == -100) return;
      // Freed before the handlers run, so touchCount() no longer includes the lifted finger; `id`
      // still holds its index for the calls below.
      if (ev.type == SDL_FINGERUP) s.fingers.erase(ev.tfinger.fingerId);
      // Only index 0 acts as the primary pointer. When it lifts, a finger with index 1 does not
      // take over; the next new finger gets 0.
      if (id == 0 && ev.type != SDL_FINGERMOTION) Primary(ev.type == SDL_FINGERDOWN, pos);
      if (id == 0 && ev.type == SDL_FINGERMOTION) s.primaryPosition = pos;
      if (!s.enabled) return;
      if (ev.type == SDL_FINGERDOWN) {
        Press(id, pos);
      } else if (ev.type == SDL_FINGERUP) {
        Release(id, pos);
      } else {
        Move(id, pos);
      }
      return;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode k = ev.key.keysym.sym;
      if (k == SDLK_AC_BACK || k == SDLK_ESCAPE) s.backFrame = Time::frameCount();
      // Keys reach the selected component whether or not pointer handling is enabled, and the back
      // key reaches it too.
      if (auto* h = dynamic_cast<ISelectHandler*>(s.selected.get())) {
        h->OnKeyDown(k, (ev.key.keysym.mod & KMOD_CTRL) != 0);
      }
      return;
    }
    case SDL_TEXTINPUT:
      if (auto* h = dynamic_cast<ISelectHandler*>(s.selected.get())) h->OnTextInput(ev.text.text);
      return;
    case SDL_TEXTEDITING:
      if (auto* h = dynamic_cast<ISelectHandler*>(s.selected.get())) {
        h->OnTextEditing(ev.edit.text, ev.edit.start);
      }
      return;
    default:
      return;
  }
}

}  // namespace detail
}  // namespace engine
