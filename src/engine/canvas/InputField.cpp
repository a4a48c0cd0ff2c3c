/*
 * Holds the text of an edit field, filters what is typed or pasted into it, and mirrors it to a
 * text component with a blinking caret. Typed and pasted text passes through Insert, which checks
 * it character by character, then through SetText into Apply, which limits, stores, shows and
 * announces it. Focus follows the event system's selection: OnSelect opens SDL text input, and
 * OnDeselect closes it and raises onEndEdit. Changes of text, composition or focus redraw through
 * Show, while LateUpdate advances the blink and moves the caret.
 */
#include "engine/canvas/InputField.h"

#include <SDL.h>

#include "engine/canvas/Image.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/canvas/UiSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Code points with their byte offsets.
std::vector<std::pair<char32_t, std::size_t>> Decode(const std::string& s) {
  std::vector<std::pair<char32_t, std::size_t>> out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t at = i;
    char32_t cp = DecodeUtf8(s, i);
    out.push_back({cp, at});
  }
  return out;
}

}  // namespace

// Code points from 0x10000 up take a surrogate pair in UTF-16, so "a" followed by an emoji counts
// as 3.
int InputField::Utf16Length(const std::string& utf8) {
  int n = 0;
  for (auto& [cp, at] : Decode(utf8))
    n += cp >= 0x10000 ? 2 : 1;
  return n;
}

// Cuts at the byte offset of the first code point that does not fit, so neither a UTF-8 sequence
// nor a surrogate pair is split. With a limit of 2, "a" plus an emoji becomes "a", because the
// emoji would bring the count to 3.
std::string InputField::Limited(std::string t) const {
  if (characterLimit <= 0) return t;
  int units = 0;
  for (auto& [cp, at] : Decode(t)) {
    int u = cp >= 0x10000 ? 2 : 1;
    if (units + u > characterLimit) return t.substr(0, at);
    units += u;
  }
  return t;
}

void InputField::SetText(std::string t) {
  Apply(std::move(t), true);
}

void InputField::SetTextWithoutNotify(std::string t) {
  Apply(std::move(t), false);
}

void InputField::Apply(std::string t, bool notify) {
  // Newlines go before the limit is applied, so they use up none of it.
  if (lineType == LineType::SingleLine) std::erase(t, '\n');
  t = Limited(std::move(t));
  // Equal text ends here without a redraw or an event, which also lets a listener set the same
  // value again without recursion.
  if (t == text_) return;
  text_ = std::move(t);
  Show();
  // A listener may rewrite the text; a runaway chain of rewrites stops.
  if (notify && notifyDepth_ < 8) {
    // The text is already stored and shown, so at depth 8 a further change still takes effect but
    // raises no event.
    ++notifyDepth_;
    onValueChanged.Invoke(text_);
    --notifyDepth_;
  }
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || readOnly) return;
  EventSystem::SetSelected(this);
}

// Clearing the selection is the usual way out. The second branch ends the edit directly when the
// field is still focused but is no longer the selected object.
void InputField::DeactivateInputField() {
  if (EventSystem::currentSelected() == this) {
    EventSystem::SetSelected(nullptr);
  } else if (focused_) {
    OnDeselect();
  }
}

void InputField::OnSelect() {
  // Checked again because a selection can arrive without ActivateInputField; the field then gives
  // the selection back and opens no text input.
  if (!IsInteractable() || readOnly) {
    if (EventSystem::currentSelected() == this) EventSystem::SetSelected(nullptr);
    return;
  }
  focused_ = true;
  // Restarting the phase makes the caret visible as soon as the edit begins.
  blink_ = 0;
  composition_.clear();
  Rect r = GetScreenRect(node());
  // SDL measures y downwards from the top, so the top edge is the screen height minus yMax: with
  // height 1080 and yMax 150, it is 930.
  SDL_Rect area{static_cast<int>(r.x), static_cast<int>(Screen::height() - r.yMax()),
                static_cast<int>(r.width), static_cast<int>(r.height)};
  SDL_SetTextInputRect(&area);
  SDL_StartTextInput();
  Show();
}

void InputField::OnDeselect() {
  // Lets onEndEdit run once per edit. The flag is cleared before the event, so a listener already
  // sees the field as unfocused.
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  SDL_StopTextInput();
  Show();
  onEndEdit.Invoke(text_);
}

