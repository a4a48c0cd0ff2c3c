/*
 * Shows the server's rankings in one popup by swapping views under rankingNode. Each request goes
 * through GetGameRanking and comes back in OnGameRanking, which hides all views and then either
 * rebuilds requestDataList and shows the event list, or stores the type in requestType and shows
 * the view for it. Moving between a ranking and its detail is arithmetic on requestType: ten more
 * goes down, ten less comes back. Views are made on first use and kept for later replies. Banner
 * pictures load one by one in a routine that shares its entries with the list.
 */
#include "social/ranking/Ranking.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/getGameRanking.h"
#include "data/model/top100.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "services/image/WebImageLoader.h"
#include "social/ranking/RankingEvent.h"
#include "social/ranking/RankingList.h"
#include "social/ranking/RankingMember.h"
#include "social/ranking/RankingOshimen.h"
#include "social/ranking/RankingTeam.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

using mallowfen::protocol::getGameRanking;
using Type = getGameRanking::RANKING_TYPE;

// Only the first call sends the request; shown_ is not reset in this code, so later calls do
// nothing.
void Ranking::Show() {
  if (shown_) return;
  shown_ = true;
  GetGameRanking(Type::ShowFirst, 0, 0);
}

// An id that does not apply is passed as 0: OnMember sends no team, OnTeam no member, and the list
// request neither. The indicator is shown only when the client call returns true.
void Ranking::GetGameRanking(int rankingType, int memberId, int teamType) {
  Client* client = Client::Instance();
  if (!client) return;
  if (client->GetGameRanking(rankingType, memberId, teamType,
                             IndicatorReply(this, &Ranking::OnGameRanking)))
    Indicator::Show(1.0f);
}

// Views are made on demand, so each Ref may still be null here. A new view type has to be added to
// this method, or it would stay visible behind the next one.
void Ranking::HideAll() {
  for (engine::Ref<RankingList>* v : {&normalRankingList, &specialRankingList})
    if (*v) (*v)->Hide();
  for (engine::Ref<RankingMember>* v : {&memberRankingList, &teamIdolRankingList, &tgcRankingList})
    if (*v) (*v)->Hide();
  if (oshimenRankingList) oshimenRankingList->Hide();
  if (eventRankingList) eventRankingList->Hide();
  if (teamRankingList) teamRankingList->Hide();
}

// Returns the first entry of that type, or null when the last list did not offer it. The normal,
// special and member-choice views then get an empty title, while the fan, team and team-member
// views are not shown.
std::shared_ptr<Ranking::RequestRankingData> Ranking::Entry(int type) const {
  for (const auto& entry : requestDataList)
    if (entry && entry->type == type) return entry;
  return nullptr;
}

// The normal and special rankings share one view class, so the slot decides which instance is
// meant and the name tells their nodes apart. rankingNode must be set, as it is dereferenced
// without a check; OnGameRanking tests it beforehand.
RankingList& Ranking::Normal(engine::Ref<RankingList>& slot, const char* name) {
  if (!slot) {
    RankingList& view = engine::Instantiate(RankingListTemplate(), *rankingNode);
    view.node().SetName(name);
    // Made inactive, so that an unfilled view does not appear before its Show is called.
    view.node().SetActive(false);
    slot = &view;
  }
  return *slot;
}

// Works like Normal, for the three slots that use the member view. Separate instances let each
// keep its own node name and contents.
RankingMember& Ranking::Member(engine::Ref<RankingMember>& slot, const char* name) {
  if (!slot) {
    RankingMember& view = engine::Instantiate(RankingMemberTemplate(), *rankingNode);
    view.node().SetName(name);
    view.node().SetActive(false);
    slot = &view;
  }
  return *slot;
}

RankingEvent& Ranking::Events() {
  if (!eventRankingList) {
    RankingEvent& view = engine::Instantiate(RankingEventTemplate(), *rankingNode);
    view.node().SetActive(false);
    eventRankingList = &view;
  }
  return *eventRankingList;
}

