/*
 * Shows missions in two tabs, weekly and regular, each split into pages of rows. Start requests
 * the data once; the replies are only checked for success, and the lists are then read from
 * GameData. SetPageData rebuilds both tabs and leads through ShowPageType to UpdateList, which
 * draws the current page, while tab and page buttons re-enter at ShowPageType. Claiming sends ids
 * to the server and ends in SetPageData again, so the rows shown come from the stored records and
 * not from a local guess.
 */
#include "home/mission/Mission.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/protocol/getMissionInfo.h"
#include "api/protocol/receiveMissionReward.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstMission.h"
#include "data/model/userData.h"
#include "data/model/userIconBudge.h"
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
#include "home/presentbox/PresentBoxAlert.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"

namespace {

// Null when the master data or its mission list is absent; SetPageData leaves out a record that
// gets null here.
std::shared_ptr<MstMission> MasterOf(int missionId) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstMissionList) return nullptr;
  return master->mstMissionList->FindById(missionId);
}

}  // namespace

// The pinned mission comes first, then the higher status, the higher ratio and the lower id. With
// no pinned one, id 3 (status 0, ratio 0.5), id 9 (status 0, 0.8) and id 7 (status 1) end up as 7,
// 9, 3. The sort is stable, so records that tie on all of these keep their stored order.
void Mission::Sort(std::vector<MissionData>& datas) {
  // A strict weak order on every input: the ratio is never NaN (Ratio()).
  std::stable_sort(datas.begin(), datas.end(), [](const MissionData& a, const MissionData& b) {
    const bool pa = a.missionId == kPinnedMissionId, pb = b.missionId == kPinnedMissionId;
    if (pa != pb) return pa;
    if (a.status != b.status) return a.status > b.status;
    const float ra = a.Ratio(), rb = b.Ratio();
    if (ra != rb) return ra > rb;
    return a.missionId < b.missionId;
  });
}

// loaded_ is set before the request, so a second call sends nothing even while the first is still
// waiting.
void Mission::Start() {
  if (loaded_) return;
  loaded_ = true;
  pageType = page_weekly;
  Client* client = Client::Instance();
  if (!client) return;
  // The indicator is shown only if the client accepted the request, as otherwise no reply would be
  // due.
  if (client->GetMissionInfo(mallowfen::protocol::getMissionInfo::type_all,
                             IndicatorReply(this, &Mission::OnGetMissionInfo)))
    Indicator::Show(1.0f);
}

// A failure shows the error dialog and leaves the pages untouched. On success the present box is
// checked first, then the tabs are filled.
void Mission::OnGetMissionInfo(ClientBase::RESULTTYPE result,
                               std::shared_ptr<mallowfen::protocol::getMissionInfo> message) {
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  const auto& user = GameData::Instance()._userData;
  const auto& info = GameData::Instance()._userInfo;
  // 100 stands in while there is no user data.
  const int maxCnt = user ? user->maxPresentBoxCnt : 100;
  std::shared_ptr<userIconBudge> badge =
      info && info->userIconBudgeList
          ? info->userIconBudgeList->FindById(userIconBudge::badge_present)
          : nullptr;
  // Warns when ten or fewer places are left: with a limit of 100, a count of 89 passes and 90
  // brings up the alert.
  if (badge && badge->dispCnt >= maxCnt - 10) {
    if (MenuPopup* manager = MenuPopup::Instance())
      manager->AddChild(nullptr, prefabPresentBoxAlert);
  }
  SetPageData();
}

// Rebuilds both tabs, not just the visible one, and puts each back on its first page; the chosen
// tab stays. Null records and those without master data are dropped before counting, so they leave
// no gaps in the pages.
void Mission::SetPageData() {
  const auto& info = GameData::Instance()._userInfo;
  std::vector<MissionData> weekly, regular;
  if (info && info->userMissionWeeklyList) {
    for (const auto& r : *info->userMissionWeeklyList) {
      if (!r) continue;
      auto mst = MasterOf(r->missionId);
      if (!mst) continue;
      weekly.push_back(
          {r->missionSeq, r->missionId, r->progressValue, r->targetValue, r->status, "", mst});
    }
  }
  if (info && info->userMissionNormalList) {
    for (const auto& r : *info->userMissionNormalList) {
      if (!r) continue;
      auto mst = MasterOf(r->missionId);
      if (!mst) continue;
      // The sequence is 0 because regular missions are claimed by missionId; only weekly ones are
      // claimed by missionSeq.
      regular.push_back({0, r->missionId, r->progressValue, r->targetValue, r->status, "", mst});
    }
  }
  auto fill = [&](PageType type, std::vector<MissionData> datas) {
    Sort(datas);
    MissionPage& p = missionPages[type];
    p.missionDatas = std::move(datas);
    p.count = static_cast<int>(p.missionDatas.size());
    // An empty tab is on page 0 of 0, which disables both page buttons.
    p.page = p.count > 0 ? 1 : 0;
    // Division rounded up: no rows give 0 pages, kPageSize rows give 1 and one row more gives 2.
    p.maxPage = (p.count + kPageSize - 1) / kPageSize;
    const bool claimable = std::any_of(p.missionDatas.begin(), p.missionDatas.end(),
                                       [](const MissionData& d) { return d.status == 1; });
    // The mark covers the whole tab, so it can be lit while the page in view has nothing to claim.
    if (goExclamations[type]) goExclamations[type]->SetActive(claimable);
  };
  fill(page_weekly, std::move(weekly));
  fill(page_regular, std::move(regular));
  ShowPageType();
}

