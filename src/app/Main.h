#pragma once

#include <functional>
#include <memory>

#include "api/ClientBase.h"
#include "engine/scene/Singleton.h"
#include "match/MatchAppService.h"
#include "match/client/SocketClientListner.h"
#include "ui/UiAppService.h"

namespace mallowfen::protocol {
class beginSingleGame;
class getMultiServerInfo;
}  // namespace mallowfen::protocol

class AppMatchLinkScreens;

// The application object: one for the whole run (`Main::Instance()`), made
// by the start-up scene with the API client; its node survives every scene
// load and a second one removes itself. It owns the three scene loads every
// screen leaves a scene through, starts offline matches, fetches the match
// server for online ones and ends online play. It carries the match-server
// connection (SocketClientListner) on a child node, with the screens that
// connection drives.
class Main : public engine::Singleton<Main>, public mallowfen::daifugo::MatchAppService {
 public:
  using OnGetMultiSeverInfo = std::function<void(
      bool isSucceeded, std::shared_ptr<mallowfen::protocol::getMultiServerInfo> api)>;

  // How often a timed-out beginSingleGame is sent again.
  static constexpr int kMaxBeginSingleGameRetries = 5;

  // Whether the title may start a login: false until the match-server
  // connection has looked for an interrupted match, false again while a
  // rejoin runs, true after EndMultiGame.
  static inline bool canLogin = false;

  Main();
  ~Main() override;

  // The live application object (the seams it implements have their own).
  static Main* Instance() { return engine::Singleton<Main>::Instance(); }

  static void LoadMenu();
  static void LoadDaifugo();
  static void LoadGacha();

  void StartSingleGame();
  void SendBeginSingleGame(int retryCount);
  void GetMultiSeverInfo(int multiMatchingType, OnGetMultiSeverInfo onGetMultiSeverInfo);
  void StartMultiGame(mallowfen::daifugo::SocketClientListner::OnCancelStart onCancelStart);
  void EndMultiGame() override;

  // The connection made with this object, or nullptr.
  mallowfen::daifugo::SocketClientListner* socket() const { return socket_; }

  // Where a failed start ends: the title tab of the loaded menu scene, or,
  // from any other scene, the menu scene reloaded on its title tab.
  static void ReturnToTitle();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  class UiApp;

  void SendBeginSingleGameRequest(int retryCount);
  void OnBeginSingleGame(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::beginSingleGame> message,
                         int retryCount);
  void OnMultiSeverInfo(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::getMultiServerInfo> message,
                        OnGetMultiSeverInfo onGetMultiSeverInfo);
  void StartMultiGame(mallowfen::daifugo::SocketClientListner::OnCancelStart onCancelStart,
                      bool refetched);
  // The API error dialog, whose finish returns to the title.
  static void ShowErrorAndReturnToTitle(ClientBase::RESULTTYPE result,
                                        ClientBase::ProtocolPtr protocol);

  std::unique_ptr<UiApp> uiApp_;
  std::unique_ptr<AppMatchLinkScreens> screens_;
  mallowfen::daifugo::SocketClientListner* socket_ = nullptr;
};
