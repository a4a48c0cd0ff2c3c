/*
 * Drives the grand-prix popup from one server record and the shared player data. ShowGrandPrix
 * stores the record, prepares the deck panels and fills the texts; from then on Update counts the
 * event and the charm down against the clock and switches the buttons to match. A used charm
 * brings a new record, which is drawn the same way. Deck choices change the player's data at once,
 * and Close either sends the change or puts back the deck noted at opening.
 */
#include "home/grandprix/GrandPrix.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "api/Client.h"
#include "api/protocol/useGpItem.h"
#include "app/TitleScene.h"
#include "collection/deck/CardDeckGP.h"
#include "data/GameData.h"
#include "data/model/EventRecords.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/DateClock.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "home/grandprix/GrandPrixDeckCommit.h"
#include "home/notice/EventNoticeInfo.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"

namespace {

// The four highest classes may use a charm.
constexpr int kLowestClassWithItem = 4;
// Less than this of the event left: the charm ends with the event.
constexpr int kItemSeconds = 3600;
// Normal decks below this id, second decks from it.
constexpr int kFirstSecondDeckId = 101;

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

userData* User() {
  return GameData::Instance()._userData.get();
}

int64_t WholeSecondsSince(GrandPrix::Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::seconds>(engine::DateClock::Now() - since).count();
}

void Show(engine::Node* node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

std::string GrandPrixRankText(int ownRanking) {
  if (ownRanking <= 0) return "ー位";
  return mallowfen::Format("{0}{1}", ownRanking, "位");
}

std::string GrandPrixItemTimeText(int seconds) {
  if (seconds < 60) return mallowfen::Format("残り {0}秒", seconds);
  return mallowfen::Format("残り {0}分", seconds / 60);
}

// The deck's own type decides when the player has a deck with this id, so a listed deck 120 of
// type 1 is normal. Only an id not in the list falls back to the range: 100 is normal, 101 is
// second.
bool GrandPrix::IsNormal(int deckId) {
  const auto& info = GameData::Instance()._userInfo;
  if (info && info->userIdolCardDeckList)
    if (auto deck = info->userIdolCardDeckList->FindById(deckId)) return deck->deckType == 1;
  return deckId < kFirstSecondDeckId;
}

void GrandPrix::ShowGrandPrix(std::shared_ptr<::gpInfo> info) {
  if (!info) {
    Debug::LogWarning("GrandPrix: no record to show");
    return;
  }
  // Both calls below read the record, and SetGrandPrixInfo also reads disableForced, which
  // Initialize sets, so this order must stay.
  gpInfo = std::move(info);
  Initialize();
  SetGrandPrixInfo();
}

void GrandPrix::Initialize() {
  userData* user = User();
  // The deck the popup opened with; Close compares against it and falls back to it. It must be
  // taken before a tab can change gpCardDeckId.
  backUpDeckId = user ? user->gpCardDeckId : 0;
  if (deckNormal) deckNormal->Initialize(gpInfo->gpTokkoCardName);
  if (deckSec) deckSec->Initialize(gpInfo->gpTokkoCardName);
  if (IsNormal(backUpDeckId)) {
    if (deckNormal) deckNormal->SetData(true);
  } else if (deckSec) {
    deckSec->SetData(false);
  }
  Inited = true;
  disableForced = gpInfo->endGpEventRemainSec <= 0;
}

void GrandPrix::SetGrandPrixInfo() {
  if (!gpInfo) return;
  const ::gpInfo& info = *gpInfo;
  lastDate = engine::DateClock::Now();
  // The record's seconds count from this moment, so both start times are taken anew for each
  // record. An old endDate with a new endGpEventRemainSec would subtract the elapsed time twice.
  endDate = lastDate;
  endTime = std::max(0, info.endGpEventRemainSec);
  if (txtTitle) txtTitle->text = info.cheeringMsg;
  if (txtDetails)
    txtDetails->text =
        "イベント期間：<color=#FBFF8E>" + info.openDt + "</color>\n" +
        "現在のランキング：<color=#FBFF8E>" + GrandPrixRankText(info.ownRanking) + "</color>　" +
        mallowfen::Format("{0}<color=#FBFF8E>{1}</color>", "累計グランプリPt：", info.totalGpPoint);
  if (btnUseItem) {
    btnUseItem->node().SetActive(info.canUseGpDecItem);
    btnUseItem->SetInteractable(info.classType <= kLowestClassWithItem && !disableForced);
  }
  if (btnExchange) {
    btnExchange->node().SetActive(info.canUseGpDecItem && info.gpDecItemCnt <= 0);
    btnExchange->SetInteractable(!disableForced);
  }
  if (txtItemCnt) txtItemCnt->text = mallowfen::Format("{0}", info.gpDecItemCnt);

  // The class pictures only for a class of the table; any other value of
  // the server's shows neither.
  const bool known = info.classType >= 1 && info.classType <= kClassCount;
  const SPClass* sp = known ? &spClasses[static_cast<std::size_t>(info.classType - 1)] : nullptr;
  if (gpClass.imgIcon) {
    if (sp) gpClass.imgIcon->SetSprite(sp->iconClass);
    gpClass.imgIcon->node().SetActive(sp != nullptr);
  }
  if (gpClass.imgTxt) {
    if (sp) gpClass.imgTxt->SetSprite(sp->txtClass);
    gpClass.imgTxt->node().SetActive(sp != nullptr);
  }

  // The highest class has no next class, so no gauge.
  if (info.classType != 1) {
    // Dividing as double keeps the fraction: 150 of 200 points fill 0.75. Points past the goal are
    // held at 1, and a goal of 0 or less leaves the gauge empty instead of being divided by.
    float fill = 0;
    if (info.nextClassPt > 0)
      fill = static_cast<float>(std::clamp(
          static_cast<double>(info.classPt) / static_cast<double>(info.nextClassPt), 0.0, 1.0));
    if (imgExpGauge) imgExpGauge->SetFillAmount(fill);
    if (txtExp) txtExp->text = mallowfen::Format("{0} / {1}", info.classPt, info.nextClassPt);
  }
  Show(goExp.get(), info.classType != 1);
}

// Runs each frame from Update with whether no charm is running, so the use button gives way to the
// charm's time while one runs. The exchange button needs an empty stock as well.
void GrandPrix::SetUseItemButton(bool canUseGpDecItem) {
  if (!gpInfo) return;
  if (btnUseItem) {
    btnUseItem->node().SetActive(canUseGpDecItem);
    btnUseItem->SetInteractable(gpInfo->classType <= kLowestClassWithItem && !disableForced);
  }
  if (btnExchange) {
    btnExchange->node().SetActive(canUseGpDecItem && gpInfo->gpDecItemCnt <= 0);
    btnExchange->SetInteractable(!disableForced);
  }
}

void GrandPrix::Update() {
  if (!Inited || !gpInfo) return;
  LightTabs();
  userData* user = User();
  if (user && user->updateGP) {
    // The flag marks a fresh remainSecGpItem, so the charm's start time moves to now before the
    // remainder is worked out. Clearing it keeps the countdown from restarting every frame.
    user->updateGP = false;
    lastDate = engine::DateClock::Now();
  }
  // Counted in 64 bits from the received value, which is left as it is until the charm ends: 3600
  // received and 95 seconds gone leave 3505, shown as 58 minutes.
  const int64_t charm = (user ? int64_t{user->remainSecGpItem} : 0) - WholeSecondsSince(lastDate);
  endTime = static_cast<int>(
      std::max<int64_t>(0, int64_t{gpInfo->endGpEventRemainSec} - WholeSecondsSince(endDate)));
  if (charm <= 0) {
    if (user) user->remainSecGpItem = 0;
  } else if (txtImteUseTime) {
    txtImteUseTime->text = GrandPrixItemTimeText(static_cast<int>(charm));
  }
  // Writing the zero into the record makes the end final: even if the clock is set back and
  // endTime grows again, disableForced stays true until a new record comes.
  if (endTime <= 0) gpInfo->endGpEventRemainSec = 0;
  disableForced = gpInfo->endGpEventRemainSec <= 0;
  SetUseItemButton(charm <= 0);
}

void GrandPrix::LightTabs() {
  constexpr engine::Color lit = engine::Color::FromRGBA8(0xC8, 0x5A, 0x9A);
  constexpr engine::Color dim = engine::Color::FromRGBA8(0x9A, 0x90, 0xA8);
  if (tabNormal) tabNormal->SetColor(deckNormal && deckNormal->node().activeSelf() ? lit : dim);
  if (tabSec) tabSec->SetColor(deckSec && deckSec->node().activeSelf() ? lit : dim);
}

void GrandPrix::OnUseItem() {
  ButtonSound();
  // Update keeps endTime current, so the text fits the time left at the tap. Exactly 3600 seconds
  // still gets the ordinary question, 3599 the warning.
  const char* text = endTime < kItemSeconds
                         ? "イベントの終了まで60分を切っています。\n\n「栄光のお守り」を使用すると"
                           "、イベントの終了と\n"
                           "同時に効果が切れますがよろしいですか？"
                         : "「栄光のお守り」を使用すると\n60分間グランプリPtが減りません。\n\n"
                           "「栄光のお守り」を使用しますか？";
  MenuPopup::ShowDialogOKCancel(
      "", text,
      [self = engine::Ref<GrandPrix>(this)](bool ok) {
        // The dialog may be answered after the popup is gone, so the Ref is tested first.
        if (self) self->OnUseItemAnswer(ok);
      },
      false);
}

void GrandPrix::OnUseItemAnswer(bool ok) {
  if (!ok) return;
  Client* client = Client::Instance();
  if (!client) return;
  if (client->UseGpItem(IndicatorReply(this, &GrandPrix::OnUseGpItem))) Indicator::Show(1.0f);
}

void GrandPrix::OnUseGpItem(ClientBase::RESULTTYPE result,
                            std::shared_ptr<mallowfen::protocol::useGpItem> message) {
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  // The same reply refreshed the player's data, which restarts the charm's
  // countdown on the next frame.
  if (!message->gpInfo) return;
  gpInfo = message->gpInfo;
  SetGrandPrixInfo();
}

void GrandPrix::OnChangeDeckType(bool normal) {
  ButtonSound();
  userData* user = User();
  if (!user) return;
  // The choice stays local; Close tells the server. The id 100 is moved by
  // neither tab.
  if (normal) {
    if (!deckNormal) return;
    // An id already on this side is kept: from 103 the normal tab moves to 1, while 2 stays 2.
    if (user->gpCardDeckId > 100) user->gpCardDeckId = 1;
    if (deckSec) deckSec->Hide();
    deckNormal->SetData(true);
  } else {
    if (!deckSec) return;  // a template without the second deck
    if (user->gpCardDeckId < 100) user->gpCardDeckId = kFirstSecondDeckId;
    if (deckNormal) deckNormal->Hide();
    deckSec->SetData(false);
  }
}

void GrandPrix::Close() {
  if (closed_) return;
  closed_ = true;
  userData* user = User();
  // Without Initialize, backUpDeckId is still 0 and would be written over the player's deck.
  if (user && Inited) {
    CardDeckGP* panel = IsNormal(user->gpCardDeckId) ? deckNormal.get() : deckSec.get();
    const auto [changed, deckId] =
        panel ? panel->IsChanged(backUpDeckId) : std::pair<bool, int>{false, 0};
    // Unless a change goes to the server, the server keeps the deck the
    // popup opened with, and so does the player's data.
    if (!changed || !GrandPrixDeckCommit::Send(deckId, backUpDeckId))
      user->gpCardDeckId = backUpDeckId;
  }
  AbstractPopup::Close();
}

void GrandPrix::OnExchange() {
  ButtonSound();
  // Closing first settles the deck choice before the next screen opens.
  Close();
  if (TitleScene* scene = TitleScene::Instance()) scene->ShowExchange(2);
}

void GrandPrix::OnRanking() {
  ButtonSound();
  Close();
  MenuPopup::ShowRanking();
}

void GrandPrix::OnGrandPrixInfo() {
  ButtonSound();
  if (gpInfo) EventNoticeInfo::Open(gpInfo->noticeId, true);
}

void GrandPrix::OnClose() {
  ButtonSound();
  Close();
}
