/*
 * Runs the moves between scenes and the start and end of matches. The three scene loads share
 * CloseAndLoad, which leaves through the curtain when the scene has one. An offline start goes
 * from the request to its reply, sets up Game from that reply and only then loads the match scene,
 * while a timeout loops back to the request. An online start reads the server address from
 * GameData, fetches it once if it is missing, and hands over to the socket. Awake must come first,
 * because it makes the screens and the socket these paths use.
 */
#include "app/Main.h"

#include <utility>

#include "api/Client.h"
#include "api/Reply.h"
#include "api/protocol/beginSingleGame.h"
#include "api/protocol/getMultiServerInfo.h"
#include "app/AppMatchLinkScreens.h"
#include "app/SceneChanger.h"
#include "app/TitleScene.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/canvas/EventSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "match/Game.h"
#include "services/Option.h"
#include "services/audio/AudioManager.h"
#include "services/image/ImageLoder.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"

using mallowfen::daifugo::Game;
using mallowfen::daifugo::MatchAppService;
using mallowfen::daifugo::SeatInfo;
using mallowfen::daifugo::SinglePlaySetup;
using mallowfen::daifugo::SocketClientListner;
namespace protocol = mallowfen::protocol;

// The UI floor's way back to the menu scene; Main's own LoadMenu is static,
// so it lends this small adapter.
class Main::UiApp : public UiAppService {
 public:
  // The Main:: qualifier is needed: a plain LoadMenu() would find this override and call itself
  // without end.
  void LoadMenu() override { Main::LoadMenu(); }
};

namespace {

// Leaves the scene behind the curtain; a scene without one (the splash)
// loads at once. The pictures the image loader keeps belong to the scene
// being left.
void CloseAndLoad(const char* scene) {
  if (ImageLoder* loader = ImageLoder::Instance()) loader->UnloadChache();
  if (SceneChanger* changer = SceneChanger::Instance()) {
    changer->CloseAndLoad(scene);
  } else {
    engine::SceneManager::LoadScene(scene);
  }
}

// Copies the reply into the match's own setup type. Null entries are skipped, so a list of four
// with one null gives three seats, and a missing list gives none; InitSinglePlay then tells
// whether a match can start from the result.
SinglePlaySetup SetupFrom(const protocol::beginSingleGame& reply) {
  SinglePlaySetup setup;
  setup.timeBonusFlg = reply.timeBonusFlg;
  setup.guideMemberId = reply.guideMemberId;
  if (reply.memberInfoList) {
    for (const auto& m : *reply.memberInfoList) {
      if (!m) continue;
      SeatInfo seat;
      seat.playerId = m->playerId;
      seat.cardId = m->cardId;
      seat.iconId = m->iconId;
      seat.syogoId = m->syogoId;
      seat.syogoCnt = m->syogoCnt;
      seat.playerRank = m->playerRank;
      seat.userType = m->userType;
      seat.playerName = m->playerName;
      seat.issuiRyoku = m->issuiRyoku;
      seat.fugoType = m->fugoType;
      seat.spoofingType = m->spoofingType;
      seat.deck = m->deck;
      setup.memberInfoList.push_back(std::move(seat));
    }
  }
  return setup;
}

}  // namespace

// Defaulted here and not in the header, where UiApp and AppMatchLinkScreens are only declared: the
// unique_ptr members need the complete types to delete them.
Main::Main() = default;
Main::~Main() = default;

// The order matters: uiApp_ must exist before its raw pointer is registered, and screens_ before
// the socket component, which is built with a reference to it.
void Main::Awake() {
  engine::Input::SetMultiTouchEnabled(false);
  canLogin = false;
  uiApp_ = std::make_unique<UiApp>();
  UiAppService::Register(uiApp_.get());
  MatchAppService::Register(this);
  // The match-server connection outlives scene loads with this object.
  screens_ = std::make_unique<AppMatchLinkScreens>();
  engine::Node& link = node().AddChild("SocketClientListner");
  socket_ = &link.AddComponent<SocketClientListner>(*screens_);
}

