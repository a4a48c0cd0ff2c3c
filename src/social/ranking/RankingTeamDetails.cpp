/*
 * Presents a details text in a small popup panel with a close button. The template builds the
 * panel, and the opener then calls SetMessage, as the text starts out empty.
 */
#include "social/ranking/RankingTeamDetails.h"

#include "engine/canvas/Text.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

// CutServerText runs on each message before display, so callers pass the raw text. A later call
// replaces the earlier text.
void RankingTeamDetails::SetMessage(const std::string& msg) {
  if (txtMsg) txtMsg->text = CutServerText(msg);
}

// Plays the button sound, then leaves the closing to the popup base class.
void RankingTeamDetails::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<RankingTeamDetails> RankingTeamDetailsTemplate() {
  return {"RankingTeamDetails", [](engine::Node& root) -> RankingTeamDetails& {
            popupui::Panel(root, {540, 640});
            auto& self = root.AddComponent<RankingTeamDetails>();
            popupui::Text(root, "txtTitle", {.pos = {0, 270}, .size = {480, 50}}, 28, "詳細");
            self.txtMsg = popupui::Text(root, "txtMsg", {.pos = {0, 20}, .size = {480, 420}}, 22);
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -260}, .size = {220, 64}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
