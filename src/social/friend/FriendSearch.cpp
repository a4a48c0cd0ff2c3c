/*
 * Shows recommended players and looks up one player by user id, with a request button on the rows
 * of both. Show loads the recommendations, which UpdateList reads from GameData, while a search
 * hit is built straight from the reply message. Both kinds of row report to SendFriendRequest, and
 * its reply disables the button of the matching row. Update keeps the search button in step with
 * the input on every frame.
 */
#include "social/friend/FriendSearch.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/applyFriend.h"
#include "api/protocol/getFriendInfo.h"
#include "api/protocol/searchFriend.h"
#include "app/AppWidgets.h"
#include "data/GameData.h"
#include "data/ProtocolCodes.h"
#include "data/model/userFriend.h"
#include "data/model/userInfo.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "social/friend/FriendScreenLayout.h"
#include "social/friend/FriendSearchItem.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/NameInputRules.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace {

// Shared by the three reply handlers for results other than SUCCESS.
void ShowError(ClientBase::RESULTTYPE result, const ClientBase::ProtocolPtr& message) {
  MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
}

}  // namespace

void FriendSearch::Show(OnFinishDelegate finish) {
  onFinish = std::move(finish);
  Client* client = Client::Instance();
  if (!client) return;
  // Without a client, or when this call returns false, the popup stays open with no
  // recommendations loaded.
  if (client->GetFriendInfo(mallowfen::protocol::codes::getFriendInfo::recommended,
                            IndicatorReply(this, &FriendSearch::OnFriendInfo)))
    Indicator::Show(1.0f);
}

void FriendSearch::OnFriendInfo(ClientBase::RESULTTYPE result,
                                std::shared_ptr<mallowfen::protocol::getFriendInfo> message) {
  if (result != ClientBase::SUCCESS) return ShowError(result, message);
  UpdateList();
}

void FriendSearch::UpdateList() {
  // Nodes and references are dropped together, before the early return below, so missing data
  // leaves an empty list and not old rows.
  if (goPickUpFriendParent) friendui::ClearRows(*goPickUpFriendParent);
  friendSearchItems.clear();
  const auto& info = GameData::Instance()._userInfo;
  if (!info || !info->recommendedFriendList || !goPickUpFriendParent) return;
  int index = 0;
  for (const std::shared_ptr<recommendedFriend>& f : *info->recommendedFriendList) {
    // Skipped before index++ runs, which keeps the item names free of gaps.
    if (!f) continue;
    FriendSearchItem& row = engine::Instantiate(friendui::Named(prefabFriendSearchItem, index++),
                                                *goPickUpFriendParent);
    // Status 0 turns the request button on. The Ref guards against a press that outlives this
    // screen.
    row.SetData(f, 0, [self = engine::Ref<FriendSearch>(this)](const std::string& id) {
      if (FriendSearch* s = self.get()) s->SendFriendRequest(id);
    });
    friendSearchItems.emplace_back(&row);
  }
}

// Tests length only, not which characters were typed. Nine ASCII characters pass; the same nine
// with a trailing space count as 10 and fail. A character outside the basic plane counts as two
// units.
bool FriendSearch::HoldsUserId() const {
  return input && NameInputRules::Utf16Length(input->text()) == kUserIdLength;
}

// Polled rather than driven by input events, so text set from code is noticed as well.
void FriendSearch::Update() {
  if (btnSearch) btnSearch->SetInteractable(HoldsUserId());
}

void FriendSearch::OnSearch() {
  // Checked again here because the button state dates from the last Update; this also guarantees
  // that `input` is not null further down.
  if (!HoldsUserId()) return;
  popupsound::Button();
  if (goSearch) goSearch->SetActive(false);
  // A note of an earlier search goes with the new one.
  if (goNothing) goNothing->SetActive(false);
  // The earlier hit is removed before the request goes out, so a failed or empty search cannot
  // leave it standing as the result.
  if (goSearchParent) friendui::ClearRows(*goSearchParent);
  searchItem.reset();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->SearchFriend(input->text(), IndicatorReply(this, &FriendSearch::OnSearchFriend)))
    Indicator::Show(1.0f);
}

