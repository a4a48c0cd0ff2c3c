#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "match/MatchConnectionService.h"
#include "match/client/MatchLinkScreens.h"
#include "match/client/SocketClient.h"

namespace mallowfen::daifugo {

// Drives an online match from the client's side: looks at start-up for an
// interrupted match and rejoins it, connects to the match server the API
// named (GameData), authenticates, matches while the matching view shows the
// entrants, turns the server's messages into match notices queued in Game,
// sends the player's actions, keeps the link alive and turns every failure
// into a dialog that leads to the title or into a rejoin.
//
// A long-lived component; its transport is replaced at every connect. Every
// transport callback arrives on the main thread from the transport's step
// and belongs to one transport generation: callbacks of a cancelled or
// replaced transport are dropped.
class SocketClientListner : public engine::Component, public MatchConnectionService {
 public:
  using OnCancelStart = std::function<void()>;

  enum class PHASE : int {
    NONE = 0,
    START = 1,
    WAIT_START = 2,
    MULTI_CONNET = 3,
    MULTI_AUTHENTICATE = 4,
    MULTI_MATCHING = 5,
    MULTI_START = 6,
    WAIT_MULTI_CONNET = 7,
    WAIT_MULTI_AUTHENTICATE = 8,
    WAIT_MULTI_MATCHING = 9,
    WAIT_MULTI_START = 10,
    OCHIMODORI_CONNECT = 11,
    OCHIMODORI_AUTHENTICATE = 12,
    OCHIMODORI_START = 13,
    OCHIMODORI_WAIT = 14,
    OCHIMODORI_SUCCESS = 15,
    WAIT_OCHIMODORI_CONNECT = 16,
    WAIT_OCHIMODORI_AUTHENTICATE = 17,
    WAIT_OCHIMODORI_START = 18,
    WAIT_OCHIMODORI_SUCCESS = 19,
    ERROR = 20,
    ERROR_AND_OCHIMODORI = 21,
    WAIT_ERROR = 22,
    WAIT_ERROR_AND_OCHIMODORI = 23,
  };

  static constexpr bool useServerKeepAlive = true;
  static constexpr float TIMEOUT_SEND_SERVER_KEEPALIVE = 5.0f;
  static constexpr float TIMEOUT_RECV_SERVER_KEEPALIVE = 5.0f;
  static constexpr float OCHIMODORI_TIMEOUT = 10.0f;
  // This client's own limits on the server's answers the link waits for:
  // the keep-alive alone keeps a link open for ever while the server answers
  // it but never moves on. Running out closes the link as a lost connection.
  // Generous, in frame time, against the server's own pace (an
  // authentication is one lookup; CPU seats fill a table within seconds; a
  // turn with its reserve takes 30 s), so that a slow network, a table of
  // people only or a headless run whose frames outpace the clock is not cut
  // off. In order: "successAuthenticate", "noticeMatchingComplete", and the
  // match's next notice until its result.
  static constexpr float TIMEOUT_AUTHENTICATE = 60.0f;
  static constexpr float TIMEOUT_MATCHING = 300.0f;
  static constexpr float TIMEOUT_MATCH_NOTICE = 180.0f;

  explicit SocketClientListner(MatchLinkScreens& screens);
  ~SocketClientListner() override;

  // The first connection made while it exists.
  static SocketClientListner* Instance();

  bool CheckOchimodori();
  void StartMatching(OnCancelStart onCancelStart);
  void StartOchimodori();
  void CancelMatching();
  void Disconnect() override;
  void Connect();
  void MultiAuthentificate();
  void MultiMatching();
  void SetupShutamp();

  void SendAuthenticate();
  void SendMatching();
  void SendOchimodori();
  void SendServerKeepAlive();
  void SendClientKeepAlive(const std::string& time);
  void SendReadyToBeginGame();
  void SendReadyToPlay();
  void SendPushHomeButton();
  void SendDropCard(const std::vector<int>& dropCardList, float remainTime, int hayauchiCount);
  void SendPassTurn(float remainTime, int hayauchiCount);
  void SendTradeCard(const std::vector<int>& tradeCardList);
  void SendTalk(int shutampId);
  void SendSwitchCyalume(int cyalumeIndex, bool on);
  void SendShakeCyalume();

  // The transport callbacks (of the current transport only).
  void OnBeginConnect(const std::string& ipaddr, int port);
  void OnConected();
  void OnConectedFailed();
  void OnDisconected(SocketDisconnectType type);
  void OnReciveMessage(ByteBuffer buffer);

  // One frame: the phase action, the transport's step, the keep-alive.
  void Step(float deltaTime);

  PHASE phase = PHASE::START;
  std::optional<std::string> errorText;  // the pending dialog text; set even when empty
  bool ochimodori = false;
  float timeSendServerKeepAlive = 0;
  float timeRecvServerKeepAlive = 0;
  float timeWaitServer = 0;  // seconds the current wait for the server has lasted
  bool enableCancel = false;
  OnCancelStart onCancelStart;

  SocketClient* client() const { return client_.get(); }
  // The local time as the keep-alive answer writes it: "yyMMddHHmmss"
  // followed by the pattern's last letter "S".
  static std::string KeepAliveTime();

  // What tests do to a link beyond the game's own calls.
  struct TestSeam {
    // Extra options for every new transport of `link` (the connect hook).
    static void SetTransportOptions(SocketClientListner& link, platform::TcpOptions options) {
      link.testOptions_ = std::move(options);
    }
  };

 protected:
  void Update() override;

 private:
  class Relay;
  void Send(const std::string& name, const std::function<void(ByteBuffer&)>& fields,
            bool dontCrypt = false);
  void PhaseAction();
  // The error sound, the screen cleared and the pending error text in an OK
  // dialog.
  void ShowErrorDialog(std::function<void()> onOK);
  // The limit of what the link waits for in this phase; 0 when it waits for nothing.
  float WaitLimit() const;
  // Counts the wait for the server and closes the link when it runs out.
  void StepWaitLimit(float deltaTime);

  MatchLinkScreens& screens_;
  std::unique_ptr<SocketClient> client_;
  std::unique_ptr<Relay> relay_;
  // Transports replaced while one of their callbacks ran; freed next frame.
  std::vector<std::unique_ptr<SocketClient>> retired_;
  std::vector<std::unique_ptr<Relay>> retiredRelays_;
  int generation_ = 0;
  PHASE waitPhase_ = PHASE::NONE;  // the phase timeWaitServer counts for
  bool resultReceived_ = false;    // "noticeGameResult" came: the match waits for nothing more
  platform::TcpOptions testOptions_;
};

}  // namespace mallowfen::daifugo
