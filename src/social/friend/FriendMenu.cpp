/*
 * Runs the friend menu: it shows the player's id, opens the four friend screens and sends
 * invitations through LINE or Twitter. The screens are opened through one helper that gives them a
 * callback closing the whole popup stack. Badge counts are read from GameData on each Update, so
 * they follow changes without a notification. An invitation first fetches its text from the
 * server, and the chosen service travels with the request so that the reply handler can pick the
 * sharing path.
 */
#include "social/friend/FriendMenu.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/createSnsInviteUrl.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userIconBudge.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "foundation/Debug.h"
#include "foundation/Utility.h"
#include "platform/OperatorConfig.h"
#include "platform/Share.h"
#include "platform/UrlOpener.h"
#include "social/friend/FriendApproval.h"
#include "social/friend/FriendItemBase.h"
#include "social/friend/FriendList.h"
#include "social/friend/FriendRequest.h"
#include "social/friend/FriendSearch.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

namespace {

// What every friend screen's close button does: the whole stack goes, the
// menu with it.
void CloseAllPopups() {
  if (MenuPopup* manager = MenuPopup::Instance()) manager->CloseAll();
}

// Works for a popup type whose Show accepts a plain function as its finish callback. Show runs
// only if AddChild returns a screen.
template <class T>
void OpenScreen(const engine::Template<T>& tmpl) {
  popupsound::Button();
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  if (T* screen = manager->AddChild(nullptr, tmpl)) screen->Show(&CloseAllPopups);
}

// A badge type without a record counts as 0, so callers need no test of their own.
int Count(const userIconBudgeList& badges, userIconBudge::iconBadgeTypes type) {
  auto record = badges.FindById(type);
  return record ? record->dispCnt : 0;
}

}  // namespace

// Puts the badges into their empty state first, because UpdateBadge returns early while GameData
// has no badge list.
void FriendMenu::Initialize() {
  if (txtUserId) txtUserId->text.clear();
  if (iconNew) iconNew->SetActive(false);
  if (approvalWaitFriendBadge.node) approvalWaitFriendBadge.node->SetActive(false);
  if (approvalWaitFriendBadge.num) approvalWaitFriendBadge.num->SetValue(0);
  if (txtUserId) txtUserId->text = GameData::Instance().encryptUserId;
  UpdateBadge();
}

void FriendMenu::Update() {
  UpdateBadge();
}

// Until the badge list exists, the marks stay as Initialize left them.
void FriendMenu::UpdateBadge() {
  const auto& info = GameData::Instance()._userInfo;
  if (!info || !info->userIconBudgeList) return;
  ShowFriendBadge(*info->userIconBudgeList);
  ShowApprovalWaitFriendBadge(*info->userIconBudgeList);
}

void FriendMenu::ShowFriendBadge(const userIconBudgeList& badges) {
  // One mark serves both kinds: no new friends and 2 presents give 2, and the mark shows.
  const int n = Count(badges, userIconBudge::badge_friend) +
                Count(badges, userIconBudge::badge_friend_present);
  if (iconNew) iconNew->SetActive(n > 0);
}

void FriendMenu::ShowApprovalWaitFriendBadge(const userIconBudgeList& badges) {
  const int n = Count(badges, userIconBudge::badge_pending);
  // The number is set before the badge is shown, so it doesn't appear with an old count. At 0 the
  // badge is hidden.
  if (approvalWaitFriendBadge.num) approvalWaitFriendBadge.num->SetValue(n);
  if (approvalWaitFriendBadge.node) approvalWaitFriendBadge.node->SetActive(n > 0);
}

void FriendMenu::OnFriendList() {
  OpenScreen(prefabFriendList);
}

void FriendMenu::OnFriendSearch() {
  OpenScreen(prefabFriendSearch);
}

void FriendMenu::OnFriendWait() {
  OpenScreen(prefabFriendApproval);
}

void FriendMenu::OnFriendRequest() {
  OpenScreen(prefabFriendRequest);
}

void FriendMenu::OnLine() {
  popupsound::Button();
  RequestSNSUrl(sns_line);
}

void FriendMenu::OnTwitter() {
  popupsound::Button();
  RequestSNSUrl(sns_twitter);
}

void FriendMenu::RequestSNSUrl(SNS_TYPE type) {
  const auto& user = GameData::Instance()._userData;
  // Refused before any request is made, for both services alike.
  if (user && user->IsIdolAccount()) return FriendItemBase::ShowNoUse();
  Client* client = Client::Instance();
  if (!client) return;
  // The same request serves both services; `type` is bound to the reply handler, which would
  // otherwise not know which button was pressed.
  if (client->CreateSnsInviteUrl(IndicatorReply(this, &FriendMenu::OnSnsInviteUrl, type)))
    Indicator::Show(1.0f);
}

void FriendMenu::OnSnsInviteUrl(ClientBase::RESULTTYPE result,
                                std::shared_ptr<mallowfen::protocol::createSnsInviteUrl> message,
                                SNS_TYPE type) {
  // urlMessage is read only after a success; other results go to the error dialog along with the
  // message.
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  if (type == sns_line) {
    SendLine(message->urlMessage);
  } else {
    SendTwitter(message->urlMessage);
  }
}

