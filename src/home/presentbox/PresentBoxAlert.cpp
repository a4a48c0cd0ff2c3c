/*
 * Warns about the present box's capacity and offers a way into the box. The template builds the
 * nodes and writes the warning once. The box button then sends a request, and its reply either
 * opens the present box and closes this popup, or shows an API error and returns without closing
 * it.
 */
#include "home/presentbox/PresentBoxAlert.h"

#include "api/Client.h"
#include "api/protocol/getPresentBoxInfo.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void PresentBoxAlert::SetAlert() {
  // With no user data the warning falls back to a capacity of 100.
  const auto& user = GameData::Instance()._userData;
  if (txtAlert)
    txtAlert->text = mallowfen::Format(
        "プレゼントBOXには\n{0}件までしか入りません。\nアイテムを受け取りましょう！",
        user ? user->maxPresentBoxCnt : 100);
}

void PresentBoxAlert::OnShowPresentBox() {
  popupsound::Button();
  Client* client = Client::Instance();
  if (!client) return;
  // The indicator goes up only when the call returns true, so a request that returns false puts
  // none on screen.
  if (client->GetPresentBoxInfo(0, IndicatorReply(this, &PresentBoxAlert::OnPresentBoxInfo)))
    Indicator::Show(1.0f);
}

void PresentBoxAlert::OnPresentBoxInfo(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::getPresentBoxInfo> message) {
  // A success without a message counts as an error too, because the lists are read straight from
  // it below.
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  MenuPopup::ShowPresentBox(message->userPresentBoxList, message->userFriendPresentBoxList, false);
  Close();
}

void PresentBoxAlert::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<PresentBoxAlert> PresentBoxAlertTemplate() {
  return {"PresentBoxAlert", [](engine::Node& root) -> PresentBoxAlert& {
            popupui::Panel(root, {540, 420});
            engine::Text& text =
                popupui::Text(root, "txtAlert", {.pos = {0, 60}, .size = {480, 180}}, 24);
            text.alignment = engine::TextAnchor::MiddleCenter;
            auto& self = root.AddComponent<PresentBoxAlert>();
            self.txtAlert = text;
            // Must follow the assignment of txtAlert: SetAlert skips a null text silently, and the
            // popup would open without its warning.
            self.SetAlert();
            popupui::CaptionButton(root, "btnPresentBox", {.pos = {110, -130}, .size = {220, 72}},
                                   "プレゼントBOXへ")
                .onClick.AddListener([&self] { self.OnShowPresentBox(); });
            popupui::CaptionButton(root, "btnClose", {.pos = {-130, -130}, .size = {200, 72}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
