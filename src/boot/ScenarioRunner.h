#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boot/ScenarioScript.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/dev/UiDriver.h"

namespace platform {
class ScriptedStore;
class ScriptedShare;
class ScriptedLineLogin;
class ScriptedAppleSignIn;
class Http;
class RecordingUrlOpener;
class SignInPage;
}  // namespace platform

// Plays a scenario on the headless game: taps and waits through the UI
// driver on the fixed-step clock, reads and scripts the reference server
// through its admin routes (on loopback only), drops replies and the
// network through the game's HTTP fault hook and the device's reachability
// (which the match link watches), and checks the addresses the
// game opened. The first failing line is printed as "FILE:LINE: ..." with a
// picture of the screen (failure.png); Run then gives 1.
class ScenarioRunner {
 public:
  struct Options {
    std::string adminFile;     // the server's FILE.admin.json
    std::string artifactsDir;  // pictures go to DIR/<scenario>/NAME.png
    std::string varsFile;      // captured values, kept between runs (0600)
  };

  ScenarioRunner(engine::App& app, const ScenarioScript& script, Options options);
  ~ScenarioRunner();

  // 0 when every line held, 1 at the first that did not, 2 when the
  // admin access cannot be used.
  int Run();

 private:
  // "" when the command held, else what went wrong.
  std::string Execute(const ScenarioCommand& c);
  std::string Wait(const ScenarioCommand& c);
  std::string Expect(const ScenarioCommand& c);
  std::string Server(const ScenarioCommand& c);
  std::string Store(const ScenarioCommand& c);
  std::string SignIn(const ScenarioCommand& c);
  // "share answer ...", "expect share ...", the address for "capture VAR
  // shared-link" (ScenarioShare.cpp).
  std::string Share(const ScenarioCommand& c);
  std::string ExpectShare(const ScenarioCommand& c) const;
  std::string SharedLink() const;
  // `text` with every $NAME of a captured value replaced by it.
  std::string WithVars(const std::string& text) const;
  void LoadVars();
  bool SaveVars() const;
  std::string Admin(const std::string& method, const std::string& route, const std::string& body,
                    bool* ok);
  // The requests the server received after the mark, as JSON text.
  std::string RequestsAfterMark(bool* ok);
  std::string PicturePath(const std::string& name) const;
  bool CurtainIdle() const;
  void InstallFaultHook();
  // All of the walk's screenshots in one picture, captioned, beside them.
  void WriteContactSheet() const;

  engine::App& app_;
  const ScenarioScript& script_;
  Options options_;
  engine::FrameDriver frames_;
  engine::dev::UiDriver ui_;
  std::unique_ptr<platform::Http> adminHttp_;
  std::string adminBase_;
  std::string adminToken_;  // never printed
  long long mark_ = 0;
  bool networkOff_ = false;
  std::map<std::string, int> lostReplies_;
  platform::RecordingUrlOpener* urls_ = nullptr;
  platform::ScriptedStore* store_ = nullptr;
  platform::ScriptedShare* share_ = nullptr;
  platform::ScriptedLineLogin* line_ = nullptr;
  platform::ScriptedAppleSignIn* apple_ = nullptr;
  std::map<std::string, std::string> vars_;  // never printed
  // Milliseconds of real time given away after each frame of a wait.
  int paceMs_ = 0;
  // The sign-in page a `signin` line is waiting for.
  const platform::SignInPage* signInPage_ = nullptr;
  // The last purchase and restore started by the scenario, once finished.
  std::string purchaseResult_;
  std::string restoreResult_;
  bool purchaseRunning_ = false;
  bool restoreRunning_ = false;
  // The screenshots taken so far, in order: file and name.
  std::vector<std::pair<std::string, std::string>> shots_;
};
