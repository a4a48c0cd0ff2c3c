/*
 * Shows the player's presents in two tabs, takes them through the server and redraws from its
 * reply. ShowPresentBox stores the two lists; SetPageData copies them into one page record per
 * tab, and ShowPageType and UpdateList draw the chosen tab from those records. Taking a present
 * goes through Receive, and OnReceivePresentBox replaces both lists and starts again at
 * SetPageData. Page numbers count from 1, with 0 for an empty tab. The template at the end builds
 * the nodes and must fill the node arrays before ShowPresentBox runs.
 */
#include "home/presentbox/PresentBox.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/protocol/receivePresentBox.h"
#include "collection/card/CardGet.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userIconBudge.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "data/model/userMission.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/icons/RewardManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"

namespace {

constexpr const char* kComment = "アイテム数が{0}件を超えた時、古いものから順に削除されます。";
constexpr const char* kNearlyFull =
    "プレゼントBOXには\n{0}件までしか入りません。\nアイテムを受け取りましょう！";
constexpr const char* kHeartLimit = "ハート所持上限を超えるため\n受け取ることができません。";
constexpr const char* kAllReceive = "アイテムを\nまとめてうけとりますか？";

// A template because the two lists are separate types whose entries have the same fields. A null
// list gives an empty result and null entries are skipped, so the counts come from the copy, not
// from the server's list.
template <class List>
std::vector<PresentData> Copy(const std::shared_ptr<List>& list) {
  std::vector<PresentData> out;
  if (!list) return out;
  for (const auto& r : *list) {
    if (!r) continue;
    // Values go in by position, so this order must match PresentData.
    out.push_back({r->presentSeq, r->rewardType, r->rewardId, r->rewardCnt, r->title, r->body});
  }
  return out;
}

}  // namespace

void PresentBox::ShowPresentBox(std::shared_ptr<::userPresentBoxList> list,
                                std::shared_ptr<::userFriendPresentBoxList> friendList,
                                bool isChecke) {
  userPresentBoxList = std::move(list);
  userFriendPresentBoxList = std::move(friendList);
  const auto& user = GameData::Instance()._userData;
  // Without user data the limit is taken as 100.
  const int maxCnt = user ? user->maxPresentBoxCnt : 100;
  if (txtComment) txtComment->text = mallowfen::Format(kComment, maxCnt);
  if (isChecke) {
    const auto& info = GameData::Instance()._userInfo;
    std::shared_ptr<userIconBudge> badge =
        info && info->userIconBudgeList
            ? info->userIconBudgeList->FindById(userIconBudge::badge_present)
            : nullptr;
    // Warns from 10 below the limit: with a limit of 100, a badge count of 90 or more shows the
    // dialog. The count is the badge's, not the size of the lists passed in.
    if (badge && badge->dispCnt >= maxCnt - 10)
      MenuPopup::ShowDialogOK("", mallowfen::Format(kNearlyFull, maxCnt), nullptr, false);
  }
  for (int i = 0; i < page_max; ++i)
    presentBoxPages[static_cast<std::size_t>(i)].scroll = scrollRects[static_cast<std::size_t>(i)];
  // Set before SetPageData, which draws whichever tab is current.
  pageType = page_normal;
  SetPageData();
}

// Rebuilds both tabs, not just the one shown, so that both exclamation marks are right. Each tab
// returns to its first page, while the chosen tab stays as it is.
void PresentBox::SetPageData() {
  auto fill = [&](PageType type, std::vector<PresentData> datas) {
    PresentBoxPage& p = presentBoxPages[type];
    p.presentDatas = std::move(datas);
    p.count = static_cast<int>(p.presentDatas.size());
    p.page = p.count > 0 ? 1 : 0;
    // Rounds up: 41 presents give (41 + 19) / 20 = 3 pages, 20 give 1 and none give 0. The
    // friends' tab counts as one page whatever its size.
    p.maxPage = type == page_friend ? 1 : (p.count + kPageSize - 1) / kPageSize;
    if (goExclamations[type]) goExclamations[type]->SetActive(p.count > 0);
  };
  fill(page_normal, Copy(userPresentBoxList));
  fill(page_friend, Copy(userFriendPresentBoxList));
  ShowPageType();
}