// Each slot is cleared only while it still holds this object's own entry, so a registration made
// by another object survives. Clearing uiApp_ matters because the adapter dies with this object
// and the slot keeps a bare pointer.
void Main::OnDestroy() {
  if (MatchAppService::Instance() == this) MatchAppService::Register(nullptr);
  if (UiAppService::Instance() == uiApp_.get()) UiAppService::Register(nullptr);
  socket_ = nullptr;
}

void Main::LoadMenu() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->BGMVolume = Option::Instance().bgmVolume;
  CloseAndLoad("menu");
}

void Main::LoadDaifugo() {
  CloseAndLoad("daifugo");
}

void Main::LoadGacha() {
  CloseAndLoad("gacha");
}

void Main::ReturnToTitle() {
  if (TitleScene* title = TitleScene::Instance()) {
    title->ShowTitle(false);
    return;
  }
  // A failure finishing in the match or the gacha scene has no title tab to
  // switch to: the menu scene is loaded on it instead.
  GameData::Instance().selectScene = TitleSceneIds::TITLE;
  LoadMenu();
}

// The callback captures nothing and calls a static method, so it works whatever has become of the
// caller by the time the dialog closes.
void Main::ShowErrorAndReturnToTitle(ClientBase::RESULTTYPE result,
                                     ClientBase::ProtocolPtr protocol) {
  if (!MenuPopup::Instance()) {
    // No dialog can show here; the player still ends on the title.
    ReturnToTitle();
    return;
  }
  MenuPopup::ShowAPIErrorDialog(
      result, std::move(protocol), [](int) { ReturnToTitle(); }, false);
}

void Main::StartSingleGame() {
  SendBeginSingleGame(0);
}

// Shows the indicator once for the whole chain of attempts. Retries call
// SendBeginSingleGameRequest directly, so it stays up until the last reply or a request that could
// not be sent.
void Main::SendBeginSingleGame(int retryCount) {
  Indicator::Show(1.0f);
  SendBeginSingleGameRequest(retryCount);
}

// Reads the deck and tickets from GameData afresh on each attempt. Without user data the deck id
// is 0. The flag retryCount > 0 marks a repeat for the server call, and the count itself travels
// with the reply handler.
void Main::SendBeginSingleGameRequest(int retryCount) {
  GameData& data = GameData::Instance();
  const int cardDeckId = data._userData ? data._userData->cardDeckId : 0;
  Client* client = Client::Instance();
  const bool queued = client && client->BeginSingleGame(
                                    data.useHeartCnt, data.coinUpTicketId, data.cardExpUpTicketId,
                                    data.narisumashiTicketId, cardDeckId, retryCount > 0,
                                    Reply(this, &Main::OnBeginSingleGame, retryCount));
  if (queued) return;
  // Not sent (logged out): no reply will take the indicator down.
  Indicator::Hide();
  ReturnToTitle();
}

void Main::OnBeginSingleGame(ClientBase::RESULTTYPE result,
                             std::shared_ptr<protocol::beginSingleGame> reply, int retryCount) {
  // Timeouts at counts 0 to 4 send again with 1 to 5; a timeout at count 5 falls through to the
  // error dialog, so at most six requests go out when the first has count 0.
  if (result == ClientBase::WWW_TIMEOUT && retryCount < kMaxBeginSingleGameRetries) {
    SendBeginSingleGameRequest(retryCount + 1);
    return;
  }
  if (result == ClientBase::SUCCESS && reply) {
    GameData& data = GameData::Instance();
    data.gameTransactionId = reply->gameTransactionId;
    // The match is set up before the scene change, and its result decides whether the change
    // happens at all.
    const bool ready = Game::Instance().InitSinglePlay(SetupFrom(*reply), screens_->MatchUser());
    Indicator::Hide();
    if (ready) {
      LoadDaifugo();
      return;
    }
    // A reply the match cannot be set up from: the match scene would start
    // on an empty table.
    ShowErrorAndReturnToTitle(ClientBase::API_FIALED, nullptr);
    return;
  }
  Indicator::Hide();
  // A success without a reply object is reported as API_FIALED, so the dialog is not handed a
  // success code.
  ShowErrorAndReturnToTitle(result == ClientBase::SUCCESS ? ClientBase::API_FIALED : result,
                            std::move(reply));
}