// Appends to the end of the text. The result is built in a local copy and set once, so a long
// paste raises one change event instead of one per character.
void InputField::Insert(const std::string& utf8) {
  std::string next = text_;
  for (auto& [cp0, at] : Decode(utf8)) {
    char32_t cp = cp0;
    if (cp == '\r') cp = '\n';
    if (cp == '\n' && lineType == LineType::SingleLine) continue;
    if (cp < 0x20 && cp != '\n') continue;
    switch (contentType) {
      case ContentType::IntegerNumber:
        // The minus sign is accepted only as the first character, so pasting "1-2" into an empty
        // field gives "12".
        if (!((cp >= '0' && cp <= '9') || (cp == '-' && next.empty()))) continue;
        break;
      case ContentType::DecimalNumber:
        // A second decimal point is dropped: "1.5.2" becomes "1.52".
        if (!((cp >= '0' && cp <= '9') || (cp == '-' && next.empty()) ||
              (cp == '.' && next.find('.') == std::string::npos)))
          continue;
        break;
      case ContentType::Alphanumeric:
        if (!((cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')))
          continue;
        break;
      default:
        break;
    }
    if (onValidateInput) {
      // The validator sees only characters that passed the filter above, and what it returns is
      // not filtered again. The position is the end of the text so far, in UTF-16 units.
      cp = onValidateInput(next, Utf16Length(next), cp);
      if (cp == 0) continue;
    }
    std::string candidate = next;
    AppendUtf8(candidate, cp);
    // Stops at the first character that does not fit instead of skipping it, so a later, shorter
    // one cannot slip in after a gap.
    if (characterLimit > 0 && Utf16Length(candidate) > characterLimit) break;
    next = std::move(candidate);
  }
  SetText(std::move(next));
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_) return;
  composition_.clear();
  Insert(utf8);
  // Needed even after Insert: if the text did not change, Apply returned early and the old
  // composition would stay on screen.
  Show();
}

void InputField::OnTextEditing(const std::string& composition, int) {
  if (!focused_) return;
  composition_ = composition;
  Show();
}

void InputField::OnKeyDown(int key, bool ctrl) {
  if (!focused_) return;
  if (key == SDLK_BACKSPACE) {
    if (!composition_.empty()) return;  // the IME edits its composition
    auto cps = Decode(text_);
    // Cuts at the last code point's byte offset, so a multi-byte character disappears whole.
    if (!cps.empty()) SetText(text_.substr(0, cps.back().second));
  } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    if (lineType == LineType::MultiLineNewline) {
      Insert("\n");
    } else {
      DeactivateInputField();
    }
  } else if (key == SDLK_ESCAPE) {
    DeactivateInputField();
  } else if (ctrl && key == SDLK_v) {
    if (char* clip = SDL_GetClipboardText()) {
      // Pasted text meets the same filter and limit as typed text. SDL allocated the buffer, so it
      // has to go back through SDL_free.
      Insert(clip);
      SDL_free(clip);
    }
  }
}

void InputField::Awake() {
  Selectable::Awake();
  if (!textComponent) textComponent = GetComponentInChildren<Text>(true);
  if (textComponent) textComponent->supportRichText = false;
  Show();
}

void InputField::OnDisable() {
  // Ends a running edit first, so a disabled field does not stay selected.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (focused_) {
    blink_ += Time::unscaledDeltaTime();
    // Subtracting instead of zeroing keeps the remainder, so the one-second blink period does not
    // drift.
    if (blink_ >= 1) blink_ -= 1;
  }
  PlaceCaret();
}

void InputField::PlaceCaret() {
  Text* t = textComponent.get();
  if (!t) return;
  if (!caret_) {
    Node& n = t->node().AddChild("Caret");
    // Centre anchors make anchoredPosition an offset from the middle of the text box, which is why
    // the centre is subtracted below.
    n.rect().anchorMin = n.rect().anchorMax = {0.5f, 0.5f};
    auto& img = n.AddComponent<Image>();
    img.raycastTarget = false;
    caret_ = &img;
  }
  Image& img = *caret_;
  bool show = focused_ && blink_ < 0.5f;
  img.node().SetActive(show);
  if (!show) return;
  // After the last character shown, or where an empty line starts.
  detail::EnsureLayout(t->node());
  Rect box = GetRect(t->node());
  auto chars = t->GetCharacterRects();
  float h = t->fontSize * 1.2f;
  Vector2 at;
  if (!chars.empty()) {
    const Rect& last = chars.back().rect;
    at = {last.xMax(), last.center().y};
    h = last.height;
  } else {
    // The alignment value counts along rows of three: 5 gives column 2 and row 1, the right end of
    // the middle row.
    int col = static_cast<int>(t->alignment) % 3;
    int row = static_cast<int>(t->alignment) / 3;
    at.x = col == 0 ? box.x : (col == 1 ? box.center().x : box.xMax());
    at.y = row == 0 ? box.yMax() - h / 2 : (row == 1 ? box.center().y : box.y + h / 2);
  }
  Vector2 centre = box.center();
  img.node().rect().anchoredPosition = at - centre + Vector2{1, 0};
  img.node().rect().sizeDelta = {2, h * 0.9f};
  img.SetColor(t->color());
}

void InputField::Show() {
  if (Text* t = textComponent.get()) {
    t->supportRichText = false;
    std::string shown;
    if (contentType == ContentType::Password) {
      // One mask character stands for each code point, not each byte, so the masked length matches
      // what was typed.
      for (std::size_t k = 0, n = Decode(text_).size(); k < n; ++k)
        AppendUtf8(shown, asteriskChar);
    } else {
      shown = text_;
    }
    shown += composition_;
    t->text = shown;
  }
  if (Graphic* p = placeholder.get()) {
    p->node().SetActive(text_.empty() && composition_.empty() && !focused_);
  }
}

}  // namespace engine
