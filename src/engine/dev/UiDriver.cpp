/*
 * Plays a user by pushing SDL events into the queue and stepping frames, and answers questions
 * about what the screen shows. Points are screen pixels with y up; PushMouse and PushFinger flip
 * them to SDL's y-down form. TapAt, LongPress and Drag run a frame after each event, so that
 * press, move and release are seen in separate frames. Nodes are found by path, and a missing node
 * gives false, an empty value or a message. CoverOf, ClipOf and PictureOf return an empty string
 * when they find nothing wrong.
 */
#include "engine/dev/UiDriver.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"

namespace engine::dev {
namespace {

// Pushes one left-button mouse event. Rounds to whole pixels and turns y over: on a screen 1000
// high, y = 100 becomes 900. Motion is sent with the button held, so it reads as a drag.
void PushMouse(Uint32 type, engine::Vector2 p) {
  SDL_Event e{};
  int x = static_cast<int>(std::lround(p.x));
  int y = static_cast<int>(std::lround(engine::Screen::height() - p.y));
  if (type == SDL_MOUSEMOTION) {
    e.motion.type = type;
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// "Canvas/Panels/Home" for messages.
std::string PathOf(const engine::Node* n) {
  std::string path;
  for (; n; n = n->parent())
    path = path.empty() ? n->name() : n->name() + "/" + path;
  return path;
}

bool Within(const engine::Node* n, const engine::Node& root) {
  for (; n; n = n->parent())
    if (n == &root) return true;
  return false;
}

// Whether a canvas is drawn after the world of `cam`: overlay canvases
// (and camera canvases without a camera) over everything, a camera's own
// canvases after its world, canvases of later cameras after it.
bool DrawnAfterWorldOf(const engine::Canvas& canvas, const engine::Camera& cam) {
  if (canvas.renderMode != engine::RenderMode::ScreenSpaceCamera) return true;
  const engine::Camera* own = canvas.worldCamera.get();
  if (!own || !own->enabled()) return true;
  return own == &cam || own->depth > cam.depth;
}

// SDL gives finger positions as fractions of the window with y down, unlike the pixels of a mouse
// event. The finger number becomes the id, which keeps several touches apart.
void PushFinger(Uint32 type, engine::Vector2 p, int finger) {
  SDL_Event e{};
  e.tfinger.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = p.x / engine::Screen::width();
  e.tfinger.y = 1 - p.y / engine::Screen::height();
  e.tfinger.pressure = 1;
  SDL_PushEvent(&e);
}

}  // namespace

engine::Node* UiDriver::Find(std::string_view path) const {
  return engine::SceneManager::Find(path);
}

engine::Vector2 UiDriver::CenterOf(const engine::Node& node) const {
  // A world object (a card on the table) is where the camera that draws its
  // layer shows its origin; everything else is a canvas rectangle.
  if (node.GetComponent<engine::Renderable>()) {
    // The first camera that sees the layer decides. If none does, the rectangle below answers
    // instead.
    for (engine::Camera* cam : engine::Camera::all()) {
      if (!cam->Sees(node.layer())) continue;
      engine::Vector3 s = cam->WorldToScreenPoint(node.position());
      return {s.x, s.y};
    }
  }
  return engine::GetScreenRect(node).center();
}

// A negative finger means the mouse; zero and up are touches. The move and release of a gesture
// must carry the same number as its press.
void UiDriver::PointerDown(engine::Vector2 p, int finger) {
  if (finger < 0) {
    PushMouse(SDL_MOUSEBUTTONDOWN, p);
  } else {
    PushFinger(SDL_FINGERDOWN, p, finger);
  }
}

void UiDriver::PointerMove(engine::Vector2 p, int finger) {
  if (finger < 0) {
    PushMouse(SDL_MOUSEMOTION, p);
  } else {
    PushFinger(SDL_FINGERMOTION, p, finger);
  }
}

void UiDriver::PointerUp(engine::Vector2 p, int finger) {
  if (finger < 0) {
    PushMouse(SDL_MOUSEBUTTONUP, p);
  } else {
    PushFinger(SDL_FINGERUP, p, finger);
  }
}

void UiDriver::TapAt(engine::Vector2 p) {
  PointerDown(p);
  Step();
  PointerUp(p);
  Step();
}

// True means that the tap was sent. It lands on whatever lies at the node's centre, so a covered
// node may not get it; CoverOf tells.
bool UiDriver::Tap(const engine::Node& node) {
  if (!node.activeInHierarchy()) return false;
  TapAt(CenterOf(node));
  return true;
}

bool UiDriver::Tap(std::string_view path) {
  engine::Node* n = Find(path);
  return n && Tap(*n);
}

bool UiDriver::LongPress(std::string_view path, float seconds) {
  engine::Node* n = Find(path);
  if (!n || !n->activeInHierarchy()) return false;
  // The point is measured before the press, so the release goes to the same spot even if the node
  // moves while held.
  engine::Vector2 p = CenterOf(*n);
  PointerDown(p);
  Step();
  frames_.StepSeconds(seconds);
  PointerUp(p);
  Step();
  return true;
}

void UiDriver::Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
  steps = std::max(1, steps);
  PointerDown(from);
  Step();
  // Starts at 1 because the press is already at `from`; four steps go to 0.25, 0.5, 0.75 and 1, so
  // the last move reaches `to` before the release.
  for (int i = 1; i <= steps; ++i) {
    PointerMove(engine::Vector2::Lerp(from, to, static_cast<float>(i) / steps));
    Step();
  }
  PointerUp(to);
  Step();
}

bool UiDriver::DragNode(std::string_view path, engine::Vector2 delta, int steps) {
  engine::Node* n = Find(path);
  if (!n || !n->activeInHierarchy()) return false;
  engine::Vector2 from = CenterOf(*n);
  Drag(from, from + delta, steps);
  return true;
}

void UiDriver::Type(std::string_view utf8) {
  // SDL carries at most 31 bytes per event; split between characters.
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t n = std::min<std::size_t>(utf8.size() - i, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    // A byte of the form 10xxxxxx continues a character, so the cut moves back to a character's
    // first byte. With 33 bytes of three-byte characters, 31 becomes 30, ten whole characters.
    while (n > 0 && i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80)
      --n;
    SDL_Event e{};
    e.text.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, utf8.data() + i, n);
    SDL_PushEvent(&e);
    i += n;
  }
  Step();
}

// Sends text still being composed by an input method, cut to what one event holds; Type sends
// finished text.
void UiDriver::Compose(std::string_view utf8) {
  SDL_Event e{};
  e.edit.type = SDL_TEXTEDITING;
  std::size_t n = std::min<std::size_t>(utf8.size(), SDL_TEXTEDITINGEVENT_TEXT_SIZE - 1);
  std::memcpy(e.edit.text, utf8.data(), n);
  e.edit.start = static_cast<Sint32>(n);
  SDL_PushEvent(&e);
  Step();
}

void UiDriver::Key(int key) {
  SDL_Event e{};
  e.key.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
  // The same event turned into the release keeps the key code. Both reach the queue before one
  // frame runs.
  e.key.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  Step();
}

std::string UiDriver::TextOf(std::string_view path) const {
  engine::Node* n = Find(path);
  if (!n) return {};
  // The field comes first, since the first text below it could be its placeholder. A missing node
  // and an empty text look alike to the caller.
  if (auto* f = n->GetComponent<engine::InputField>()) return f->text();
  if (auto* t = n->GetComponentInChildren<engine::Text>(true)) return t->text;
  return {};
}

bool UiDriver::IsActive(std::string_view path) const {
  engine::Node* n = Find(path);
  return n && n->activeInHierarchy();
}

bool UiDriver::IsInteractable(std::string_view path) const {
  engine::Node* n = Find(path);
  auto* s = n ? n->GetComponent<engine::Selectable>() : nullptr;
  return s && n->activeInHierarchy() && s->IsInteractable();
}

std::string UiDriver::SpriteName(std::string_view path) const {
  engine::Node* n = Find(path);
  auto* img = n ? n->GetComponent<engine::Image>() : nullptr;
  return img && img->sprite() ? img->sprite()->name : std::string{};
}

float UiDriver::Fill(std::string_view path) const {
  engine::Node* n = Find(path);
  auto* img = n ? n->GetComponent<engine::Image>() : nullptr;
  return img ? img->fillAmount() : 0;
}

// With an outside wait set, frames in which it reports true are free: `maxFrames` limits only the
// others, so the loop can run on for as long as the wait lasts. `done` is first asked after a
// frame, not before.
bool UiDriver::StepUntil(const std::function<bool()>& done, int maxFrames) {
  if (!outsideWait_) return frames_.StepUntil(done, maxFrames);
  for (int counted = 0; counted < maxFrames;) {
    frames_.Step();
    if (done()) return true;
    if (!outsideWait_()) ++counted;
  }
  return false;
}

bool UiDriver::Screenshot(const std::string& file) const {
  return app_.ok() && app_.renderer().Screenshot(file);
}

}  // namespace engine::dev