// The views are hidden before the result is looked at, so an error dialog does not stand over an
// old ranking.
void Ranking::OnGameRanking(ClientBase::RESULTTYPE result,
                            std::shared_ptr<getGameRanking> message) {
  HideAll();
  if (result != ClientBase::SUCCESS || !message) {
    // Dismissing the dialog closes the whole ranking popup. The Ref is tested because the popup
    // may be gone by then. A success without a message ends here too.
    engine::Ref<Ranking> self(this);
    MenuPopup::ShowAPIErrorDialog(
        result, std::move(message),
        [self](int) {
          if (self) self->Close();
        },
        false);
    return;
  }
  if (!rankingNode) return;
  const int type = message->rankingType;
  engine::Ref<Ranking> self(this);
  // The way back from a top-level ranking: it shows the list already held in requestDataList,
  // without a request.
  auto toEvents = [self] {
    if (self) self->ShowOtherRanking();
  };
  // The way back from a detail view: it asks the server again for the ranking ten types below.
  auto back = [self] {
    if (self) self->OnReturn();
  };
  // A missing entry gives an empty title instead of keeping the ranking from being shown.
  auto title = [](const std::shared_ptr<RequestRankingData>& e) {
    return e ? e->eventName : std::string();
  };
  if (type == Type::ShowFirst) {
    requestDataList.clear();
    // A reply without the list offers nothing.
    if (message->canRequestRankingTypeList) {
      for (const auto& r : *message->canRequestRankingTypeList) {
        if (!r) continue;
        auto entry = std::make_shared<RequestRankingData>();
        entry->type = r->rankingType;
        entry->imgUrl = r->imageUrl;
        entry->eventName = r->eventName;
        entry->openDt = r->openDt;
        entry->isTallying = r->isTallying;
        entry->teamRankingType = r->teamRankingType;
        entry->medal = r->medal;
        entry->imgTeamUrl = r->imageUrl2;
        entry->msg = r->msg;
        entry->withinType = r->withinType;
        requestDataList.push_back(std::move(entry));
      }
    }
    // The banners of an earlier list are not waited for any more.
    if (WebImageLoader* loader = WebImageLoader::Instance()) loader->Cancel(*this);
    // The earlier routine works on its own copy of the old list and finds rows by type, so if left
    // running it could put old banners on the new rows.
    StopAllRoutines();
    StartRoutine(DownloadBanners(requestDataList));
    ShowOtherRanking();
    return;
  }
  // Set only for real rankings, not for the list reply, because OnMember, OnTeam and OnReturn
  // compute their next type from it.
  requestType = type;
  auto member = [&](engine::Ref<RankingMember>& slot, const char* name,
                    std::shared_ptr<OnlyIdolRankingList> list, bool details) {
    // The members of a team are not looked up under their own type but under the team ranking they
    // were opened from, ten below: type 15 would use entry 5. They also return there through back,
    // while the other member views return to the event list.
    const bool teamIdol = type == Type::CurrentTeamIdol || type == Type::PastTeamIdol;
    auto entry = Entry(teamIdol ? type - 10 : type);
    if (!entry) return;
    Member(slot, name)
        .Show(std::move(list), entry->eventName, details, entry->withinType,
              teamIdol ? RankingMember::OnReturn(back) : RankingMember::OnReturn(toEvents));
  };
  switch (type) {
    case Type::CurrentNormal:
    case Type::PastNormal:
      Normal(normalRankingList, "RankingList")
          .Show(type == Type::CurrentNormal ? message->currentNormalRanking
                                            : message->pastNormalRanking,
                title(Entry(type)), toEvents);
      break;
    // A special ranking takes its title from the entry ten types below and returns there through
    // back.
    case Type::CurrentSpecial:
    case Type::PastSpecial:
      Normal(specialRankingList, "RankingSpecialList")
          .Show(type == Type::CurrentSpecial ? message->currentSpecialRanking
                                             : message->pastSpecialRanking,
                title(Entry(type - 10)), back);
      break;
    case Type::CurrentIdol:
    case Type::PastIdol: {
      if (!oshimenRankingList) {
        RankingOshimen& view = engine::Instantiate(RankingOshimenTemplate(), *rankingNode);
        view.node().SetActive(false);
        oshimenRankingList = &view;
      }
      oshimenRankingList->Show(
          type == Type::CurrentIdol ? message->currentIdolRankingList
                                    : message->pastIdolRankingList,
          title(Entry(type)),
          [self](int memberId) {
            if (self) self->OnMember(memberId);
          },
          toEvents);
      break;
    }
    // The only member view that is shown with details set to true.
    case Type::CurrentOnly:
    case Type::PastOnly:
      member(memberRankingList, "RankingMember",
             type == Type::CurrentOnly ? message->currentOnlyIdolRankingList
                                       : message->pastOnlyIdolRankingList,
             true);
      break;
    case Type::CurrentTeamIdol:
    case Type::PastTeamIdol:
      member(teamIdolRankingList, "RankingTeamIdol",
             type == Type::CurrentTeamIdol ? message->currentTeamIdolRankingList
                                           : message->pastTeamIdolRankingList,
             false);
      break;
    case Type::CurrentTgc:
    case Type::PastTgc:
      member(tgcRankingList, "RankingTgc",
             type == Type::CurrentTgc ? message->currentTgcIdolRankingList
                                      : message->pastTgcIdolRankingList,
             false);
      break;
    case Type::CurrentTeam:
    case Type::PastTeam: {
      // The entry supplies the team ranking type, picture, message and medal besides the title, so
      // without it the view is not shown.
      auto entry = Entry(type);
      if (!entry) break;
      if (!teamRankingList) {
        RankingTeam& view = engine::Instantiate(RankingTeamTemplate(), *rankingNode);
        view.node().SetActive(false);
        teamRankingList = &view;
      }
      teamRankingList->Show(
          type == Type::CurrentTeam ? message->currentTeamRankingList
                                    : message->pastTeamRankingList,
          entry->teamRankingType, entry->eventName, entry->imgTeamUrl, entry->msg, entry->medal,
          [self](int teamType) {
            if (self) self->OnTeam(teamType);
          },
          toEvents);
      break;
    }
    default:
      break;  // a type without a view shows nothing
  }
}