// The matching type is stored before anything can fail, as StartMultiGame takes it from GameData
// when it has to fetch the address itself. The indicator goes up only for a queued request, since
// otherwise no reply would follow.
void Main::GetMultiSeverInfo(int multiMatchingType, OnGetMultiSeverInfo onGetMultiSeverInfo) {
  GameData::Instance().multiMatchingType = multiMatchingType;
  Client* client = Client::Instance();
  if (!client) return;
  const bool queued = client->GetMultiServerInfo(
      multiMatchingType, IndicatorReply(this, &Main::OnMultiSeverInfo, onGetMultiSeverInfo));
  if (queued) Indicator::Show(1.0f);
}

// On failure the callback hears false before the dialog opens. When the reply says a match is
// still being played, the socket's StartOchimodori takes over and the callback is not called, so
// the caller does not start a second match on top.
void Main::OnMultiSeverInfo(ClientBase::RESULTTYPE result,
                            std::shared_ptr<protocol::getMultiServerInfo> reply,
                            OnGetMultiSeverInfo onGetMultiSeverInfo) {
  if (result != ClientBase::SUCCESS || !reply) {
    if (onGetMultiSeverInfo) onGetMultiSeverInfo(false, nullptr);
    ShowErrorAndReturnToTitle(result == ClientBase::SUCCESS ? ClientBase::API_FIALED : result,
                              std::move(reply));
    return;
  }
  // GameData is filled before the callback runs, because StartMultiGame's callback comes straight
  // back to read the address and port from it.
  GameData& data = GameData::Instance();
  data.multiToken = data.token;
  data.multiServerIp = reply->multiServerIp;
  data.multiServerPort = reply->multiServerPort;
  data.multiAuthKey = reply->authKey;
  if (reply->isPlaying) {
    if (socket_) socket_->StartOchimodori();
    return;
  }
  if (onGetMultiSeverInfo) onGetMultiSeverInfo(true, reply);
}

void Main::StartMultiGame(SocketClientListner::OnCancelStart onCancelStart) {
  StartMultiGame(std::move(onCancelStart), false);
}

// Matching starts only with a non-empty address and a port other than 0. With either missing, the
// first pass (refetched false) asks the server and calls this again with true; that second pass
// either connects or ends in the error dialog.
void Main::StartMultiGame(SocketClientListner::OnCancelStart onCancelStart, bool refetched) {
  const GameData& data = GameData::Instance();
  if (data.multiServerIp && !data.multiServerIp->empty() && data.multiServerPort != 0) {
    if (socket_) socket_->StartMatching(std::move(onCancelStart));
    return;
  }
  if (refetched) {
    // The server answered without an address to connect to; asking again
    // would only ask forever.
    ShowErrorAndReturnToTitle(ClientBase::API_FIALED, nullptr);
    return;
  }
  GetMultiSeverInfo(data.multiMatchingType,
                    [self = engine::Ref<Main>(this), onCancelStart](
                        bool isSucceeded, std::shared_ptr<protocol::getMultiServerInfo>) {
                      // The reply may arrive after this object is gone, so the Ref is checked
                      // first. A failed fetch needs nothing here, as OnMultiSeverInfo shows the
                      // dialog right after this callback.
                      Main* main = self.get();
                      if (main && isSucceeded) main->StartMultiGame(onCancelStart, true);
                    });
}

// Also reached through MatchAppService, under which Awake registered this object. The socket is
// checked because it is null before Awake and after OnDestroy.
void Main::EndMultiGame() {
  canLogin = true;
  Game::Instance().Disconnect();
  if (socket_) socket_->Disconnect();
  GameData::Instance().ClearMultiGameInfo();
}
