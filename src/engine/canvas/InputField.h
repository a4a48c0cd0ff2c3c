#pragma once

#include <functional>
#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"

namespace engine {

// A one-line (or multi-line) text entry. A press selects it and opens the
// platform's text input (the IME on phones; SDL text input and editing events
// here); a press elsewhere, Return (one-line) or Escape ends the edit.
// onValueChanged runs on every change and onEndEdit when the edit ends; both
// may rewrite the text with SetText. Lengths are counted in UTF-16 code units,
// as the screens count them. The text is shown in plain mode.
class InputField : public Selectable, public ISelectHandler, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
  enum class LineType { SingleLine, MultiLineNewline };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  // At most this many UTF-16 code units (0: no limit).
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  char32_t asteriskChar = U'*';
  bool readOnly = false;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  // Asked for each typed character with the text so far and the position;
  // returns the character to insert, or 0 to refuse it.
  std::function<char32_t(const std::string& text, int position, char32_t added)> onValidateInput;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit) and raises onValueChanged when it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // The IME's text being composed (shown after the text, not yet part of it).
  const std::string& compositionString() const { return composition_; }

  static int Utf16Length(const std::string& utf8);

  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnTextEditing(const std::string& composition, int cursor) override;
  void OnKeyDown(int sdlKey, bool ctrl) override;
  void OnPointerClick(PointerEventData&) override {}

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Apply(std::string text, bool notify);
  void Insert(const std::string& utf8);
  void Show();
  void PlaceCaret();
  std::string Limited(std::string text) const;

  std::string text_;
  std::string composition_;
  bool focused_ = false;
  int notifyDepth_ = 0;
  float blink_ = 0;
  Ref<Image> caret_;
};

}  // namespace engine