namespace engine::dev {

std::string UiDriver::CoverOf(std::string_view path) const {
  engine::Node* n = Find(path);
  if (!n) return "no such node";
  if (!n->activeInHierarchy()) return "not shown";
  const engine::Vector2 centre = CenterOf(*n);
  if (n->GetComponent<engine::Renderable>() && !n->GetComponent<engine::Graphic>()) {
    const engine::Camera* cam = nullptr;
    for (engine::Camera* c : engine::Camera::all())
      if (c->Sees(n->layer())) cam = cam ? cam : c;
    if (!cam) return "no camera draws it";
    // The hit test finds only canvas graphics, so other world objects in front are not reported.
    // Canvases drawn before the world are passed over.
    for (engine::Graphic* g : engine::EventSystem::RaycastAll(centre)) {
      const engine::Canvas* canvas = engine::FindRootCanvas(g->node());
      if (canvas && DrawnAfterWorldOf(*canvas, *cam)) return "covered by " + PathOf(&g->node());
    }
    return "";
  }
  // The node's own drawings take part in the hit test for the question,
  // then are set back as they were.
  std::vector<std::pair<engine::Graphic*, bool>> own;
  for (engine::Graphic* g : n->GetComponentsInChildren<engine::Graphic>()) {
    own.emplace_back(g, g->raycastTarget);
    g->raycastTarget = true;
  }
  if (own.empty()) return "draws nothing";
  const std::vector<engine::Graphic*> hits = engine::EventSystem::RaycastAll(centre);
  // Must come before the returns below, or the graphics would go on catching the pointer.
  for (auto& [g, was] : own)
    g->raycastTarget = was;
  if (hits.empty()) return "nothing of it is drawn at its centre";
  // The first hit is taken as the topmost. A child drawn over its own node does not count as
  // cover.
  if (Within(&hits.front()->node(), *n)) return "";
  return "covered by " + PathOf(&hits.front()->node());
}

std::string UiDriver::ClipOf(std::string_view path, std::string_view parent) const {
  engine::Node* n = Find(path);
  if (!n) return "no such node";
  if (!n->activeInHierarchy()) return "not shown";
  // Without a parent the bounds are the whole screen, origin at the bottom left.
  engine::Rect bounds{0, 0, static_cast<float>(engine::Screen::width()),
                      static_cast<float>(engine::Screen::height())};
  std::string where = "the screen";
  if (!parent.empty()) {
    engine::Node* p = Find(parent);
    if (!p) return "no such node " + std::string(parent);
    bounds = engine::GetScreenRect(*p);
    where = std::string(parent);
  }
  const engine::Rect r = engine::GetScreenRect(*n);
  // Half a pixel of rounding either way is not a cut.
  constexpr float kSlack = 0.5f;
  // A left edge at -0.4 still counts as inside the screen, one at -0.6 does not.
  const bool inside = r.x >= bounds.x - kSlack && r.y >= bounds.y - kSlack &&
                      r.x + r.width <= bounds.x + bounds.width + kSlack &&
                      r.y + r.height <= bounds.y + bounds.height + kSlack;
  if (inside) {
    // A text that wraps into more lines than its rectangle holds loses
    // its last ones.
    for (engine::Text* t : n->GetComponentsInChildren<engine::Text>()) {
      // Texts set to overflow keep their lines, so only wrapped and truncated ones are measured.
      if (t->text.empty() || t->horizontalOverflow != engine::HorizontalWrapMode::Wrap ||
          t->verticalOverflow != engine::VerticalWrapMode::Truncate)
        continue;
      const engine::Vector2 size = engine::GetSize(t->node());
      const float needed = t->GetPreferredHeight(size.x);
      // One unit of leeway: 41 needed in 40 passes, 42 is reported.
      if (needed > size.y + 1.0f) {
        char text[96];
        std::snprintf(text, sizeof text, " needs %.0f of height, has %.0f", needed, size.y);
        return "the text of " + PathOf(&t->node()) + text;
      }
    }
    return "";
  }
  char text[160];
  std::snprintf(text, sizeof text, "%.0f,%.0f %.0fx%.0f reaches outside %.0f,%.0f %.0fx%.0f", r.x,
                r.y, r.width, r.height, bounds.x, bounds.y, bounds.width, bounds.height);
  return std::string(text) + " (" + where + ")";
}

std::string UiDriver::PictureOf(std::string_view path) const {
  engine::Node* n = Find(path);
  if (!n) return "no such node";
  if (!n->activeInHierarchy()) return "not shown";
  engine::SpritePtr sprite;
  if (auto* img = n->GetComponent<engine::Image>()) {
    if (!img->enabled()) return "its image is switched off";
    sprite = img->sprite();
  } else if (auto* raw = n->GetComponent<engine::RawImage>()) {
    // A raw image has a texture and no sprite, so it is settled here, without the placeholder
    // test.
    if (!raw->enabled()) return "its image is switched off";
    return raw->texture() ? "" : "a blank rectangle (no texture)";
  } else if (auto* world = n->GetComponent<engine::SpriteRenderer>()) {
    sprite = world->sprite;
  } else {
    return "no picture on it";
  }
  if (!sprite || !sprite->texture) return "a blank rectangle (no picture)";
  // The built-in stand-ins for a picture that is not there.
  const std::string& name = sprite->name;
  // rfind at position 0 matches only at the start of the name; the find after it catches the same
  // digits after a slash.
  const bool placeholder = name.find("defalut") != std::string::npos ||
                           name.rfind("000000000", 0) == 0 ||
                           name.find("/000000000") != std::string::npos;
  return placeholder ? "a placeholder (" + name + ")" : "";
}

bool UiDriver::ClearField(std::string_view path) {
  engine::Node* n = Find(path);
  auto* field = n ? n->GetComponent<engine::InputField>() : nullptr;
  if (!field || !n->activeInHierarchy()) return false;
  // Sets the text directly, without key events, then runs a frame so that the screen follows.
  field->SetText(std::string());
  Step();
  return true;
}

}  // namespace engine::dev
