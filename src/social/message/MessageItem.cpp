/*
 * Ties one master word to a button. SetMessageData stores the word and the callback, and a tap
 * goes through OnMessageSelect, which plays the button sound and hands the stored word to the
 * callback. Before SetMessageData has run, a tap makes the sound and nothing more.
 */
#include "social/message/MessageItem.h"

#include <utility>

#include "data/master/MstIdolMessageWord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "social/message/MessageText.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void MessageItem::SetMessageData(std::shared_ptr<MstIdolMessageWord> word, OnSelect select) {
  mstWord = std::move(word);
  onSelect = std::move(select);
  // A null word blanks the label, and OnMessageSelect then reports nothing. Only the label gets
  // the no-break spaces; the stored word keeps its own text.
  if (txtMessage) txtMessage->text = mstWord ? messagetext::NoBreakSpaces(mstWord->word) : "";
}

void MessageItem::OnMessageSelect() {
  popupsound::Button();
  if (onSelect && mstWord) onSelect(mstWord);
}

engine::Template<MessageItem> MessageItemTemplate() {
  return {"MessageItem", [](engine::Node& root) -> MessageItem& {
            root.rect().sizeDelta = {168, 64};
            auto& self = root.AddComponent<MessageItem>();
            engine::Button& button = ui::Button(root, "btnWord", ui::Fill(), nullptr);
            button.node().GetComponent<engine::Image>()->SetColor(engine::Color::white());
            button.onClick.AddListener([&self] { self.OnMessageSelect(); });
            engine::Text& text = ui::PlainLabel(button.node(), "txtMessage", ui::Fill(4), 22);
            text.SetColor(popupui::kInk);
            self.txtMessage = text;
            return self;
          }};
}
