/*
 * Shows the maintenance notice, and both buttons go back to the title. The handlers call the
 * overridden Close, which first runs the onFinish callback and then lets the base class remove the
 * popup. Two flags do separate work: answered_ stops a second button press, closed_ stops a second
 * callback when Close is called from elsewhere as well.
 */
#include "ui/DialogMaintenance.h"

#include <string>
#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "foundation/Utility.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/UiAppService.h"

void DialogMaintenance::Show(PopupOkDelegate onFinish) {
  this->onFinish = std::move(onFinish);
}

void DialogMaintenance::Close() {
  // The callback belongs to the first close only.
  if (!closed_) {
    // Set before the callback runs, so a callback that itself closes this popup does not get
    // called again.
    closed_ = true;
    PopupOkDelegate callback = std::move(onFinish);
    onFinish = nullptr;
    if (callback) callback();
  }
  // Runs on repeated calls too; just the callback is limited to once.
  AbstractPopup::Close();
}

void DialogMaintenance::OnClose() {
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  Close();
  UiAppService::LoadTitle();
}

void DialogMaintenance::OnTwitter() {
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  Close();
  // A local, because the popup may be gone after Close. It stays empty without master data, and
  // then no page is opened.
  std::string url;
  if (MasterData* master = MasterData::Instance(); master && master->mstUrlList)
    url = master->mstUrlList->GetUrl(MstUrl::TWITTER);
  UiAppService::LoadTitle();
  if (!url.empty()) mallowfen::Utility::OpenWeb(url);
}

engine::Template<DialogMaintenance> DialogMaintenanceTemplate() {
  return {"DialogMaintenance", [](engine::Node& root) -> DialogMaintenance& {
            popupui::Panel(root, {560, 440});
            auto& self = root.AddComponent<DialogMaintenance>();
            popupui::Text(root, "txtMessage", {.pos = {0, 60}, .size = {500, 280}}, 24,
                          "ただいまメンテナンス中です。\n"
                          "終了までしばらくお待ちください。\n\n"
                          "<size=18>最新情報は公式SNSでお知らせします。</size>");
            popupui::CaptionButton(root, "btnClose", {.pos = {-130, -160}, .size = {220, 72}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            popupui::CaptionButton(root, "btnTwitter", {.pos = {130, -160}, .size = {220, 72}},
                                   "公式SNS")
                .onClick.AddListener([&self] { self.OnTwitter(); });
            return self;
          }};
}