// Shows the stored list, with whatever banners have arrived so far, and sends no request. It hides
// the views itself because the button and the return callbacks come here without passing through
// OnGameRanking.
void Ranking::ShowOtherRanking() {
  HideAll();
  if (!rankingNode) return;
  engine::Ref<Ranking> self(this);
  Events().Show(requestDataList, [self](int type) {
    if (self) self->OnSelectEvent(type);
  });
}

// Takes the list by value because the routine lives on after the call that started it. The entries
// themselves are shared, so a banner stored here is also seen through requestDataList.
engine::Routine Ranking::DownloadBanners(std::vector<std::shared_ptr<RequestRankingData>> list) {
  for (const auto& entry : list) {
    if (!entry || entry->imgUrl.empty()) continue;
    struct Answer {
      bool done = false;
      engine::SpritePtr sprite;
    };
    // Shared between the routine and the load callback, so that the callback still has valid
    // memory to write to if the routine is stopped first.
    auto answer = std::make_shared<Answer>();
    // One banner at a time; the request belongs to this popup, so none
    // answers once it is closed.
    WebImageLoader::Ensure().Load(entry->imgUrl, *this, [answer](engine::SpritePtr sprite) {
      answer->sprite = std::move(sprite);
      answer->done = true;
    });
    // A named awaitable: g++ 12 mishandles a temporary one inside a loop.
    auto arrived = engine::WaitUntil{[answer] { return answer->done; }};
    co_await arrived;
    if (!answer->sprite) continue;  // not had: the row stays without its banner
    // Kept in the entry, so a list shown later already has the banner; the next line passes it to
    // the list view that exists now.
    entry->texture = answer->sprite;
    if (eventRankingList) eventRankingList->SetTexture(entry->type, answer->sprite);
  }
}

// Uses Instance rather than Ensure when cancelling, so closing does not create a loader just to
// cancel nothing.
void Ranking::OnClose() {
  popupsound::Button();
  if (WebImageLoader* loader = WebImageLoader::Instance()) loader->Cancel(*this);
  Close();
}

void Ranking::OnOtherRanking() {
  popupsound::Button();
  ShowOtherRanking();
}

void Ranking::OnSelectEvent(int rankingType) {
  popupsound::Button();
  GetGameRanking(rankingType, 0, 0);
}

// Wired to the member-choice view only, so requestType is then the current or past ranking of that
// view, and ten more asks for the chosen member's detail: from type 3 it would request 13.
void Ranking::OnMember(int memberId) {
  popupsound::Button();
  GetGameRanking(requestType + 10, memberId, 0);
}

// The same step for the team view, with the team id in the last argument and no member.
void Ranking::OnTeam(int teamType) {
  popupsound::Button();
  GetGameRanking(requestType + 10, 0, teamType);
}

// Undoes the step of OnMember or OnTeam: from type 15 it would ask for 5. The ids are 0 because
// the ranking above is not tied to one member or team.
void Ranking::OnReturn() {
  popupsound::Button();
  GetGameRanking(requestType - 10, 0, 0);
}

// Builds only the frame and its two buttons. rankingNode starts as an empty box, and the views are
// added to it as replies need them.
engine::Template<Ranking> RankingTemplate() {
  return {
      "Ranking", [](engine::Node& root) -> Ranking& {
        popupui::Panel(root, {600, 1000});
        auto& self = root.AddComponent<Ranking>();
        popupui::Text(root, "txtTitle", {.pos = {0, 460}, .size = {400, 56}}, 34, "ランキング");
        self.rankingNode = &ui::Box(root, "rankingNode", {.pos = {0, -10}, .size = {560, 860}});
        popupui::CaptionButton(root, "btnOtherRanking", {.pos = {-130, -470}, .size = {240, 50}},
                               "他のランキング", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnOtherRanking(); });
        popupui::CaptionButton(root, "btnClose", {.pos = {130, -470}, .size = {200, 50}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