// Shows the current tab's scroll area alone, then redraws its rows, since the page may have
// changed too.
void Mission::ShowPageType() {
  for (int i = 0; i < page_max; ++i)
    if (auto& s = missionPages[static_cast<std::size_t>(i)].scroll) s->SetActive(i == pageType);
  UpdateList();
}

void Mission::UpdateList() {
  MissionPage& p = missionPages[pageType];
  // An empty tab reads 1/1 instead of 0/0.
  if (txtPageNow) txtPageNow->text = mallowfen::Format("{0}", std::max(1, p.page));
  if (txtPageMax) txtPageMax->text = mallowfen::Format("{0}", std::max(1, p.maxPage));
  engine::Node* content = p.content.get();
  // The existing rows are listed before new ones are made, so a row created below is neither
  // reused nor removed in the same pass.
  std::vector<engine::Node*> rows;
  if (content)
    for (std::size_t i = 0; i < content->childCount(); ++i)
      rows.push_back(content->GetChild(i));
  std::size_t used = 0;
  // Page 2 runs from index kPageSize up to 2 * kPageSize or the count, whichever is less. On page
  // 0 `first` is negative and `end` is 0, so the loop does not run.
  const int first = kPageSize * (p.page - 1);
  const int end = std::min(kPageSize * p.page, p.count);
  bool claimable = false;
  engine::Ref<Mission> self(this);
  for (int i = std::max(0, first); content && i < end; ++i) {
    MissionItem* row = nullptr;
    // Takes the old rows in order and creates new ones only when they run out.
    while (used < rows.size() && !row)
      row = rows[used++]->GetComponent<MissionItem>();
    if (!row) row = &engine::Instantiate(prefabItem, *content);
    // Names restart on each page: its first row has index 0 whatever its place in the whole list.
    row->node().SetName(ui::ItemName(i - first));
    const MissionData& d = p.missionDatas[static_cast<std::size_t>(i)];
    // Looks at this page only, matching OnAllReceive, which claims no more than the page in view.
    claimable |= d.status == 1;
    row->SetData(d, [self](const MissionData& m) {
      if (Mission* mission = self.get()) mission->OnReceive(m);
    });
  }
  // Rows left over from a longer page are switched off first, so they vanish without depending on
  // when Destroy takes effect.
  for (std::size_t k = used; k < rows.size(); ++k) {
    rows[k]->SetActive(false);
    rows[k]->Destroy();
  }
  if (goNothing) goNothing->SetActive(p.count == 0);
  if (engine::Node* scroll = p.scroll.get())
    if (auto* view = scroll->GetComponent<engine::ScrollView>())
      view->SetVerticalNormalizedPosition(1);
  // The same limits as in OnForward and OnNext, so a button that can be pressed has a page to go
  // to.
  if (btnForward) btnForward->SetInteractable(p.page > 1);
  if (btnNext) btnNext->SetInteractable(p.page < p.maxPage);
  if (btnReceive) btnReceive->SetInteractable(claimable);
}

// The current tab and an index out of range are refused before the sound. Each tab keeps its own
// page number, so switching back returns to the page left there.
void Mission::OnChangePageType(int type) {
  if (type == pageType || type < 0 || type >= page_max) return;
  popupsound::Button();
  pageType = static_cast<PageType>(type);
  ShowPageType();
}

void Mission::OnForward() {
  MissionPage& p = missionPages[pageType];
  if (p.page <= 1) return;
  popupsound::Button();
  --p.page;
  ShowPageType();
}

void Mission::OnNext() {
  MissionPage& p = missionPages[pageType];
  if (p.page >= p.maxPage) return;
  popupsound::Button();
  ++p.page;
  ShowPageType();
}

// The tab decides which key is sent. Reading pageType at the tap is enough, as only the current
// tab's rows are on screen.
void Mission::OnReceive(const MissionData& data) {
  popupsound::Button();
  if (pageType == page_weekly) {
    Receive(mallowfen::Format("{0}", data.missionSeq), "");
  } else {
    Receive("", mallowfen::Format("{0}", data.missionId));
  }
}

