/*
 * Reports a failed request and decides where the player goes afterwards. ShowgNetError keeps the
 * failed message, lets NextScenee turn its nextSceneType into the two force flags, and picks the
 * text with MessageOf. The button handlers act on those flags later, each first passing Answer so
 * that one press counts. The callback then gets a result code telling which way the dialog ended.
 */
#include "ui/DialogNetError.h"

#include <string>
#include <utility>

#include "api/protocol/Protocol.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "foundation/TextFormat.h"
#include "foundation/Utility.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"
#include "ui/UiAppService.h"

void DialogNetError::ShowgNetError(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol,
                                   PopupFinishDelegate onFinish) {
  this->onFinish = std::move(onFinish);
  // Stored before NextScenee is called, as that reads the member for the result code and the new
  // version ids.
  this->protocol = std::move(protocol);
  // The return to the title is the default; a timeout or a failure without a message keeps it.
  forceLoadTitle = true;
  forceOpenStore = false;
  if (result == ClientBase::API_FIALED && this->protocol) NextScenee(this->protocol->nextSceneType);
  if (msg) msg->text = MessageOf(result, this->protocol.get());
  // This kind of error offers the close button alone.
  if (buttonClose) buttonClose->SetActive(true);
  if (buttonRetry) buttonRetry->SetActive(false);
  if (buttonCancel) buttonCancel->SetActive(false);
  popupsound::Error();
}

std::string DialogNetError::MessageOf(ClientBase::RESULTTYPE result,
                                      const mallowfen::protocol::Protocol* protocol) {
  std::string text = ConstLanguage::netError;
  // Without the failed message there is nothing more to say: the default
  // text and the return to the title.
  if (result == ClientBase::API_FIALED && protocol) {
    if (!protocol->dialogMsg.empty()) text = CutServerText(protocol->dialogMsg);
    // With resultType 2 and resultCode 302 the text ends in "resultCode=302", set off by two blank
    // lines.
    if (protocol->resultType == 2)
      text += mallowfen::Format("\n\n\nresultCode={0}", protocol->resultCode);
  } else if (result == ClientBase::WWW_TIMEOUT) {
    text = ConstLanguage::netTimtOutError;
  }
  return text;
}

// Type 3 returns to the title, 2 opens the store, 1 just closes. Other values leave the flags as
// ShowgNetError set them, which means the title.
void DialogNetError::NextScenee(int nextSceneType) {
  GameData& gameData = GameData::Instance();
  switch (nextSceneType) {
    case 3:
      if (protocol) {
        // Notes what the title must deal with: 102 and 103 hand on a new version id and ask for
        // its text to be shown, while 302 and 350 wipe the game data. Other codes return without a
        // change to the data.
        switch (protocol->resultCode) {
          case 102:
            gameData.newContractVerId = protocol->newContractVerId;
            gameData.needDispKiyaku = true;
            break;
          case 103:
            gameData.newPrivacyPolicyVerId = protocol->newPrivacyPolicyVerId;
            gameData.needDispPrivacyPolicy = true;
            break;
          case 302:
          case 350:
            gameData.Clear();
            break;
          default:
            break;
        }
      }
      forceLoadTitle = true;
      break;
    case 2:
      // Must be off here, because OnClose tests the title flag first and would not reach the
      // store.
      forceLoadTitle = false;
      forceOpenStore = true;
      break;
    case 1:
      forceLoadTitle = false;
      break;
    default:
      break;
  }
}

void DialogNetError::Close(int ret) {
  // Copied out, since the popup may be destroyed by Close before the callback is called.
  PopupFinishDelegate callback = onFinish;
  Close();
  if (callback) callback(ret);
}

void DialogNetError::LoadTitle() {
  UiAppService::LoadTitle();
}

void DialogNetError::OpenStore() {
  if (protocol) mallowfen::Utility::OpenWeb(protocol->storeUrl);
}

bool DialogNetError::Answer() {
  if (answered_) return false;
  answered_ = true;
  return true;
}

void DialogNetError::OnClose() {
  if (!Answer()) return;
  popupsound::Button();
  // The return to the title may reload the scene; what is needed afterwards
  // is copied first.
  engine::Ref<DialogNetError> self(this);
  // The copy lets the callback run even if this dialog went with the old scene.
  PopupFinishDelegate callback = onFinish;
  if (forceLoadTitle) {
    LoadTitle();
  } else if (forceOpenStore) {
    OpenStore();
  }
  // The Ref turns empty when the dialog has been destroyed, so Close is not called on a dead
  // object.
  if (self) Close();
  if (callback) callback(RESULT_NORMAL);
}

void DialogNetError::OnRetry() {
  if (!Answer()) return;
  popupsound::Button();
  Close(RESULT_RETRY);
}

void DialogNetError::OnCancel() {
  if (!Answer()) return;
  popupsound::Button();
  // The callback hears of the cancel before the title is loaded, the reverse of OnClose.
  Close(RESULT_CANCEL);
  LoadTitle();
}

engine::Template<DialogNetError> DialogNetErrorTemplate() {
  return {"DialogNetError", [](engine::Node& root) -> DialogNetError& {
            popupui::Panel(root, {560, 440});
            auto& self = root.AddComponent<DialogNetError>();
            self.msg = popupui::Text(root, "msg", {.pos = {0, 60}, .size = {500, 280}}, 24, "");
            auto& close = popupui::CaptionButton(root, "buttonClose",
                                                 {.pos = {0, -160}, .size = {220, 72}}, "閉じる");
            close.onClick.AddListener([&self] { self.OnClose(); });
            // Close spans x from -110 to 110 and cancel from -240 to -20, so they overlap: show
            // either close or the cancel and retry pair. The nodes are kept for that switch.
            self.buttonClose = &close.node();
            auto& cancel = popupui::CaptionButton(root, "buttonCancel",
                                                  {.pos = {-130, -160}, .size = {220, 72}},
                                                  "キャンセル", popupui::kButtonQuiet);
            cancel.onClick.AddListener([&self] { self.OnCancel(); });
            self.buttonCancel = &cancel.node();
            auto& retry = popupui::CaptionButton(
                root, "buttonRetry", {.pos = {130, -160}, .size = {220, 72}}, "リトライ");
            retry.onClick.AddListener([&self] { self.OnRetry(); });
            self.buttonRetry = &retry.node();
            return self;
          }};
}