void FriendMenu::SendLine(const std::string& url) {
  // An empty text ends the invitation without a dialog.
  if (url.empty()) return;
  platform::Share::Shared().ShareText(
      platform::Share::App::line, url, [](platform::Share::Result r) {
        // Only a missing app is reported; the other results need no answer here. Unlike
        // SendTwitter, this path has no browser fallback.
        if (r == platform::Share::Result::notAvailable)
          MenuPopup::ShowDialogOK("", ConstLanguage::friendNoLineInstall, nullptr, false);
      });
}

void FriendMenu::SendTwitter(const std::string& url) {
  if (url.empty()) return;
  // The callback takes a copy of the text because it may run after this function has returned,
  // when the reply message behind the reference could be gone.
  platform::Share::Shared().ShareText(
      platform::Share::App::twitter, url, [url](platform::Share::Result r) {
        if (r != platform::Share::Result::notAvailable) return;
        // No app: the web intent in the browser.
        const platform::OperatorConfig* op = platform::OperatorConfig::Current();
        // The web address comes from the operator's configuration. Without one there is no
        // fallback, and only a log line is written.
        if (!op || op->twitterIntentBase.empty()) {
          Debug::LogWarning("friends: no Twitter web address is set: the invitation stays");
          return;
        }
        // The text is escaped because it becomes a query value: a bare & in it would end the text
        // parameter early, and a # would cut off the rest of the address.
        const std::string intent = op->twitterIntentBase + "/intent/tweet?text=" +
                                   mallowfen::Utility::EscapeDataString(url);
        if (!platform::UrlOpener::Shared().Open(intent))
          Debug::LogWarning("friends: the Twitter web intent was not opened");
      });
}

// Closes the menu alone; the callback given to the friend screens closes the whole stack.
void FriendMenu::OnClose() {
  popupsound::Button();
  Close();
}

namespace {

// Returns the button so that the caller can add a listener or, for the list and waiting buttons,
// attach a badge to its node.
engine::Button& MenuButton(engine::Node& root, std::string name, engine::Vector2 pos,
                           std::string_view caption, engine::Color color = popupui::kButton) {
  return popupui::CaptionButton(root, std::move(name), {.pos = pos, .size = {250, 100}}, caption,
                                color);
}

}  // namespace

// Only the templates of the four screens are stored here; a screen is created when its button is
// pressed.
engine::Template<FriendMenu> FriendMenuTemplate() {
  return {"FriendMenu", [](engine::Node& root) -> FriendMenu& {
            auto& self = root.AddComponent<FriendMenu>();
            self.prefabFriendList = FriendListTemplate();
            self.prefabFriendSearch = FriendSearchTemplate();
            self.prefabFriendApproval = FriendApprovalTemplate();
            self.prefabFriendRequest = FriendRequestTemplate();
            popupui::Panel(root, {600, 900});
            popupui::Text(root, "txtTitle", {.pos = {0, 400}, .size = {480, 56}}, 32, "フレンド");
            popupui::Text(root, "txtUserIdCaption", {.pos = {0, 320}, .size = {500, 36}}, 22,
                          "あなたのユーザーID");
            self.txtUserId =
                &ui::PlainLabel(root, "txtUserId", {.pos = {0, 266}, .size = {500, 64}}, 40);
            self.txtUserId->SetColor(popupui::kInk);

            engine::Button& list = MenuButton(root, "btnFriendList", {-135, 140}, "フレンド一覧");
            list.onClick.AddListener([&self] { self.OnFriendList(); });
            // A child of the list button, placed from its top right corner, so it keeps its place
            // if the button is moved.
            self.iconNew = &NewMark(list.node(), "iconNew",
                                    {.pos = {-8, -8}, .size = {64, 28}, .anchor = ui::kTopRight});
            MenuButton(root, "btnFriendSearch", {135, 140}, "フレンド検索")
                .onClick.AddListener([&self] { self.OnFriendSearch(); });
            engine::Button& wait = MenuButton(root, "btnFriendWait", {-135, 20}, "承認待ち");
            wait.onClick.AddListener([&self] { self.OnFriendWait(); });
            engine::Image& badge =
                ui::Image(wait.node(), "approvalWaitFriendBadge",
                          {.pos = {-6, -6}, .size = {48, 48}, .anchor = ui::kTopRight}, nullptr,
                          engine::Color::FromRGBA8(0xE8, 0x30, 0x30));
            // The badge covers a corner of the waiting button; without this it would catch the
            // taps meant for the button.
            badge.raycastTarget = false;
            auto& num = ui::Box(badge.node(), "num", ui::Fill(8)).AddComponent<ImageNumber>();
            num.spr_numbers = headerart::Digits();
            // Holds the node and its number together: UpdateBadge writes the count to one and
            // switches the other.
            self.approvalWaitFriendBadge = {&badge.node(), &num};
            // Stays hidden until UpdateBadge finds a pending count above 0.
            badge.node().SetActive(false);
            MenuButton(root, "btnFriendRequest", {135, 20}, "申請中").onClick.AddListener([&self] {
              self.OnFriendRequest();
            });

            popupui::Text(root, "txtInviteCaption", {.pos = {0, -100}, .size = {500, 36}}, 22,
                          "友だちを招待する");
            MenuButton(root, "btnLine", {-135, -180}, "LINEで招待",
                       engine::Color::FromRGBA8(0x4C, 0xC7, 0x64))
                .onClick.AddListener([&self] { self.OnLine(); });
            MenuButton(root, "btnTwitter", {135, -180}, "Twitterで招待",
                       engine::Color::FromRGBA8(0x5A, 0xAE, 0xEA))
                .onClick.AddListener([&self] { self.OnTwitter(); });
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -360}, .size = {220, 72}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