void FriendSearch::OnSearchFriend(ClientBase::RESULTTYPE result,
                                  std::shared_ptr<mallowfen::protocol::searchFriend> message) {
  if (result != ClientBase::SUCCESS) return ShowError(result, message);
  // A search without a hit still arrives as SUCCESS; it is the message that tells, and the note is
  // shown instead of an error dialog.
  if (!message->isSuccessSearch || !message->searchResult) {
    if (goNothing) goNothing->SetActive(true);
    return;
  }
  if (!goSearchParent) return;
  // Rows take a recommendedFriend, so the hit is wrapped in a new one. The cast limits the
  // assignment to the PlayerCard part; the status is handed to SetData separately.
  auto hit = std::make_shared<recommendedFriend>();
  static_cast<PlayerCard&>(*hit) = *message->searchResult;
  FriendSearchItem& row =
      engine::Instantiate(friendui::Named(prefabFriendSearchItem, 0), *goSearchParent);
  // Only status 0 leaves the button usable: a hit with status 1, for example, is displayed but
  // cannot be requested.
  row.SetData(hit, message->searchResult->status,
              [self = engine::Ref<FriendSearch>(this)](const std::string& id) {
                if (FriendSearch* s = self.get()) s->SendFriendRequest(id);
              });
  // Remembered so that OnApplyFriend can find this row, which is not in friendSearchItems.
  searchItem = engine::Ref<FriendSearchItem>(&row);
}

void FriendSearch::SendFriendRequest(const std::string& userId) {
  Client* client = Client::Instance();
  if (userId.empty() || !client) return;
  // The id is bound to the reply, because the rows may have been rebuilt by then and the player
  // has to be found again by id.
  if (client->ApplyFriend(userId, IndicatorReply(this, &FriendSearch::OnApplyFriend, userId)))
    Indicator::Show(1.0f);
}

void FriendSearch::OnApplyFriend(ClientBase::RESULTTYPE result,
                                 std::shared_ptr<mallowfen::protocol::applyFriend> message,
                                 std::string userId) {
  if (result != ClientBase::SUCCESS) return ShowError(result, message);
  // One button: the hit's when it shows this player, else the first
  // recommended row of the player.
  if (FriendSearchItem* hit = searchItem.get();
      hit && hit->friend_ && hit->friend_->userId == userId)
    return hit->ChangeRequestButton(false);
  // Reached when the hit is gone or shows someone else. Refs to destroyed rows yield null and are
  // passed over; with no match nothing changes.
  for (const engine::Ref<FriendSearchItem>& row : friendSearchItems) {
    FriendSearchItem* item = row.get();
    if (item && item->friend_ && item->friend_->userId == userId)
      return item->ChangeRequestButton(false);
  }
}

void FriendSearch::OnClose() {
  popupsound::Button();
  // A local copy, since Close comes before the call. OnReturn closes without calling it.
  OnFinishDelegate finish = onFinish;
  Close();
  if (finish) finish();
}

void FriendSearch::OnReturn() {
  popupsound::Button();
  Close();
}

engine::Template<FriendSearch> FriendSearchTemplate() {
  return {"FriendSearch", [](engine::Node& root) -> FriendSearch& {
            auto& self = root.AddComponent<FriendSearch>();
            self.prefabFriendSearchItem = FriendSearchItemTemplate();
            friendui::Frame(
                root, "フレンド検索", [&self] { self.OnClose(); }, [&self] { self.OnReturn(); });
            popupui::Text(root, "txtSearchCaption", {.pos = {0, 382}, .size = {560, 40}}, 22,
                          "ユーザーIDで検索");
            self.input = &appui::Input(root, "input", {.pos = {-76, 324}, .size = {400, 64}},
                                       "ユーザーID（9文字）", false);
            self.btnSearch = &popupui::CaptionButton(
                root, "btnSearch", {.pos = {212, 324}, .size = {150, 64}}, "検索");
            self.btnSearch->onClick.AddListener([&self] { self.OnSearch(); });
            // The hint shares its place with goNothing and the hit's row, which is why OnSearch
            // hides it first.
            self.goSearch = &popupui::Text(root, "goSearch", {.pos = {0, 210}, .size = {560, 80}},
                                           22, "フレンドのユーザーIDを入力して\n検索してください。")
                                 .node();
            self.goNothing =
                &friendui::Note(root, "goNothing", {.pos = {0, 210}, .size = {560, 80}},
                                "プレイヤーが見つかりませんでした。");
            // A plain box without scrolling is enough, as a search yields at most one player.
            self.goSearchParent =
                &ui::Box(root, "goSearchParent", {.pos = {0, 190}, .size = {580, 200}});
            popupui::Text(root, "txtPickUpCaption", {.pos = {0, 60}, .size = {560, 40}}, 22,
                          "おすすめのプレイヤー");
            self.goPickUpFriendParent =
                &friendui::List(root, "pickUp", {.pos = {0, -170}, .size = {600, 420}});
            return self;
          }};
}