void PresentBox::ShowPageType() {
  for (int i = 0; i < page_max; ++i) {
    const bool shown = i == pageType;
    if (scrollRects[static_cast<std::size_t>(i)])
      scrollRects[static_cast<std::size_t>(i)]->SetActive(shown);
    if (goScrollParent[static_cast<std::size_t>(i)])
      goScrollParent[static_cast<std::size_t>(i)]->SetActive(shown);
  }
  UpdateList();
}

// For friends the page is as large as the list, so page 1 covers all of it and the same index sums
// serve both tabs.
int PresentBox::PageSize() const {
  return pageType == page_friend ? presentBoxPages[page_friend].count : kPageSize;
}

void PresentBox::UpdateList() {
  PresentBoxPage& p = presentBoxPages[pageType];
  // An empty tab has page 0 inside but shows 1.
  if (txtPageNow) txtPageNow->text = mallowfen::Format("{0}", std::max(1, p.page));
  if (txtPageMax) txtPageMax->text = mallowfen::Format("{0}", std::max(1, p.maxPage));
  engine::Node* content = goScrollParent[pageType].get();
  std::vector<engine::Node*> rows;
  // The children are listed before any row is made, so the clean-up below can only remove old
  // rows.
  if (content)
    for (std::size_t i = 0; i < content->childCount(); ++i)
      rows.push_back(content->GetChild(i));
  std::size_t used = 0;
  const int size = PageSize();
  // With 45 presents, page 3 runs from 40 to min(60, 45) = 45, five rows. An empty tab has page 0,
  // so end is 0 and the loop does not run, even though first is -20 in the normal tab.
  const int first = size * (p.page - 1);
  const int end = std::min(size * p.page, p.count);
  engine::Ref<PresentBox> self(this);
  for (int i = std::max(0, first); content && i < end; ++i) {
    // Takes the next old row that has a PresentBoxItem, passing over other children, and makes a
    // new one only when none is left.
    PresentBoxItem* row = nullptr;
    while (used < rows.size() && !row)
      row = rows[used++]->GetComponent<PresentBoxItem>();
    if (!row) row = &engine::Instantiate(prefabItem, *content);
    row->node().SetName(ui::ItemName(i - first));
    // The row holds a Ref, not a bare pointer, so a tap that comes after the box is gone does
    // nothing.
    row->SetData(p.presentDatas[static_cast<std::size_t>(i)], [self](const PresentData& d) {
      if (PresentBox* box = self.get()) box->OnReceive(d);
    });
  }
  for (std::size_t k = used; k < rows.size(); ++k) {
    // Rows made before and not used now: gone, and out of the layout at
    // once.
    rows[k]->SetActive(false);
    rows[k]->Destroy();
  }
  if (goNothing) goNothing->SetActive(p.count == 0);
  // 1 is the top of the list; without this a new page would open at the old page's scroll
  // position.
  if (engine::Node* scroll = scrollRects[pageType].get())
    if (auto* view = scroll->GetComponent<engine::ScrollView>())
      view->SetVerticalNormalizedPosition(1);
  if (btnForward) btnForward->SetInteractable(p.page > 1);
  if (btnNext) btnNext->SetInteractable(p.page < p.maxPage);
  if (btnReceive) btnReceive->SetInteractable(p.count > 0);
}

// Tapping the current tab does nothing and makes no sound. Each tab keeps its page number in its
// own record, so coming back shows the page that was left.
void PresentBox::OnChangePageType(int type) {
  if (type == pageType || type < 0 || type >= page_max) return;
  popupsound::Button();
  pageType = static_cast<PageType>(type);
  ShowPageType();
}

void PresentBox::OnForward() {
  if (pageType == page_friend) return;
  PresentBoxPage& p = presentBoxPages[pageType];
  if (p.page <= 1) return;
  popupsound::Button();
  --p.page;
  ShowPageType();
}

// The sound comes after the checks, so a press that cannot turn the page is silent. The friends'
// tab has a single page and returns at once.
void PresentBox::OnNext() {
  if (pageType == page_friend) return;
  PresentBoxPage& p = presentBoxPages[pageType];
  if (p.page >= p.maxPage) return;
  popupsound::Button();
  ++p.page;
  ShowPageType();
}

void PresentBox::OnReceive(const PresentData& data) {
  popupsound::Button();
  // Hearts are checked against the limit before anything is sent: with 100 held, 4 more make 104
  // and pass, while 5 make 105 and only show the dialog. Missing user data counts as 0 held.
  if (RewardManager::GetRewardType(data.rewardType) == RewardManager::reward_heart) {
    const auto& user = GameData::Instance()._userData;
    const int64_t heart = user ? user->heart : 0;
    if (OverHeartLimit(heart, data.rewardCnt)) {
      MenuPopup::ShowDialogOK("", kHeartLimit, nullptr, false);
      return;
    }
  }
  Receive(false, data.presentSeq);
}

