/*
 * Builds a popup with a fixed notice and one close button, whose first press closes it and then
 * runs the callback given to Show.
 */
#include "ui/DialogTrackingInfo.h"

#include <utility>

#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

// Stores the callback and leaves the node's active state alone, unlike DialogOK::Show.
void DialogTrackingInfo::Show(OnNext onNext) {
  this->onNext = std::move(onNext);
}

void DialogTrackingInfo::OnClose() {
  // Later presses stop here, so onNext runs at most once.
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  OnNext callback = onNext;
  Close();
  if (callback) callback();
}

engine::Template<DialogTrackingInfo> DialogTrackingInfoTemplate() {
  return {"DialogTrackingInfo", [](engine::Node& root) -> DialogTrackingInfo& {
            popupui::Panel(root, {560, 420});
            auto& self = root.AddComponent<DialogTrackingInfo>();
            popupui::Text(root, "txtMessage", {.pos = {0, 50}, .size = {500, 280}}, 22,
                          "次の画面で、広告の表示に使う\n情報の利用について確認します。\n\n"
                          "許可すると、あなたに合った\n広告が表示されやすくなります。");
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -150}, .size = {220, 72}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
