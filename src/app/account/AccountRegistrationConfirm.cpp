/*
 * Shows the entered mail address, secret question and answer once more and sends them to the
 * server on OK. Fill must run first, because the labels and the request both draw on the values it
 * stores. OnOK starts the request and OnResult receives its outcome: a failure leaves the popup
 * open for another try, a success closes it and brings up the completion popup.
 */
#include "app/account/AccountRegistrationConfirm.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/registerAccount.h"
#include "data/master/MasterData.h"
#include "data/master/MstSecretQuestion.h"
#include "engine/text/Text.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void AccountRegistrationConfirm::Fill(const std::string& mail, int id, const std::string& ans,
                                      PopupFinishDelegate finish) {
  mailAddress = mail;
  questionId = id;
  answer = ans;
  onFinish = std::move(finish);
  // Stands unless the master list exists and has an entry for this id, so an unknown id shows the
  // placeholder and does not fail.
  std::string question = kNoQuestion;
  if (MasterData* master = MasterData::Instance(); master && master->mstSecretQuestionList) {
    if (auto q = master->mstSecretQuestionList->FindById(id)) question = q->description;
  }
  if (textQuestion) textQuestion->text = question;
  if (textEMail) textEMail->text = mailAddress;
  if (textAnswer) textAnswer->text = answer;
  bClick = false;
}

void AccountRegistrationConfirm::OnOK() {
  // Ignores further presses while a request is running, so a double tap sends one registration.
  if (bClick) return;
  bClick = true;
  popupsound::Button();
  Client* client = Client::Instance();
  // The indicator appears only when the client accepted the request. Without a client, or when it
  // refuses, no reply will come, so the popup closes at once.
  if (client &&
      client->RegisterAccount(mailAddress, questionId, answer,
                              IndicatorReply(this, &AccountRegistrationConfirm::OnResult))) {
    Indicator::Show(1.0f);
  } else {
    Close();
  }
}

void AccountRegistrationConfirm::OnResult(ClientBase::RESULTTYPE result,
                                          std::shared_ptr<mallowfen::protocol::registerAccount> m) {
  // Frees the OK button again. After a failure the popup keeps its values, and the next press
  // sends the same ones.
  bClick = false;
  // A local copy, so the call after Close does not depend on the popup.
  PopupFinishDelegate finish = onFinish;
  if (result != ClientBase::SUCCESS) {
    // The caller hears 0 for each failed reply, and may still hear 1 later if a retry succeeds.
    if (finish) finish(0);
    MenuPopup::ShowAPIErrorDialog(result, std::move(m), nullptr, false);
    return;
  }
  // The answer is not kept once the server has it.
  answer.clear();
  // Close comes before the completion popup is shown, so the confirmation is not left open
  // together with it.
  Close();
  if (finish) finish(1);
  MenuPopup::ShowAccountRegistrationComp(AccountRegistrationType::mail, false, nullptr);
}

void AccountRegistrationConfirm::OnCancel() {
  popupsound::Cancel();
  Close();
}

engine::Template<AccountRegistrationConfirm> AccountRegistrationConfirmTemplate() {
  return {
      "AccountRegistrationConfirm", [](engine::Node& root) -> AccountRegistrationConfirm& {
        popupui::Panel(root, {600, 620});
        auto& self = root.AddComponent<AccountRegistrationConfirm>();
        popupui::Text(root, "txtTitle", {.pos = {0, 250}, .size = {540, 50}}, 28,
                      "この内容で登録しますか？");
        popupui::Text(root, "labelMail", {.pos = {0, 180}, .size = {540, 36}}, 20,
                      "メールアドレス");
        engine::Text& mail =
            ui::PlainLabel(root, "textEMail", {.pos = {0, 140}, .size = {540, 40}}, 22);
        popupui::Text(root, "labelQuestion", {.pos = {0, 80}, .size = {540, 36}}, 20, "秘密の質問");
        engine::Text& question =
            ui::PlainLabel(root, "textQuestion", {.pos = {0, 40}, .size = {540, 40}}, 22);
        popupui::Text(root, "labelAnswer", {.pos = {0, -20}, .size = {540, 36}}, 20,
                      "秘密の質問の答え");
        engine::Text& answer =
            ui::PlainLabel(root, "textAnswer", {.pos = {0, -60}, .size = {540, 40}}, 22);
        // The three value labels get the popup ink colour here, after they are created.
        for (engine::Text* t : {&mail, &question, &answer})
          t->SetColor(popupui::kInk);
        self.textEMail = &mail;
        self.textQuestion = &question;
        self.textAnswer = &answer;
        popupui::CaptionButton(root, "btnOK", {.pos = {130, -230}, .size = {220, 72}}, "OK")
            .onClick.AddListener([&self] { self.OnOK(); });
        popupui::CaptionButton(root, "btnCancel", {.pos = {-130, -230}, .size = {220, 72}},
                               "キャンセル", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        return self;
      }};
}