// Joins the keys of the page's claimable rows with "|": sequences 12 and 15 are sent as "12|15" in
// one request.
void Mission::OnAllReceive() {
  popupsound::Button();
  const MissionPage& p = missionPages[pageType];
  std::string joined;
  const int first = kPageSize * (p.page - 1);
  const int end = std::min(kPageSize * p.page, p.count);
  for (int i = std::max(0, first); i < end; ++i) {
    const MissionData& d = p.missionDatas[static_cast<std::size_t>(i)];
    if (d.status != 1) continue;
    if (!joined.empty()) joined += "|";
    joined += pageType == page_weekly ? mallowfen::Format("{0}", d.missionSeq)
                                      : mallowfen::Format("{0}", d.missionId);
  }
  // With nothing to claim, no request goes out.
  if (joined.empty()) return;
  if (pageType == page_weekly) {
    Receive(joined, "");
  } else {
    Receive("", joined);
  }
}

// Callers fill one of the two strings and leave the other empty, so a request concerns one tab.
void Mission::Receive(const std::string& missionSeqs, const std::string& missionIds) {
  Client* client = Client::Instance();
  if (!client) return;
  if (client->ReceiveMissionReward(missionSeqs, missionIds, "",
                                   IndicatorReply(this, &Mission::OnReceiveMissionReward)))
    Indicator::Show(1.0f);
}

// A failure keeps the list as it was. Success redraws from GameData, which returns both tabs to
// page 1 and updates the marks.
void Mission::OnReceiveMissionReward(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::receiveMissionReward> message) {
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  SetPageData();
}

void Mission::OnClose() {
  popupsound::Button();
  Close();
}

// --- Template

engine::Template<Mission> MissionTemplate() {
  return {
      "Mission", [](engine::Node& root) -> Mission& {
        popupui::Panel(root, {600, 1040});
        auto& self = root.AddComponent<Mission>();
        self.prefabItem = MissionItemTemplate();
        self.prefabPresentBoxAlert = PresentBoxAlertTemplate();
        popupui::Text(root, "txtTitle", {.pos = {0, 480}, .size = {560, 50}}, 32, "ミッション");
        const char* tabNames[] = {"ウィークリー", "ミッション"};
        // The index doubles as the PageType passed to OnChangePageType, so the captions must keep
        // that order. The tabs are centred at x = -140 and 140.
        for (int i = 0; i < Mission::page_max; ++i) {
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
        engine::Node& parent = ui::Box(root, "scrollParent", {.pos = {0, 20}, .size = {560, 700}});
        self.goScrollParent = parent;
        // Both scroll areas fill the same box; ShowPageType keeps one of them visible.
        for (int i = 0; i < Mission::page_max; ++i) {
          engine::Image& frame = ui::Image(parent, i == 0 ? "scroll0" : "scroll1", ui::Fill(),
                                           nullptr, engine::Color(1, 1, 1, 0.01f));
          engine::Node& box = frame.node();
          box.AddComponent<engine::Mask>();
          auto& scroll = box.AddComponent<engine::ScrollView>();
          scroll.horizontal = false;
          engine::Node& c = ui::Box(box, "content",
                                    {.size = {0, 0},
                                     .anchor = ui::kTopLeft,
                                     .pivot = ui::kTop,
                                     .anchorMax = ui::kTopRight});
          auto& column = c.AddComponent<engine::VerticalLayoutGroup>();
          // Rows keep their own height, and the fitter below sizes the content to their sum plus
          // the spacing.
          column.childForceExpandHeight = false;
          column.childControlHeight = false;
          column.spacing = 8;
          c.AddComponent<engine::ContentSizeFitter>().verticalFit =
              engine::ContentSizeFitter::FitMode::PreferredSize;
          scroll.content = &c;
          self.missionPages[static_cast<std::size_t>(i)].scroll = box;
          self.missionPages[static_cast<std::size_t>(i)].content = c;
        }
        engine::Text& nothing = popupui::Text(
            root, "goNothing", {.pos = {0, 20}, .size = {560, 60}}, 26, "ミッションはありません");
        nothing.alignment = engine::TextAnchor::MiddleCenter;
        // Hidden at first, so the text does not claim an empty list before the reply is in.
        nothing.node().SetActive(false);
        self.goNothing = nothing.node();
        engine::Button& forward = popupui::CaptionButton(
            root, "btnForward", {.pos = {-200, -375}, .size = {90, 60}}, "<");
        forward.onClick.AddListener([&self] { self.OnForward(); });
        self.btnForward = forward;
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
        // Off until UpdateList finds a claimable row on the page.
        all.SetInteractable(false);
        self.btnReceive = all;
        popupui::CaptionButton(root, "btnClose", {.pos = {-150, -460}, .size = {200, 72}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
