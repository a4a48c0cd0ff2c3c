/*
 * Builds the "gallery-dialogs" scene, where each button opens a sample dialog. Entries supplies a
 * name, a caption and an action per button, and BuildDialogGallery lays them out in two columns
 * and ties each action to its click. The error samples pass a made-up result from Reply in place
 * of a real failed call. The actions run on a click, not while the table is made.
 */
#include "ui/dev/GalleryDialogs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/protocol/Protocol.h"
#include "engine/app/App.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/scene/SceneManager.h"
#include "ui/DialogHeartNothing.h"
#include "ui/DialogTrackingInfo.h"
#include "ui/Indicator.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/PopupWidgets.h"

namespace ui::dev {
namespace {

ClientBase::ProtocolPtr Reply(int resultType, int resultCode, int nextSceneType,
                              std::string dialogMsg) {
  // The protocol name is the same for all samples; they differ just in the result fields set
  // below.
  auto p = std::make_shared<mallowfen::protocol::Protocol>("getHomeInfo");
  p->resultType = resultType;
  p->resultCode = resultCode;
  p->nextSceneType = nextSceneType;
  p->dialogMsg = std::move(dialogMsg);
  return p;
}

// The name becomes the button's node name and the caption its text. Both are bare pointers, so
// they must point to text that outlives the entry, as string literals do.
struct Entry {
  const char* name;
  const char* caption;
  std::function<void()> open;
};

// The order here is the order on the page, left to right and then down, so inserting an entry
// shifts those after it.
std::vector<Entry> Entries() {
  return {
      {"btnOK", "OK",
       [] { MenuPopup::ShowDialogOK("", "ハートを全回復しました。", nullptr, false); }},
      {"btnOKCancel", "OK/キャンセル",
       [] { MenuPopup::ShowDialogOKCancel("", "コインを使いますか？", nullptr, false); }},
      {"btnTimeout", "タイムアウト",
       [] {
         MenuPopup::ShowAPIErrorDialog(ClientBase::WWW_TIMEOUT, Reply(0, 0, 0, ""), nullptr, false);
       }},
      {"btnNetError", "通信エラー",
       [] {
         // Has the same error kind as the server message sample below, but another result type and
         // code, and no message text.
         MenuPopup::ShowAPIErrorDialog(ClientBase::API_FIALED, Reply(2, 123, 1, ""), nullptr,
                                       false);
       }},
      {"btnServerMsg", "サーバー文",
       [] {
         MenuPopup::ShowAPIErrorDialog(
             ClientBase::API_FIALED,
             Reply(1, 40, 1,
                   "<color=#C0392B>受付時間外</color>です。\n<size=18>しばらくお待ちください。</"
                   "size>"),
             nullptr, false);
       }},
      {"btnMaintenance", "メンテナンス",
       [] {
         MenuPopup::ShowAPIErrorDialog(ClientBase::API_FIALED, Reply(1, 5, 0, ""), nullptr, true);
       }},
      {"btnBan", "利用停止",
       [] {
         MenuPopup::ShowBanErrorDialog(
             "このアカウントは<color=#C0392B>利用停止</color>中です。\nお問い合わせください。");
       }},
      {"btnDownload", "ダウンロード", [] { MenuPopup::ShowDialogDownLoadComf(3500001, nullptr); }},
      {"btnReview", "レビュー", [] { MenuPopup::ShowReviwe(); }},
      {"btnReflect", "未反映", [] { MenuPopup::ShowReflectDialog(); }},
      {"btnHeart", "ハート不足",
       [] {
         // Without a popup instance the click does nothing.
         if (MenuPopup* m = MenuPopup::Instance())
           m->AddChild(nullptr, DialogHeartNothingTemplate());
       }},
      {"btnTracking", "トラッキング",
       [] {
         if (MenuPopup* m = MenuPopup::Instance()) {
           // AddChild's result is tested too, since Show needs a dialog to act on.
           if (auto* d = m->AddChild(nullptr, DialogTrackingInfoTemplate())) d->Show(nullptr);
         }
       }},
      {"btnStack", "三段重ね",
       [] {
         // All three open in one click, the last one ending up on top.
         MenuPopup::ShowDialogOK("", "一枚目", nullptr, false);
         MenuPopup::ShowDialogOKCancel("", "二枚目", nullptr, false);
         MenuPopup::ShowDialogOK("", "三枚目\n閉じると二枚目が見えます。", nullptr, false);
       }},
      {"btnTopLayer", "最前面",
       [] {
         MenuPopup::ShowDialogOK("", "スタックの一番上", nullptr, false);
         // The final true is what sets this dialog apart from the stacked one opened just before
         // it.
         MenuPopup::ShowDialogOKCancel("", "最前面のダイアログ\n下のダイアログも見えたまま",
                                       nullptr, true);
       }},
      {"btnIndicator", "インジケーター", [] { Indicator::ShowWithCancel(0, [] {}); }},
  };
}

void BuildDialogGallery() {
  if (engine::App* app = engine::App::Current())
    app->SetClearColor(engine::Color::FromRGBA8(0xF6, 0xE7, 0xEE));
  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>();
  engine::Node& page = ui::Stretch(canvas, "Page");
  popupui::Text(page, "Title", {.pos = {0, 510}, .size = {600, 60}}, 32, "ダイアログ ギャラリー");
  std::vector<Entry> entries = Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    float x = (i % 2 == 0) ? -150.0f : 150.0f;
    // Dividing i by 2 gives the row, 96 units apart: entry 5 lands at x = 150, y = 420 - 2 * 96 =
    // 228.
    float y = 420.0f - static_cast<float>(i / 2) * 96.0f;
    popupui::CaptionButton(page, entries[i].name, {.pos = {x, y}, .size = {270, 76}},
                           entries[i].caption)
        .onClick.AddListener(entries[i].open);
  }
  // Built after the page, so popups come later under the canvas and draw over the buttons.
  PopupLayer::Build(canvas);
}

}  // namespace

void RegisterDialogGallery() {
  engine::SceneManager::Register("gallery-dialogs", BuildDialogGallery);
}

}  // namespace ui::dev