void PresentBox::OnAllReceive() {
  popupsound::Button();
  engine::Ref<PresentBox> self(this);
  MenuPopup::ShowDialogOKCancel(
      "", kAllReceive,
      [self](bool ok) {
        PresentBox* box = self.get();
        if (!ok || !box) return;
        // The page is read when the player answers, not when the button was pressed, so the
        // request follows the box as it is then.
        const PresentBoxPage& p = box->presentBoxPages[box->pageType];
        // The request names only the first present of the shown page: index 20 on page 2. An empty
        // tab gives -20, or 0 for friends, and the check below stops both.
        const int index = box->PageSize() * (p.page - 1);
        if (index < 0 || index >= p.count) return;
        box->Receive(true, p.presentDatas[static_cast<std::size_t>(index)].presentSeq);
      },
      false);
}

void PresentBox::Receive(bool isBulk, int64_t presentSeq) {
  Client* client = Client::Instance();
  if (!client) return;
  // The server's tab numbers start at 1: 1 for presents, 2 for friends. The indicator shows only
  // if the client reports that the request was started.
  if (client->ReceivePresentBox(pageType + 1, isBulk, presentSeq,
                                IndicatorReply(this, &PresentBox::OnReceivePresentBox)))
    Indicator::Show(1.0f);
}

void PresentBox::OnReceivePresentBox(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::receivePresentBox> message) {
  // On failure the lists, rows and page stay as they were.
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  if (auto& user = GameData::Instance()._userData)
    user->isDispSyogoDialog = message->isDispSyogoDialog;
  // Both lists are replaced, whichever tab the present came from; a list missing from the reply
  // leaves its tab empty.
  userPresentBoxList = message->userPresentBoxList;
  userFriendPresentBoxList = message->userFriendPresentBoxList;
  // This reply's own level-up list: one the reply does not carry is not the
  // last draw's or match's list still held by GameData.
  const std::shared_ptr<::cardLevelUpInfoList>& levelUps = message->cardLevelUpInfoList;
  MenuPopup* manager = MenuPopup::Instance();
  if (!levelUps || levelUps->empty() || !manager) {
    MenuPopup::ShowDialogOK("", message->resultMsg, nullptr, false);
  } else {
    // Up to 3 level-ups use the first card-get popup and 4 or more the list one, in the order the
    // template stores them.
    const auto& tmpl = prefabCardGet[levelUps->size() > 3 ? 1 : 0];
    if (CardGet* get = manager->AddChild(nullptr, tmpl)) {
      engine::Ref<CardGet> ref(get);
      // The callback closes the popup through a Ref, because the popup may already be gone when it
      // runs.
      get->Show(levelUps, [ref] {
        if (CardGet* g = ref.get()) g->Close();
      });
    }
  }
  SetPageData();
}

void PresentBox::OnClose() {
  popupsound::Button();
  Close();
}

// --- Template

namespace {

// Builds one scrolling list. It returns the frame, which is switched on and off with the tab, and
// hands back through content the node that rows are added to.
engine::Node& Scroll(engine::Node& root, const char* name, engine::Ref<engine::Node>& content) {
  engine::Image& frame = ui::Image(root, name, {.pos = {0, 40}, .size = {560, 660}}, nullptr,
                                   engine::Color(1, 1, 1, 0.01f));
  engine::Node& box = frame.node();
  box.AddComponent<engine::Mask>();
  auto& scroll = box.AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  // Stretched across the frame's top edge with its pivot at the top, so it grows downwards as rows
  // are added.
  engine::Node& c = ui::Box(
      box, "content",
      {.size = {0, 0}, .anchor = ui::kTopLeft, .pivot = ui::kTop, .anchorMax = ui::kTopRight});
  // Rows keep their own height, 8 apart, and the fitter below sizes the content to their total,
  // which sets how far the list scrolls.
  auto& column = c.AddComponent<engine::VerticalLayoutGroup>();
  column.childForceExpandHeight = false;
  column.childControlHeight = false;
  column.spacing = 8;
  c.AddComponent<engine::ContentSizeFitter>().verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &c;
  content = c;
  return box;
}

}  // namespace

