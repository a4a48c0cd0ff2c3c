/*
 * Shows how long the held subscription is valid, with the renewal terms below. Show fills in the
 * period at once and starts a routine that downloads the terms, so the body appears later or, if
 * the download fails, not at all. The restore and close buttons share ClosePeriod, whose flag lets
 * one answer through for each Show.
 */
#include "shop/subscription/SubscriptionPeriod.h"

#include <utility>

#include "data/master/MstUrl.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "shop/subscription/SubscriptionText.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void SubscriptionPeriod::Show(const std::string& period, bool restore,
                              PopupOkCancelDelegate answer) {
  onOkCancel = std::move(answer);
  // Cleared so that a popup shown again can answer again.
  answered_ = false;
  // Without the restore button only the close button is left, so the answer can only be false.
  if (engine::Node* b = btnRestore.get()) b->SetActive(restore);
  if (engine::Text* t = txtPeriod.get()) t->text = period;
  StartRoutine(DownloadText());
}

engine::Routine SubscriptionPeriod::DownloadText() {
  // Download calls this function only when it has a text. On failure the body therefore keeps the
  // hidden state the template gave it.
  return SubscriptionText::Download(SubscriptionText::UrlOf(MstUrl::TERMS_SUBSCRIPTION2),
                                    [this](std::string text) {
                                      if (engine::Text* body = txtBody.get()) {
                                        // The text is set before the node is activated, so the
                                        // body never appears empty.
                                        body->text = std::move(text);
                                        body->node().SetActive(true);
                                      }
                                    });
}

void SubscriptionPeriod::ClosePeriod(bool yes) {
  if (answered_) return;
  // Set before the callback runs, so a tap on either button during the answer or the closing
  // returns above.
  answered_ = true;
  popupsound::Button();
  if (onOkCancel) {
    // The copy keeps the function alive while it runs, even if the answer replaces onOkCancel.
    PopupOkCancelDelegate answer = onOkCancel;
    answer(yes);
  }
  Close();
}

engine::Template<SubscriptionPeriod> SubscriptionPeriodTemplate() {
  return {"SubscriptionPeriod", [](engine::Node& root) -> SubscriptionPeriod& {
            popupui::Panel(root, {580, 820});
            auto& self = root.AddComponent<SubscriptionPeriod>();
            popupui::Text(root, "txtTitle", {.pos = {0, 360}, .size = {540, 60}}, 30,
                          "VELT36パス 有効期間");
            engine::Text& period =
                ui::PlainLabel(root, "txtPeriod", {.pos = {0, 270}, .size = {540, 80}}, 26);
            period.SetColor(popupui::kInk);
            self.txtPeriod = &period;
            ui::ScrollList view =
                ui::VerticalScrollView(root, "view", {.pos = {0, -20}, .size = {540, 480}});
            auto& column = view.content.AddComponent<engine::VerticalLayoutGroup>();
            column.childForceExpandHeight = false;
            column.padding.left = column.padding.right = 10;
            engine::Text& body = ui::PlainLabel(view.content, "txtBody", ui::Fill(), 22);
            body.SetColor(popupui::kInk);
            body.alignment = engine::TextAnchor::UpperLeft;
            body.verticalOverflow = engine::VerticalWrapMode::Overflow;
            SubscriptionText::AddLinks(body);
            body.node().SetActive(false);
            self.txtBody = &body;
            engine::Button& restore =
                popupui::CaptionButton(root, "btnRestore", {.pos = {-140, -340}, .size = {240, 72}},
                                       "購入を復元", popupui::kButtonQuiet);
            restore.onClick.AddListener([&self] { self.OnRestore(); });
            // The node is stored, not the button component, because Show switches the whole button
            // on or off, caption included.
            self.btnRestore = &restore.node();
            popupui::CaptionButton(root, "btnClose", {.pos = {140, -340}, .size = {240, 72}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
