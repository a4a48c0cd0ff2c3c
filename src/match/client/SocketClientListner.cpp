/*
 * Runs the client's side of a match connection as a state machine on `phase`. Each frame Step
 * performs the action the phase asks for, lets the transport deliver its callbacks and then
 * advances the time limits. Callbacks mostly record the next phase, so what follows from them runs
 * in the next frame. A new match goes through connect, authenticate and matching to the table; a
 * rejoin authenticates too, but then asks for its old match. Game notices are queued on Game for
 * later execution. `generation_` ties callbacks to the current transport and silences earlier
 * ones.
 */
#include "match/client/SocketClientListner.h"

#include <cmath>
#include <ctime>

#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/scene/ServiceSlot.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "match/Game.h"
#include "match/client/NoticeDecoder.h"

namespace mallowfen::daifugo {

// Forwards one transport's callbacks while that transport is the current one.
class SocketClientListner::Relay final : public SocketClientHandler {
 public:
  Relay(SocketClientListner& owner, int generation) : owner_(owner), generation_(generation) {}
  void OnBeginConnect(std::string ipaddr, int port) override {
    if (Current()) owner_.OnBeginConnect(ipaddr, port);
  }
  void OnConected() override {
    if (Current()) owner_.OnConected();
  }
  void OnConectedFailed() override {
    if (Current()) owner_.OnConectedFailed();
  }
  void OnDisconected(SocketDisconnectType type) override {
    if (Current()) owner_.OnDisconected(type);
  }
  void OnReciveMessage(ByteBuffer buffer) override {
    if (Current()) owner_.OnReciveMessage(std::move(buffer));
  }