engine::Template<PresentBox> PresentBoxTemplate() {
  return {
      "PresentBox", [](engine::Node& root) -> PresentBox& {
        popupui::Panel(root, {600, 1040});
        auto& self = root.AddComponent<PresentBox>();
        self.prefabItem = PresentBoxItemTemplate();
        // The order matters: OnReceivePresentBox picks entry 0 for a few level-ups and entry 1 for
        // more than 3.
        self.prefabCardGet = {CardGetTemplate(), CardGetListTemplate()};
        popupui::Text(root, "txtTitle", {.pos = {0, 480}, .size = {560, 50}}, 32, "プレゼントBOX");
        const char* tabNames[] = {"プレゼント", "フレンド"};
        // The loop number is the PageType, so the names above must keep that order. The tabs stand
        // at x -140 and 140. The handler copies i, since the loop variable is gone by the time a
        // tab is tapped.
        for (int i = 0; i < PresentBox::page_max; ++i) {
          engine::Button& tab = popupui::CaptionButton(
              root, "tab" + std::to_string(i),
              {.pos = {-140.0f + 280.0f * i, 410}, .size = {260, 64}}, tabNames[i]);
          tab.onClick.AddListener([&self, i] { self.OnChangePageType(i); });
          engine::Image& badge = ui::Image(
              tab.node(), "goExclamation",
              {.pos = {6, 6}, .size = {30, 30}, .anchor = ui::kTopRight, .pivot = ui::kTopRight},
              headerart::Load("home/mark_exclamation"), engine::Color::white());
          ui::Label(badge.node(), "txt", ui::Fill(), 22, "!").alignment =
              engine::TextAnchor::MiddleCenter;
          self.goExclamations[static_cast<std::size_t>(i)] = badge.node();
        }
        // Both lists lie in the same place; ShowPageType keeps just one of them active.
        for (int i = 0; i < PresentBox::page_max; ++i) {
          engine::Node& box = Scroll(root, i == 0 ? "scroll0" : "scroll1",
                                     self.goScrollParent[static_cast<std::size_t>(i)]);
          self.scrollRects[static_cast<std::size_t>(i)] = box;
        }
        engine::Text& nothing = popupui::Text(
            root, "goNothing", {.pos = {0, 40}, .size = {560, 60}}, 26, "プレゼントはありません");
        nothing.alignment = engine::TextAnchor::MiddleCenter;
        // Lies over the middle of the list area; UpdateList shows it only when the current tab is
        // empty.
        self.goNothing = nothing.node();
        engine::Text& comment =
            popupui::Text(root, "txtComment", {.pos = {0, -310}, .size = {560, 56}}, 18);
        comment.alignment = engine::TextAnchor::MiddleCenter;
        self.txtComment = comment;
        engine::Button& forward = popupui::CaptionButton(
            root, "btnForward", {.pos = {-200, -375}, .size = {90, 60}}, "<");
        forward.onClick.AddListener([&self] { self.OnForward(); });
        self.btnForward = forward;
        // The page number is aligned right and the maximum left, so both stay close to the slash
        // whatever their number of digits.
        engine::Text& now =
            popupui::Text(root, "txtPageNow", {.pos = {-40, -375}, .size = {70, 50}}, 26);
        now.alignment = engine::TextAnchor::MiddleRight;
        self.txtPageNow = now;
        popupui::Text(root, "txtSlash", {.pos = {0, -375}, .size = {20, 50}}, 26, "/").alignment =
            engine::TextAnchor::MiddleCenter;
        engine::Text& max =
            popupui::Text(root, "txtPageMax", {.pos = {40, -375}, .size = {70, 50}}, 26);
        max.alignment = engine::TextAnchor::MiddleLeft;
        self.txtPageMax = max;
        engine::Button& next =
            popupui::CaptionButton(root, "btnNext", {.pos = {200, -375}, .size = {90, 60}}, ">");
        next.onClick.AddListener([&self] { self.OnNext(); });
        self.btnNext = next;
        engine::Button& all = popupui::CaptionButton(
            root, "btnReceive", {.pos = {130, -460}, .size = {250, 72}}, "まとめて受け取る");
        all.onClick.AddListener([&self] { self.OnAllReceive(); });
        self.btnReceive = all;
        popupui::CaptionButton(root, "btnClose", {.pos = {-150, -460}, .size = {200, 72}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
