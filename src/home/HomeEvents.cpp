// Home's handlers of the timed events' buttons: each asks for its event's
// state under the busy indicator and opens the event's popup.
#include <memory>

#include "api/Client.h"
#include "api/protocol/getMultiBasicEventInfo.h"
#include "api/protocol/getMultiSpecialEventInfo.h"
#include "data/model/EventRecords.h"
#include "foundation/ConstDefine.h"
#include "home/Home.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"

namespace {

// The event types of the event commands.
constexpr int kSpecialEventType = 1;
// The challenge, lottery and grand prix buttons share GetMultiBasicEventInfo, so this number alone
// tells the request which event is meant.
constexpr int kChallengeEventType = 6;
constexpr int kLotteryEventType = 7;

// Each button handler calls this first, so the tap is heard even when there is no client and
// nothing is requested.
void EventButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace

// The indicator is shown only if the request call returns true; otherwise no busy state is left
// waiting for a reply.
void Home::On13thSpecial() {
  EventButtonSound();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->GetMultiSpecialEventInfo(kSpecialEventType,
                                       IndicatorReply(this, &Home::OnSpecialEventInfo)))
    Indicator::Show(1.0f);
}

void Home::OnSpecialEventInfo(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::getMultiSpecialEventInfo> message) {
  // SUCCESS without a message also counts as a failure, so message can be dereferenced below.
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  // A successful reply without idol13thGen opens nothing and shows no error.
  if (message->idol13thGen) MenuPopup::ShowSpecialEvent(message->idol13thGen);
}

void Home::OnLottery() {
  EventButtonSound();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->GetMultiBasicEventInfo(kLotteryEventType, IndicatorReply(this, &Home::OnLotteryInfo)))
    Indicator::Show(1.0f);
}

// With remainDayCnt 0 and isTallying true the ticket popup still opens; with 0 and false the
// result is shown.
void Home::OnLotteryInfo(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::getMultiBasicEventInfo> message) {
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  // The reference points into message, which this function holds by value, so it stays valid for
  // the whole call.
  const auto& info = message->lotteryInfo;
  if (!info) return;
  // Tickets while days remain or the draw is tallied, then the result.
  if (info->remainDayCnt > 0 || info->isTallying)
    MenuPopup::ShowLottery(info);
  else
    MenuPopup::ShowLotteryResult(info);
}

// Takes its event type from ConstDefine, unlike the handlers that use the constants above.
void Home::OnGrandPrix() {
  EventButtonSound();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->GetMultiBasicEventInfo(ConstDefine::BASIC_EVTTYPE_GRANDPRIX,
                                     IndicatorReply(this, &Home::OnGpInfo)))
    Indicator::Show(1.0f);
}

void Home::OnGpInfo(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::getMultiBasicEventInfo> message) {
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  // The reply type is shared with the lottery and the challenge; this handler reads only gpInfo
  // and opens nothing when it is null.
  if (message->gpInfo) MenuPopup::ShowGrandPrix(message->gpInfo);
}

void Home::OnChallenge() {
  EventButtonSound();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->GetMultiBasicEventInfo(kChallengeEventType,
                                     IndicatorReply(this, &Home::OnChallengeInfo)))
    Indicator::Show(1.0f);
}

void Home::OnChallengeInfo(ClientBase::RESULTTYPE result,
                           std::shared_ptr<mallowfen::protocol::getMultiBasicEventInfo> message) {
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  // Reads only minChalleInfo from the shared reply type; null leaves Home as it was.
  if (message->minChalleInfo) MenuPopup::ShowChallenge(message->minChalleInfo);
}