 private:
  // The relay keeps the number it was made with while the owner's counter moves on: a relay made
  // at 3 falls silent once the owner reaches 4.
  bool Current() const { return owner_.generation_ == generation_; }
  SocketClientListner& owner_;
  int generation_;
};

// The first listener keeps the service slot; another one created while it is lent doesn't replace
// it, so Instance goes on returning the first.
SocketClientListner::SocketClientListner(MatchLinkScreens& screens) : screens_(screens) {
  if (!engine::ServiceSlot<SocketClientListner>::Find())
    engine::ServiceSlot<SocketClientListner>::Lend(this);
  MatchConnectionService::Register(this);
}

SocketClientListner* SocketClientListner::Instance() {
  return engine::ServiceSlot<SocketClientListner>::Find();
}

SocketClientListner::~SocketClientListner() {
  // Raised before the client is destroyed, so nothing the transport says while going down reaches
  // a half-destroyed listener.
  ++generation_;
  client_.reset();
  engine::ServiceSlot<SocketClientListner>::Withdraw(this);
  MatchConnectionService::Withdraw(this);
}

void SocketClientListner::Update() {
  Step(engine::Time::deltaTime());
}

// Returns true when address, token and port are all stored, and then only sets the phase: the
// connection itself is opened by the next PhaseAction. Data that can't be read counts as no
// rejoin, which leaves login enabled.
bool SocketClientListner::CheckOchimodori() {
  bool result = false;
  try {
    auto& data = GameData::Instance();
    data.LoadMultiGameInfo();
    if (data.multiServerIp && !data.multiServerIp->empty() && data.multiToken &&
        !data.multiToken->empty() && data.multiServerPort != 0) {
      Game::Instance().Disconnect();
      ochimodori = true;
      phase = PHASE::OCHIMODORI_CONNECT;
      result = true;
    }
  } catch (const std::exception& e) {
    Debug::LogException(e, "match: the stored rejoin data cannot be read; no rejoin is tried");
    result = false;
  }
  screens_.SetCanLogin(!result);
  return result;
}

void SocketClientListner::StartMatching(OnCancelStart onCancel) {
  onCancelStart = std::move(onCancel);
  // Must be set before Connect, which copies it to Game, and before authentication succeeds, where
  // it selects matching or rejoin.
  ochimodori = false;
  enableCancel = true;
  screens_.ShowMatchingView([this] { CancelMatching(); });
  SetupShutamp();
  Connect();
}

// Arms a rejoin without checking the stored data, unlike CheckOchimodori; the next PhaseAction
// shows the view and connects.
void SocketClientListner::StartOchimodori() {
  ochimodori = true;
  phase = PHASE::OCHIMODORI_CONNECT;
  screens_.SetCanLogin(false);
}

void SocketClientListner::CancelMatching() {
  // Once the table is full or matching is complete the cancel button has no effect, as the match
  // is about to start.
  if (!enableCancel) return;
  GameData::Instance().ClearMultiGameInfo();
  Game::Instance().EndGame();
  // Stops a connect still under way; whatever that transport says later is dropped.
  Disconnect();
  phase = PHASE::NONE;
  screens_.StopSe();
  screens_.DestroyMatchingView();
  // The callback is taken out and the member emptied before the call, so a callback that starts
  // matching again can store a new one without losing it.
  if (auto cb = std::move(onCancelStart)) {
    onCancelStart = nullptr;
    cb();
  }
}

// The client closes while its relay is still current, so a connected link's `Normal` close gets
// through and resets the keep-alive timers. Raising the generation afterwards mutes anything
// later.
void SocketClientListner::Disconnect() {
  if (client_) client_->Disconnect();
  ++generation_;
}

void SocketClientListner::Connect() {
  phase = PHASE::WAIT_MULTI_CONNET;
  timeSendServerKeepAlive = 0;
  timeRecvServerKeepAlive = 0;
  if (client_) {
    client_->Disconnect();
    // The old client and its relay are parked, not destroyed, so that a reconnect made from inside
    // one of their callbacks doesn't free objects still in use. Step releases them at the start of
    // the next frame.
    retired_.push_back(std::move(client_));
    retiredRelays_.push_back(std::move(relay_));
  }
  ++generation_;
  timeWaitServer = 0;
  // A result left over from the previous match would switch off the notice limit for this one.
  resultReceived_ = false;
  relay_ = std::make_unique<Relay>(*this, generation_);
  client_ = std::make_unique<SocketClient>(relay_.get(), testOptions_);
  Game::Instance().isOchimodori = ochimodori;
  auto& data = GameData::Instance();
  client_->Connect(data.multiServerIp.value_or(""), data.multiServerPort);
}

void SocketClientListner::MultiAuthentificate() {
  phase = PHASE::WAIT_MULTI_AUTHENTICATE;
  SendAuthenticate();
}

void SocketClientListner::MultiMatching() {
  phase = PHASE::WAIT_MULTI_MATCHING;
  SendMatching();
}

// Copies the user's stamps into a deck of exactly five: a shorter one is filled with zeros, so 7,
// 9 becomes 7, 9, 0, 0, 0, and a longer one is cut. Without a deck the stored one stays.
void SocketClientListner::SetupShutamp() {
  auto user = screens_.MatchUser();
  if (!user.stampDeck) return;
  std::array<int, 5> deck{};
  for (std::size_t i = 0; i < deck.size() && i < user.stampDeck->size(); ++i)
    deck[i] = (*user.stampDeck)[i];
  GameData::Instance().shutampDeck = deck;
}

// Does nothing without a connected link, so callers needn't check first, but they also don't learn
// that a message was dropped. `fields` must write in the order the server reads, since values
// carry no names.
void SocketClientListner::Send(const std::string& name,
                               const std::function<void(ByteBuffer&)>& fields, bool dontCrypt) {
  if (!client_ || !client_->connected()) return;
  ByteBuffer buffer = client_->CreateMessageBuffer(name, dontCrypt);
  if (fields) fields(buffer);
  client_->SendCommand(buffer, dontCrypt);
}

// Sent with `dontCrypt`, because the security settings only come with the server's answer to this
// message.
void SocketClientListner::SendAuthenticate() {
  auto& data = GameData::Instance();
  Send(
      "authenticate",
      [&](ByteBuffer& b) {
        b.WriteInt(data.userId);
        b.WriteString(data.deviceKey);
        b.WriteString(data.multiToken.value_or(""));
        b.WriteString(data.appVer());
        b.WriteInt(data.multiAuthKey);
      },
      true);
}

void SocketClientListner::SendMatching() {
  auto& data = GameData::Instance();
  const auto* user = data._userData.get();
  Send("matching", [&](ByteBuffer& b) {
    b.WriteInt(data.coinUpTicketId);
    b.WriteInt(data.cardExpUpTicketId);
    b.WriteByte(data.narisumashiTicketId);
    b.WriteByte(data.useHeartCnt);
    // Without user data zeros are written in place of the ids, so the fields after them keep their
    // positions.
    b.WriteInt(user ? user->stampDeckId : 0);
    b.WriteInt(user ? user->cyalumeDeckId : 0);
    b.WriteInt(user ? user->cardDeckId : 0);
    b.WriteInt(user ? user->gpCardDeckId : 0);
    b.WriteByte(data.enableGBT ? 1 : 0);
    b.WriteInt(data.totalPctg);
  });
}

void SocketClientListner::SendOchimodori() {
  Send("ochimodori", nullptr);
}
void SocketClientListner::SendServerKeepAlive() {
  Send("serverKeepAlive", nullptr);
}
void SocketClientListner::SendClientKeepAlive(const std::string& time) {
  Send("clientKeepAlive", [&](ByteBuffer& b) { b.WriteString(time); });
}
void SocketClientListner::SendReadyToBeginGame() {
  Send("readyToBeginGame", nullptr);
}
// The message name differs from the method's: it tells the server that the client can take the
// deal.
void SocketClientListner::SendReadyToPlay() {
  Send("readyToReceiveDealCard", nullptr);
}
void SocketClientListner::SendPushHomeButton() {
  Send("pushHomeButton", nullptr);
}

namespace {

// Converts to whole milliseconds, cutting the fraction: 12.3456 seconds becomes 12345. Values
// outside the int range are clamped first, since casting them would be undefined behaviour.
int Millis(float seconds) {
  double ms = std::trunc(static_cast<double>(seconds) * 1000.0);
  if (!(ms > -2147483648.0)) return INT32_MIN;  // also NaN
  if (ms > 2147483647.0) return INT32_MAX;
  return static_cast<int>(ms);
}

void WriteCards(ByteBuffer& b, const std::vector<int>& cards) {
  // The count travels in one byte, so at most 255 cards are written; count and loop share `n`,
  // which keeps the two in step for the reader.
  std::size_t n = cards.size() > 255 ? 255 : cards.size();
  b.WriteByte(static_cast<int>(n));
  for (std::size_t i = 0; i < n; ++i)
    b.WriteInt(cards[i]);
}

}  // namespace

void SocketClientListner::SendDropCard(const std::vector<int>& dropCardList, float remainTime,
                                       int hayauchiCount) {
  Send("dropCard", [&](ByteBuffer& b) {
    WriteCards(b, dropCardList);
    b.WriteInt(Millis(remainTime));
    b.WriteShort(hayauchiCount);
  });
}

void SocketClientListner::SendPassTurn(float remainTime, int hayauchiCount) {
  Send("passTurn", [&](ByteBuffer& b) {
    b.WriteInt(Millis(remainTime));
    b.WriteShort(hayauchiCount);
  });
}

void SocketClientListner::SendTradeCard(const std::vector<int>& tradeCardList) {
  Send("tradeCard", [&](ByteBuffer& b) { WriteCards(b, tradeCardList); });
}

void SocketClientListner::SendTalk(int shutampId) {
  Send("talk", [&](ByteBuffer& b) { b.WriteInt(shutampId); });
}

void SocketClientListner::SendSwitchCyalume(int cyalumeIndex, bool on) {
  Send("switchCyalume", [&](ByteBuffer& b) {
    b.WriteByte(cyalumeIndex);
    b.WriteByte(on ? 1 : 0);
  });
}

void SocketClientListner::SendShakeCyalume() {
  Send("shakeCyalume", nullptr);
}

void SocketClientListner::OnBeginConnect(const std::string&, int) {}

void SocketClientListner::OnConected() {
  Game::Instance().isConnected = true;
  // Authentication isn't sent from this callback; PhaseAction sends it in the next frame.
  phase = PHASE::MULTI_AUTHENTICATE;
}

void SocketClientListner::OnConectedFailed() {
  errorText = ConstLanguage::SocketError_ConectedFailed;
  phase = PHASE::ERROR;
  screens_.SetCanLogin(true);
}

void SocketClientListner::OnDisconected(SocketDisconnectType type) {
  timeSendServerKeepAlive = 0;
  timeRecvServerKeepAlive = 0;
  screens_.SetCanLogin(true);
  // A close made on this side sets no phase here: the code that asked for it decides what comes
  // next, as CancelMatching does with NONE.
  if (type == SocketDisconnectType::Normal) return;
  auto& game = Game::Instance();
  // Chosen before Game is told of the loss, so it depends on whether the match was running when
  // the link broke. A running match leads to the dialog that offers the rejoin, otherwise to the
  // plain error.
  phase = game.isInplay ? PHASE::ERROR_AND_OCHIMODORI : PHASE::ERROR;
  game.Disconnect();
  errorText = ConstLanguage::SocketError_Disconected;
}

void SocketClientListner::OnReciveMessage(ByteBuffer buffer) {
  // Any message, even an unreadable one, proves the link alive: the wait before the next probe
  // starts over and a pending answer limit is cancelled.
  timeSendServerKeepAlive = TIMEOUT_SEND_SERVER_KEEPALIVE;
  timeRecvServerKeepAlive = 0;
  auto& game = Game::Instance();
  try {
    auto name = client_ ? client_->GetCommand(buffer) : std::nullopt;
    if (!name) return;  // no readable name: the message is ignored
    if (*name == "successAuthenticate") {
      game.isAuthenticated = true;
      // An unknown hash kind or level throws here and ends in the catch below, so the phase
      // doesn't advance.
      client_->InitCrypt(buffer);
      phase = ochimodori ? PHASE::OCHIMODORI_START : PHASE::MULTI_MATCHING;
    } else if (*name == "successMatching") {
    } else if (*name == "noticeMatching") {
      auto notice = NoticeDecoder::DecodeNoticeMatching(buffer);
      // With 3 of 4 seats taken cancelling is still possible; at 4 of 4 it is closed at once,
      // before the completion notice arrives.
      if (notice.count >= notice.max) enableCancel = false;
      screens_.SetMatchingEntry(notice.count, notice.max);
    } else if (*name == "noticeMatchingComplete") {
      if (!client_->connected()) return;
      auto notice = NoticeDecoder::DecodeNoticeMatchingComplete(buffer);
      enableCancel = false;
      screens_.StopBgm();
      screens_.StopSe();
      screens_.PlaySe("se_010_08");
      screens_.MatchingComplete();
      // A missing seat is thrown as a read error so that it takes the same path as a malformed
      // message: disconnect, end the game and show the error. MULTI_START is set only after
      // success.
      if (!game.InitMultiPlay(notice->ToSetup(), screens_.MatchUser()))
        throw ByteBufferError("the local player has no seat");
      phase = PHASE::MULTI_START;
    } else if (*name == "successOchimodori") {
      if (!client_->connected()) return;
      auto notice = NoticeDecoder::DecodeSuccessOchimodori(buffer);
      if (!notice->noticeMatchingComplete ||
          !game.InitOchimodori(notice->ToSetup(), screens_.MatchUser()))
        throw ByteBufferError("the rejoined match has no seat for the local player");
      phase = PHASE::OCHIMODORI_SUCCESS;
    } else if (*name == "clientKeepAlive") {
      SendClientKeepAlive(KeepAliveTime());
      return;  // keeps the link, not the match, alive
    } else if (*name == "serverKeepAlive") {
      return;
    } else if (*name == "noticeError") {
      game.EndGame();
      auto notice = NoticeDecoder::DecodeNoticeError(buffer);
      errorText = notice.dialogMsg;
      phase = PHASE::ERROR;
    } else if (auto command = NoticeDecoder::ParseNoticeCommand(*name, buffer)) {
      // The command is only queued here; its Execute isn't called while messages are being
      // received.
      game.noticeCommands.push_back(std::move(command));
      if (*name == "noticeGameResult") resultReceived_ = true;
    }
    // The match moved on: its next notice has a new limit.
    if (waitPhase_ == PHASE::WAIT_MULTI_START || waitPhase_ == PHASE::WAIT_OCHIMODORI_SUCCESS)
      timeWaitServer = 0;
  } catch (const std::exception& e) {
    Debug::LogException(e, "match: a server message cannot be read; the match ends in an error");
    game.Disconnect();
    game.EndGame();
    errorText = ConstLanguage::SocketError_Exception;
    phase = PHASE::ERROR;
  }
}

// Performs the current phase's action and moves to a waiting phase, which falls into the default
// branch, so the action isn't repeated every frame. Phases set by callbacks during Update are
// picked up here one frame later.
void SocketClientListner::PhaseAction() {
  auto& game = Game::Instance();
  switch (phase) {
    case PHASE::START:
      // Set before the check, because CheckOchimodori may replace it with OCHIMODORI_CONNECT; the
      // other order would overwrite the rejoin.
      phase = PHASE::WAIT_START;
      timeSendServerKeepAlive = 0;
      timeRecvServerKeepAlive = 0;
      if (CheckOchimodori()) screens_.LoadOchimodoriAssetVersions();
      break;
    case PHASE::MULTI_CONNET:
      Connect();
      break;
    case PHASE::MULTI_AUTHENTICATE:
    case PHASE::OCHIMODORI_AUTHENTICATE:
      phase = PHASE::WAIT_MULTI_AUTHENTICATE;
      SendAuthenticate();
      break;
    case PHASE::MULTI_MATCHING:
      phase = PHASE::WAIT_MULTI_MATCHING;
      SendMatching();
      break;
    case PHASE::MULTI_START: {
      phase = PHASE::WAIT_MULTI_START;
      game.isInplay = true;
      auto& data = GameData::Instance();
      data.multiToken = data.token;
      screens_.LoadDaifugo();
      break;
    }
    case PHASE::OCHIMODORI_CONNECT:
      phase = PHASE::WAIT_OCHIMODORI_CONNECT;
      screens_.OpenCurtain();
      screens_.CloseAllPopups();
      // Giving up returns to the title; unlike CancelMatching, this handler makes no call of its
      // own to clear the stored match data.
      screens_.ShowOchimodoriView(OCHIMODORI_TIMEOUT, [this] {
        screens_.ForgetViews();
        Game::Instance().Disconnect();
        GameData::Instance().selectScene = TitleSceneIds::TITLE;
        screens_.SetCanLogin(true);
        screens_.LoadMenu();
      });
      Connect();
      break;
    case PHASE::OCHIMODORI_START:
      SendOchimodori();
      phase = PHASE::OCHIMODORI_WAIT;
      break;
    case PHASE::OCHIMODORI_SUCCESS:
      screens_.ForgetViews();
      game.isInplay = true;
      screens_.StopBgm();
      screens_.StopSe();
      screens_.PlaySe("se_010_08");
      screens_.LoadDaifugo();
      phase = PHASE::WAIT_OCHIMODORI_SUCCESS;
      break;
    case PHASE::ERROR:
      screens_.SetCanLogin(true);
      // Without a text the phase stays ERROR and is tried again each frame, so the dialog appears
      // as soon as a text is set.
      if (errorText) {
        phase = PHASE::WAIT_ERROR;
        screens_.ForgetViews();
        screens_.OnMatchScreenError();
        // This error is final: the stored match is cleared before the dialog opens, and OK leads
        // to the title, not to a rejoin.
        GameData::Instance().ClearMultiGameInfo();
        ShowErrorDialog([this] {
          GameData::Instance().selectScene = TitleSceneIds::TITLE;
          screens_.LoadMenu();
        });
      }
      break;
    case PHASE::ERROR_AND_OCHIMODORI:
      if (errorText) {
        phase = PHASE::WAIT_ERROR_AND_OCHIMODORI;
        screens_.OnMatchScreenError();
        screens_.ForgetViews();
        // The stored match data stays, so OK leads into the rejoin.
        ShowErrorDialog([this] {
          // On success the check has already set OCHIMODORI_CONNECT, so nothing more is needed
          // here: the next frame reconnects.
          if (!CheckOchimodori()) {
            GameData::Instance().selectScene = TitleSceneIds::TITLE;
            screens_.LoadMenu();
          }
        });
      }
      break;
    default:
      break;
  }
}

// Needs `errorText` to be set, which both callers check. Open popups are closed before the dialog
// is shown, as the other order could close the new dialog with them.
void SocketClientListner::ShowErrorDialog(std::function<void()> onOK) {
  screens_.StopSe();
  screens_.PlayErrorSe();
  screens_.HideIndicator();
  screens_.OpenCurtain();
  screens_.CloseAllPopups();
  screens_.ShowDialogOK("", *errorText, std::move(onOK));
}

// Gives the seconds the server may take in the current phase, with 0 for no limit. During a match
// the limit ends once the result has arrived, because no further notice has to follow.
float SocketClientListner::WaitLimit() const {
  switch (phase) {
    case PHASE::WAIT_MULTI_AUTHENTICATE:
      return TIMEOUT_AUTHENTICATE;
    case PHASE::WAIT_MULTI_MATCHING:
      return TIMEOUT_MATCHING;
    case PHASE::WAIT_MULTI_START:
    case PHASE::WAIT_OCHIMODORI_SUCCESS:
      return resultReceived_ ? 0.0f : TIMEOUT_MATCH_NOTICE;
    default:
      return 0.0f;
  }
}

void SocketClientListner::StepWaitLimit(float deltaTime) {
  // A new phase starts with its full limit, so time spent authenticating isn't charged to
  // matching.
  if (phase != waitPhase_) {
    waitPhase_ = phase;
    timeWaitServer = 0;
  }
  const float limit = WaitLimit();
  if (limit <= 0 || !client_ || !client_->connected()) {
    timeWaitServer = 0;
    return;
  }
  timeWaitServer += deltaTime;
  if (timeWaitServer >= limit) {
    timeWaitServer = 0;
    // The close comes back through OnDisconected, which picks the error or rejoin phase and its
    // text.
    client_->Close(SocketDisconnectType::KeepAliveTimeout);
  }
}

void SocketClientListner::Step(float deltaTime) {
  // Clients go before their relays, since each client holds a plain pointer to its relay.
  retired_.clear();
  retiredRelays_.clear();
  PhaseAction();
  if (client_) client_->Update();
  // Runs after Update, so a notice that arrived in this frame resets the wait before the limit is
  // tested.
  StepWaitLimit(deltaTime);
  if (!useServerKeepAlive || !client_ || !client_->connected()) return;
  // The two timers take turns: silence runs the first down, a probe is sent, and the second then
  // limits the wait for any message. Both are zero after Connect, so probing begins only after the
  // first message has arrived.
  if (timeSendServerKeepAlive > 0) {
    timeSendServerKeepAlive -= deltaTime;
    if (timeSendServerKeepAlive <= 0) {
      timeSendServerKeepAlive = 0;
      timeRecvServerKeepAlive = TIMEOUT_RECV_SERVER_KEEPALIVE;
      SendServerKeepAlive();
    }
  }
  if (timeRecvServerKeepAlive > 0) {
    timeRecvServerKeepAlive -= deltaTime;
    if (timeRecvServerKeepAlive <= 0) {
      timeRecvServerKeepAlive = 0;
      client_->Close(SocketDisconnectType::KeepAliveTimeout);
    }
  }
}

// Formats the local time as twelve digits, two each from year to second, followed by "S"; seven
// seconds past 09:05 ends in "090507S".
std::string SocketClientListner::KeepAliveTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%y%m%d%H%M%S", &local);
  return std::string(text) + "S";
}

}  // namespace mallowfen::daifugo
