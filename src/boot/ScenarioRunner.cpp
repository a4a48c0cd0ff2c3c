#include "boot/ScenarioRunner.h"

#include <SDL.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "api/Client.h"
#include "app/SceneChanger.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/dev/ContactSheet.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "platform/AppleSignIn.h"
#include "platform/Http.h"
#include "platform/LaunchLinks.h"
#include "platform/LineLogin.h"
#include "platform/OperatorConfig.h"
#include "platform/Paths.h"
#include "platform/Reachability.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/ScriptedShare.h"
#include "platform/SignInPage.h"
#include "platform/Store.h"
#include "platform/UrlOpener.h"
#include "services/assets/AssetBundleManager.h"
#include "services/audio/AudioManager.h"
#include "services/purchase/PurchaseManager.h"
#include "services/scheme/SchemeManager.h"

using nlohmann::json;

namespace {

// Admin calls go to this machine only: the token must not travel.
bool IsLoopback(const std::string& url) {
  for (const char* prefix :
       {"https://127.0.0.1:", "http://127.0.0.1:", "https://127.0.0.1/", "http://127.0.0.1/"})
    if (url.rfind(prefix, 0) == 0) return true;
  // An empty address or the name localhost ends here too, and Run then refuses the admin file.
  return false;
}

std::string Quote(const std::string& s) {
  // Dumping as JSON adds the quotes and escapes line breaks, so a quoted text stays on one line of
  // the failure message.
  return json(s).dump();
}

// One KEY=JSON, KEY~=REGEX or KEY=* of an expectation. KEY is a dotted
// path; a number indexes an array.
struct KeyMatch {
  std::string key;
  enum { Equals, Pattern, Present } kind = Equals;
  // Read for Equals only. It is in the discarded state when the text after '=' was not JSON, which
  // valid() reports.
  json value;
  std::string pattern;

  // Splits at the first '=', so the right side may contain more of them. The word must have an
  // '='. `name~=^a=b` has it at index 5 with '~' before it, which gives the key `name` and the
  // pattern `^a=b`.
  static KeyMatch Parse(const std::string& word) {
    KeyMatch m;
    const auto eq = word.find('=');
    const std::string rest = word.substr(eq + 1);
    if (eq > 0 && word[eq - 1] == '~') {
      m.key = word.substr(0, eq - 1);
      m.kind = Pattern;
      m.pattern = rest;
    } else if (rest == "*") {
      // A bare * asks for presence. To compare with a string holding one asterisk, the script
      // writes it with JSON quotes, and it goes to the branch below.
      m.key = word.substr(0, eq);
      m.kind = Present;
    } else {
      m.key = word.substr(0, eq);
      // The last argument turns exceptions off. Strings need their quotes: `name="ann"` parses,
      // `name=ann` is discarded.
      m.value = json::parse(rest, nullptr, false);
    }
    return m;
  }
  // A JSON null is a proper value and passes; it is not the same as a discarded one.
  bool valid() const { return kind != Equals || !value.is_discarded(); }

  // Walks the path one part at a time and returns a pointer into `in`, so the result lives no
  // longer than that document. With {"users":[{"id":5},{"id":7}]} the key `users.1.id` goes to the
  // array, its second element, then 7. An empty key has no parts and yields the whole document.
  const json* Find(const json& in) const {
    const json* at = &in;
    std::stringstream path(key);
    std::string part;
    while (std::getline(path, part, '.')) {
      // Objects are tried first, so a numeric part is an ordinary member name there and an index
      // only in an array.
      if (at->is_object()) {
        auto it = at->find(part);
        if (it == at->end()) return nullptr;
        at = &*it;
      } else if (at->is_array() && !part.empty() &&
                 part.find_first_not_of("0123456789") == std::string::npos) {
        // The part is known to be non-empty and all digits here. Signs and empty parts, as between
        // two dots, take the branch that gives nullptr.
        const std::size_t i = std::stoul(part);
        if (i >= at->size()) return nullptr;
        at = &(*at)[i];
      } else {
        return nullptr;
      }
    }
    return at;
  }
  // An absent key fails each kind of condition, while a key whose value is null still counts as
  // present.
  bool Holds(const json& in) const {
    const json* v = Find(in);
    if (!v) return false;
    if (kind == Present) return true;
    // The library compares numbers by value, so 1 and 1.0 are equal, but the number 1 and the
    // string "1" are not.
    if (kind == Equals) return *v == value;
    // Strings are searched without their JSON quotes, other values as their JSON text, such as
    // `12` or `true`. The pattern may match anywhere in it; a full match needs ^ and $.
    const std::string text = v->is_string() ? v->get<std::string>() : v->dump();
    return std::regex_search(text, std::regex(pattern));
  }
  // What is there under the key, for a failing line.
  std::string Shown(const json& in) const {
    const json* v = Find(in);
    return key + "=" + (v ? v->dump() : "absent");
  }
};

// "title/start" for tests/scenarios/title/start.scn, "start" for one at the
// top of the walks' folder.
std::string WalkName(const std::string& file) {
  std::filesystem::path p(file);
  const std::string folder = p.parent_path().filename().string();
  const std::string stem = p.stem().string();
  // A bare file name has no parent folder and is also named by its stem alone.
  return folder.empty() || folder == "scenarios" ? stem : folder + "/" + stem;
}

}  // namespace

// The app and the script are held by reference and must outlive the runner. `ui_` is built from
// `frames_`, so `frames_` has to stay declared before it in the class.
ScenarioRunner::ScenarioRunner(engine::App& app, const ScenarioScript& script, Options options)
    : app_(app), script_(script), options_(std::move(options)), frames_(app), ui_(app, frames_) {
  auto opener = std::make_unique<platform::RecordingUrlOpener>();
  // The raw pointer is taken before the move gives the object away; afterwards the unique_ptr is
  // empty. The share, store and sign-in services below follow the same order.
  urls_ = opener.get();
  platform::UrlOpener::Install(std::move(opener));
  auto share = std::make_unique<platform::ScriptedShare>();
  share_ = share.get();
  platform::Share::Install(std::move(share));
  // Frames in which a reply is on its way do not count towards a wait, so
  // a slow machine cannot use up a scenario's time limits.
  // So do frames in which asset packages are still arriving.
  // So do frames in which a sign-in page is still answering.
  ui_.SetOutsideWait([this] {
    // A paced walk gives other processes real time on every frame.
    if (paceMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(paceMs_));
    // Both are looked up again on each call, and a null one counts as having nothing pending.
    Client* client = Client::Instance();
    AssetBundleManager* store = AssetBundleManager::Instance();
    const bool api = client && client->currentAPI;
    const bool packages = store && !store->downloading.empty();
    const bool signIn = signInPage_ && signInPage_->running();
    if (!api && !packages && !signIn) return false;
    // A short wait on the game's HTTP client instead of spinning through frames. Returning true
    // keeps the frame out of the count: a limit of 60 with 200 frames spent on a reply may run for
    // 260.
    platform::Http::Shared().Wait(std::chrono::milliseconds(2));
    return true;
  });
  InstallFaultHook();
  // The store answers by script; a purchase without a scripted answer waits
  // in the store's dialog, where a line can tap it.
  auto store =
      std::make_unique<platform::ScriptedStore>(platform::Paths::Current().DataDir() / "store");
  store->fallback.reset();
  store_ = store.get();
  platform::Store::Install(std::move(store));
  // Sign-ins answer by script; one without a scripted answer waits.
  auto line = std::make_unique<platform::ScriptedLineLogin>();
  line_ = line.get();
  platform::LineLogin::Install(std::move(line));
  auto apple = std::make_unique<platform::ScriptedAppleSignIn>();
  apple_ = apple.get();
  platform::AppleSignIn::Install(std::move(apple));
  LoadVars();
}

// The fault hook captures `this` and sits in the shared HTTP client, which outlives the runner, so
// it has to go first. Reachability is shared as well and would otherwise stay off after a script
// that ended with the network off.
ScenarioRunner::~ScenarioRunner() {
  platform::Http::Shared().SetFaultHook(nullptr);
  if (auto* device =
          dynamic_cast<platform::DesktopReachability*>(&platform::Reachability::Shared()))
    device->SetReachable(true);
}

// With user = ann, "hi $user!" becomes "hi ann!". The longest run of letters, digits and
// underscores is the name, so "$user2" looks up user2 and never user. Inserted values are not
// scanned again, so a '$' inside one stays as it is.
std::string ScenarioRunner::WithVars(const std::string& text) const {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '$') {
      std::size_t j = i + 1;
      while (j < text.size() &&
             (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_'))
        ++j;
      auto it = vars_.find(text.substr(i + 1, j - i - 1));
      // A lone '$' or an unknown name falls through to the plain copy below, which leaves the text
      // as written.
      if (j > i + 1 && it != vars_.end()) {
        out += it->second;
        i = j;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

void ScenarioRunner::LoadVars() {
  if (options_.varsFile.empty()) return;
  std::ifstream in(options_.varsFile);
  // A missing file or one that is not JSON gives a discarded value, which is no object: the walk
  // then starts without stored values instead of failing.
  json stored = json::parse(in, nullptr, false);
  if (!stored.is_object()) return;
  for (auto it = stored.begin(); it != stored.end(); ++it)
    if (it->is_string()) vars_[it.key()] = it->get<std::string>();
}

// Writes the whole map, so values loaded from an earlier run are kept along with the new ones.
// Without a file name it reports success, and captures last for this run only.
bool ScenarioRunner::SaveVars() const {
  if (options_.varsFile.empty()) return true;
  json all = json::object();
  for (const auto& [k, v] : vars_)
    all[k] = v;
  // A captured value may be a password: the file is the user's alone.
  const std::string text = all.dump();
  // The mode given here applies only when the file is created, hence the fchmod below for one that
  // already exists. O_NOFOLLOW makes the open fail if the file name is a symbolic link.
  int fd = ::open(options_.varsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                  0600);
  if (fd < 0) return false;
  // The permissions are set before the first byte is written; if that fails, nothing is written. A
  // short write counts as a failure.
  bool ok = ::fchmod(fd, 0600) == 0 &&
            ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close stands first in the condition so that the descriptor is closed even when an earlier step
  // failed.
  ok = ::close(fd) == 0 && ok;
  return ok;
}

// Prepares the answer the next sign-in or sign-out gets; it does not start one in the game. A
// successful sign-in first needs a real token from the sign-in page, so that form steps frames,
// while cancel and error are queued at once.
std::string ScenarioRunner::SignIn(const ScenarioCommand& c) {
  const auto& w = c.words;
  const bool line = w[0] == "line";
  if (c.verb == "signout") {
    const bool ok = w[1] == "ok";
    // The message word is read only for a failure, so `ok` may stand without one.
    const std::string message = ok ? "" : w[2];
    if (line)
      line_->AnswerLogout({ok, message});
    else
      apple_->AnswerLogout({ok, message});
    return "";
  }
  using Kind = platform::LineLogin::LoginResult::Kind;
  platform::LineLogin::LoginResult r;
  if (w[1] == "cancel") {
    r.kind = Kind::Cancel;
  } else if (w[1] == "error") {
    r.kind = Kind::Error;
    r.message = w[2];
  } else {
    // The token the reference server's sign-in page gives for the account.
    platform::SignInPage page;
    std::string error;
    if (!page.Start(w[0], w[2], line ? "accessToken" : "identityToken", &error))
      return "signin: " + error;
    std::optional<platform::SignInPage::Answer> answer;
    // The page ends by its own time limit; frames spent on it do not count.
    signInPage_ = &page;
    // The condition both fetches the answer and tests it, so `answer` is filled exactly when
    // StepUntil reports success.
    const bool answered =
        ui_.StepUntil([&] { return (answer = page.Take()).has_value(); }, c.withinFrames);
    // Cleared before any return below: `page` is a local, and the outside-wait callback would
    // otherwise follow a pointer to it after it is gone.
    signInPage_ = nullptr;
    if (!answered) return "signin: the sign-in page did not answer";
    if (!answer->ok) return "signin: " + answer->error;
    r.kind = Kind::Success;
    r.accessToken = std::move(answer->token);
  }
  if (line) {
    line_->AnswerLogin(std::move(r));
  } else {
    platform::AppleSignIn::LoginResult a;
    // The cast carries the number over, so both Kind enums must keep Cancel, Error and Success at
    // the same values. A change to one needs the same change in the other.
    a.kind = static_cast<platform::AppleSignIn::LoginResult::Kind>(r.kind);
    a.accessToken = std::move(r.accessToken);
    a.message = std::move(r.message);
    apple_->AnswerLogin(std::move(a));
  }
  return "";
}

void ScenarioRunner::InstallFaultHook() {
  // The hook returns a fault to inject, or nullopt to let the request through. It is set on the
  // game's shared client; the admin client is a separate object, so server lines are unaffected by
  // it.
  platform::Http::Shared().SetFaultHook(
      [this](std::string_view, std::string_view url) -> std::optional<platform::HttpFault> {
        // Tested first, so requests made while the network is off do not use up the lost replies
        // counted below.
        if (networkOff_) {
          platform::HttpFault fault;
          fault.outcome = platform::HttpOutcome::ConnectionError;
          fault.error = "network off";
          return fault;
        }
        for (auto& [command, left] : lostReplies_) {
          // The slash and the dot bound the command name: `login` matches an address containing
          // "/login." but not "/loginBonus.". A spent entry stays in the map at 0 and is skipped.
          if (left <= 0 || url.find("/" + command + ".") == std::string_view::npos) continue;
          --left;
          platform::HttpFault fault;
          fault.outcome = platform::HttpOutcome::Aborted;
          // Sets this apart from the network-off fault: the request is meant to reach the server
          // while the game sees it aborted.
          fault.deliver = true;
          return fault;
        }
        return std::nullopt;
      });
}

// The admin file is checked before any command runs. Without one, the admin client stays null and
// lines that need the server fail with a message of their own.
int ScenarioRunner::Run() {
  if (!options_.adminFile.empty()) {
    std::ifstream in(options_.adminFile);
    json admin = json::parse(in, nullptr, false);
    adminBase_ = admin.is_object() ? admin.value("adminBase", "") : "";
    adminToken_ = admin.is_object() ? admin.value("token", "") : "";
    // An unreadable file, one that is not an object and one with missing members all end up as
    // empty strings and are caught here.
    if (!IsLoopback(adminBase_) || adminToken_.empty()) {
      std::fprintf(stderr, "%s: the admin file %s names no loopback admin access\n",
                   script_.file.c_str(), options_.adminFile.c_str());
      return 2;
    }
    platform::HttpConfig config;
    if (const platform::OperatorConfig* op = platform::OperatorConfig::Current())
      config.caFile = op->caFile;
    // Its own client rather than the shared one, so a script can still read the server while the
    // game's network is off.
    adminHttp_ = std::make_unique<platform::Http>(config);
  }
  const auto started = std::chrono::steady_clock::now();
  for (const ScenarioCommand& c : script_.commands) {
    std::string problem = Execute(c);
    if (problem.empty()) continue;
    std::fprintf(stderr, "%s:%d: %s\n", script_.file.c_str(), c.line, problem.c_str());
    const std::string picture = PicturePath("failure");
    // Added before the contact sheet is written, so the moment of failure is the sheet's last
    // picture.
    if (!picture.empty() && ui_.Screenshot(picture)) shots_.push_back({picture, "failure"});
    WriteContactSheet();
    return 1;
  }
  WriteContactSheet();
  // The time covers the commands and the contact sheet, but not the reading of the admin file.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("PASS %s %.1fs\n", WalkName(script_.file).c_str(), seconds);
  std::fflush(stdout);
  return 0;
}

void ScenarioRunner::WriteContactSheet() const {
  if (shots_.empty()) return;
  // Cannot be empty here: `shots_` gets an entry only when a picture path existed. A sheet that
  // cannot be written gives a warning and leaves Run's result alone.
  const std::string out = PicturePath("contact_sheet");
  std::vector<engine::dev::ContactSheet::Shot> shots;
  for (const auto& [file, caption] : shots_)
    shots.push_back({file, caption});
  if (!engine::dev::ContactSheet{}.Write(shots, out))
    std::fprintf(stderr, "%s: the contact sheet %s cannot be written\n", script_.file.c_str(),
                 out.c_str());
}

// An empty result means that no pictures are wanted, and callers skip theirs. With the folder
// `out`, a script named `start` and the name `menu` it gives out/start/menu.png.
std::string ScenarioRunner::PicturePath(const std::string& name) const {
  if (options_.artifactsDir.empty()) return "";
  std::filesystem::path dir = std::filesystem::path(options_.artifactsDir) / script_.name;
  std::error_code ec;
  // The error is not reported here; if the folder is missing, writing the picture into it fails
  // and the caller reports that.
  std::filesystem::create_directories(dir, ec);
  return (dir / (name + ".png")).string();
}

// A new scene's curtain starts closed and still, then opens: the scene is
// ready for a player once it is open and no longer moving.
bool ScenarioRunner::CurtainIdle() const {
  SceneChanger* changer = SceneChanger::Instance();
  // Without a changer there is no curtain to wait for, so the scene's name and loading state
  // decide alone.
  return !changer || (!changer->isBusy && changer->mode == SceneChanger::STAY_OPEN);
}

// Picks the handler by verb. Words are indexed without a size check, so a command has to arrive
// with the arguments its verb takes.
std::string ScenarioRunner::Execute(const ScenarioCommand& c) {
  const auto& w = c.words;
  if (c.verb == "wait") return Wait(c);
  if (c.verb == "expect") return Expect(c);
  if (c.verb == "server") return Server(c);
  if (c.verb == "tap") {
    // A tap waits for its target like a player would, within the default
    // limit, so a line need not wait for every button first.
    if (!ui_.StepUntil([&] { return ui_.IsActive(w[0]); }, c.withinFrames))
      return "tap " + w[0] + ": no such active node";
    return ui_.Tap(w[0]) ? "" : "tap " + w[0] + ": cannot tap it";
  }
  if (c.verb == "drag") {
    // Pressed at the node (a card on the table is where its camera shows
    // it), moved in ten frames, released there.
    if (!ui_.StepUntil([&] { return ui_.IsActive(w[0]); }, c.withinFrames))
      return "drag " + w[0] + ": no such active node";
    const engine::Vector2 move{std::strtof(w[1].c_str(), nullptr),
                               std::strtof(w[2].c_str(), nullptr)};
    if (!ui_.DragNode(w[0], move, 10)) return "drag " + w[0] + ": cannot drag it";
    ui_.Step();
    return "";
  }
  if (c.verb == "press") {
    // A long press: held at the node for the given time, then released.
    if (!ui_.StepUntil([&] { return ui_.IsActive(w[0]); }, c.withinFrames))
      return "press " + w[0] + ": no such active node";
    // Parsed times are frames at 60 a second, while the press takes seconds: 90 frames become 1.5.
    const float held = static_cast<float>(ScenarioScript::ParseTime(w[1])) / 60.0f;
    if (!ui_.LongPress(w[0], held)) return "press " + w[0] + ": cannot press it";
    ui_.Step();
    return "";
  }
  if (c.verb == "type") {
    // A third word, whatever it says, clears the field first. Unlike tap, this line does not wait
    // for its target, so the field must already be active.
    if (w.size() == 3 && !ui_.ClearField(w[0])) return "type " + w[0] + ": no such active field";
    if (!ui_.Tap(w[0])) return "type " + w[0] + ": no such active node";
    // Captured values are filled in only here, so the script itself holds just their $NAME.
    ui_.Type(WithVars(w[1]));
    ui_.Step();
    return "";
  }
  if (c.verb == "pace") {
    paceMs_ = ScenarioScript::ParseTime(w[0]);
    return "";
  }
  if (c.verb == "frames" || c.verb == "seconds") {
    // A bare number after `seconds` gets its unit: `2` becomes `2s`, which is 120 frames. The same
    // bare number after `frames` means 2 frames.
    const std::string t = c.verb == "seconds" && w[0].back() != 's' ? w[0] + "s" : w[0];
    const int n = ScenarioScript::ParseTime(t);
    if (paceMs_ <= 0) {
      frames_.Step(n);
      return "";
    }
    // Paced, a pause also lasts in real time for the other processes.
    for (int i = 0; i < n; ++i) {
      frames_.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(paceMs_));
    }
    return "";
  }
  if (c.verb == "back") {
    ui_.Key(SDLK_ESCAPE);
    ui_.Step();
    return "";
  }
  if (c.verb == "pause" || c.verb == "resume") {
    app_.SetPaused(c.verb == "pause");
    ui_.Step();
    return "";
  }
  if (c.verb == "screenshot") {
    const std::string picture = PicturePath(w[0]);
    // Without an artifacts folder the line holds and takes no picture, so the same script runs
    // either way.
    if (picture.empty()) return "";
    ui_.Step();  // the picture shows the frame after everything so far
    if (!ui_.Screenshot(picture)) return "screenshot " + w[0] + ": cannot write " + picture;
    shots_.push_back({picture, w[0]});
    return "";
  }
  if (c.verb == "scene") {
    // The player's session stays: the survivors (Client, GameData) keep the
    // login of the walk so far.
    if (!engine::SceneManager::IsRegistered(w[0])) return "scene " + w[0] + ": no such scene";
    // With a changer the load goes through its curtain, otherwise it starts directly. The line
    // returns after one frame in both cases, so a `wait scene` has to follow before the new scene
    // is used.
    if (SceneChanger* changer = SceneChanger::Instance())
      changer->CloseAndLoad(w[0]);
    else
      engine::SceneManager::LoadScene(w[0]);
    ui_.Step();
    return "";
  }
  if (c.verb == "mark") {
    bool ok = false;
    json all = json::parse(Admin("GET", "requests", "", &ok), nullptr, false);
    if (!ok || !all.is_array()) return "mark: the server's request log cannot be read";
    // Takes the number of the last entry, which relies on the log being in ascending order. If
    // that is 41, later checks ask for requests after 41; an empty log gives 0, the same as no
    // mark.
    mark_ = all.empty() ? 0 : all.back().value("seq", 0LL);
    return "";
  }
  if (c.verb == "lose-reply") {
    // Replaces what was left for this command rather than adding to it. The time parser serves as
    // a number reader here: a bare 2 means two replies.
    lostReplies_[w[0]] = ScenarioScript::ParseTime(w[1]);
    return "";
  }
  if (c.verb == "network") {
    // Takes effect in two places: the fault hook fails the game's HTTP requests, and the
    // reachability below covers what does not pass through that hook.
    networkOff_ = w[0] == "off";
    // The match link asks the device's reachability every frame: without a
    // network it drops as a phone's does.
    if (auto* device =
            dynamic_cast<platform::DesktopReachability*>(&platform::Reachability::Shared()))
      device->SetReachable(!networkOff_);
    return "";
  }
  if (c.verb == "store") return Store(c);
  if (c.verb == "signin" || c.verb == "signout") return SignIn(c);
  if (c.verb == "share") return Share(c);
  // Has to come before the general capture, which would take "shared-link" for the name of a node.
  if (c.verb == "capture" && w[1] == "shared-link") {
    vars_[w[0]] = SharedLink();
    if (vars_[w[0]].empty()) return "capture " + w[0] + ": no address in a shared text";
    return SaveVars() ? "" : "capture: the vars file cannot be written";
  }
  if (c.verb == "capture") {
    if (!ui_.StepUntil([&] { return ui_.IsActive(w[1]); }, c.withinFrames))
      return "capture " + w[1] + ": no such active node";
    vars_[w[0]] = ui_.TextOf(w[1]);
    // Saved after each capture, so the values survive even if a later line fails.
    return SaveVars() ? "" : "capture: the vars file cannot be written";
  }
  if (c.verb == "purchase") {
    PurchaseManager* purchases = PurchaseManager::Instance();
    if (!purchases) return "purchase: no purchase manager";
    purchaseResult_.clear();
    // Starts the purchase and returns; the callback fills in the result during later frames, and
    // `expect purchase` waits for it.
    bool started = purchases->DeclarePurchase(
        std::stoi(w[0]), std::stoi(w[1]), w[2],
        [this](PurchaseManager::PurchaseResult r, ClientBase::RESULTTYPE, ClientBase::ProtocolPtr) {
          purchaseRunning_ = false;
          purchaseResult_ = r == PurchaseManager::PurchaseResult::SUCCESS  ? "SUCCESS"
                            : r == PurchaseManager::PurchaseResult::CANCEL ? "CANCEL"
                                                                           : "FAILED";
        });
    purchaseRunning_ = started;
    // No callback is awaited in this case, so `expect purchase refused` holds without stepping
    // through its limit.
    if (!started) purchaseResult_ = "refused";
    return "";
  }
  if (c.verb == "restore") {
    PurchaseManager* purchases = PurchaseManager::Instance();
    if (!purchases) return "restore: no purchase manager";
    restoreResult_.clear();
    // Set before the call, so that a callback fired inside OnRestore is not overwritten
    // afterwards.
    restoreRunning_ = true;
    purchases->OnRestore(
        [this](PurchaseManager::RestoreResult r, ClientBase::RESULTTYPE, ClientBase::ProtocolPtr) {
          restoreRunning_ = false;
          // Any result but SUCCESS is reported under this one name, and a script has to spell it
          // the same way.
          restoreResult_ = r == PurchaseManager::RestoreResult::SUCCESS ? "SUCCESS" : "FAILD_API";
        });
    return "";
  }
  if (c.verb == "links") {
    scheme::SchemeManager* links = scheme::SchemeManager::Instance();
    if (!links) return "links: no scheme manager";
    if (w[0] == "open") {
      platform::LaunchLinks::Shared().Deliver(w[1]);
      return "";
    }
    // As Home does: the invitation, once; the server resolves it.
    std::string userId, transactionId;
    links->GetSchemeData(userId, transactionId);
    // With no invitation held the line passes and sends nothing; a script that needs one puts
    // `wait link` before it.
    if (userId.empty() || transactionId.empty()) return "";
    Client* client = Client::Instance();
    // Nothing here reads the reply: the walk looks at what the server did.
    if (!client || !client->GetSnsFriendInviteInfo(userId, transactionId, nullptr))
      return "links take: getSnsFriendInviteInfo was not sent";
    return "";
  }
  return "unknown command " + c.verb;
}

std::string ScenarioRunner::Wait(const ScenarioCommand& c) {
  const auto& w = c.words;
  const std::string within = " within " + std::to_string(c.withinFrames) + " frames";
  if (w[0] == "scene") {
    // The name alone is not enough: loading must have ended and the curtain must stand open, or
    // the next tap could come too early.
    bool ok = ui_.StepUntil(
        [&] {
          return engine::SceneManager::activeSceneName() == w[1] &&
                 !engine::SceneManager::isLoading() && CurtainIdle();
        },
        c.withinFrames);
    return ok ? ""
              : "wait scene " + w[1] + ": not reached" + within + " (the scene is " +
                    Quote(engine::SceneManager::activeSceneName()) + ")";
  }
  if (w[0] == "link") {
    // A friend invitation held by the link receiver (from a link that
    // reached the running game).
    auto held = [] {
      scheme::SchemeManager* links = scheme::SchemeManager::Instance();
      return links && !links->schemeData.userId.empty();
    };
    // The link comes from another process: frames without it also give
    // that process a moment of real time.
    for (int i = 0; i < c.withinFrames; ++i) {
      if (held()) return "";
      ui_.Step();
      if (!held()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return held() ? "" : "wait link: none arrived" + within;
  }
  if (w[0] == "node") {
    return ui_.StepUntil([&] { return ui_.IsActive(w[1]); }, c.withinFrames)
               ? ""
               : "wait node " + w[1] + ": not shown" + within;
  }
  if (w[0] == "any-node") {
    auto any = [&] {
      // Starts at 1 because word 0 is `any-node` itself.
      for (std::size_t i = 1; i < w.size(); ++i)
        if (ui_.IsActive(w[i])) return true;
      return false;
    };
    return ui_.StepUntil(any, c.withinFrames)
               ? ""
               : "wait any-node: none of the " + std::to_string(w.size() - 1) + " shown" + within;
  }
  if (w[0] == "gone") {
    // Also holds for a node that was never active, so it does not prove that the node had been
    // shown.
    return ui_.StepUntil([&] { return !ui_.IsActive(w[1]); }, c.withinFrames)
               ? ""
               : "wait gone " + w[1] + ": still shown" + within;
  }
  if (w[0] == "interactable") {
    return ui_.StepUntil([&] { return ui_.IsInteractable(w[1]); }, c.withinFrames)
               ? ""
               : "wait interactable " + w[1] + ": not usable" + within;
  }
  // text
  const std::string expected = WithVars(w[2]);
  // The message quotes the expected text as the script has it, with $NAME in place of the captured
  // value.
  return ui_.StepUntil([&] { return ui_.TextOf(w[1]) == expected; }, c.withinFrames)
             ? ""
             : "wait text " + w[1] + ": " + Quote(ui_.TextOf(w[1])) + ", not " + Quote(w[2]) +
                   within;
}

std::string ScenarioRunner::Store(const ScenarioCommand& c) {
  const auto& w = c.words;
  if (w[0] == "answer") {
    using Decision = platform::DesktopStore::Decision;
    Decision d = w[1] == "buy"      ? Decision::Buy
                 : w[1] == "cancel" ? Decision::Cancel
                                    : Decision::Fail;
    // The delay is optional and is 1 when left out.
    store_->QueueAnswer(d, w.size() == 3 ? ScenarioScript::ParseTime(w[2]) : 1);
  } else if (w[0] == "currency") {
    store_->SetCurrency(w[1] == "none" ? std::string() : w[1]);
  } else if (w[0] == "price") {
    store_->SetPriceText(w[1], w[2]);
  } else if (w[0] == "startfail") {
    store_->FailNextStart();
  } else if (w[0] == "badreceipt") {
    store_->BreakNextReceipt();
  } else if (w[0] == "pause") {
    store_->Pause(true);
  }
  return "";
}

// Only purchase and restore step frames here; text, nodes and sounds are judged in the current
// frame, so a `wait` belongs before them. The request checks at the end read the server's log from
// the mark on.
std::string ScenarioRunner::Expect(const ScenarioCommand& c) {
  const auto& w = c.words;
  const std::string& what = w[0];
  if (what == "purchase" || what == "restore") {
    // References, so that the loop below sees the moment the callback clears the flag.
    bool& running = what == "purchase" ? purchaseRunning_ : restoreRunning_;
    const std::string& result = what == "purchase" ? purchaseResult_ : restoreResult_;
    ui_.StepUntil([&] { return !running; }, c.withinFrames);
    if (running) return "expect " + what + ": still running";
    return result == w[1] ? "" : "expect " + what + ": " + Quote(result) + ", not " + Quote(w[1]);
  }
  if (what == "text") {
    const std::string shown = ui_.TextOf(w[1]);
    return shown == WithVars(w[2])
               ? ""
               : "expect text " + w[1] + ": " + Quote(shown) + ", not " + Quote(w[2]);
  }
  if (what == "active") return ui_.IsActive(w[1]) ? "" : "expect active " + w[1] + ": not active";
  if (what == "uncovered" || what == "inside" || what == "picture") {
    // These queries describe what is wrong, and an empty answer means the node passes.
    const std::string problem = what == "uncovered" ? ui_.CoverOf(w[1])
                                : what == "picture" ? ui_.PictureOf(w[1])
                                                    : ui_.ClipOf(w[1], w.size() > 2 ? w[2] : "");
    return problem.empty() ? "" : "expect " + what + " " + w[1] + ": " + problem;
  }
  if (what == "interactable")
    return ui_.IsInteractable(w[1]) ? "" : "expect interactable " + w[1] + ": not usable";
  if (what == "not-interactable")
    return !ui_.IsInteractable(w[1]) ? "" : "expect not-interactable " + w[1] + ": usable";
  if (what == "inactive") return !ui_.IsActive(w[1]) ? "" : "expect inactive " + w[1] + ": active";
  if (what == "playing") {
    // A tune or effect row of the sound service, by name in any letter case,
    // or a clip of a package (a member's voice line) on an effect channel.
    std::string now;
    if (AudioManager* audio = AudioManager::Instance()) {
      for (const std::string& name : audio->PlayingNames()) {
        if (SDL_strcasecmp(name.c_str(), w[1].c_str()) == 0) return "";
        now += (now.empty() ? "" : ", ") + name;
      }
      // Clips on these channels can satisfy the line but are not added to the list of playing
      // names in the message.
      for (const engine::AudioChannel* channel : audio->seSources)
        if (channel->isPlaying() && channel->clip() &&
            SDL_strcasecmp(channel->clip()->name().c_str(), w[1].c_str()) == 0)
          return "";
    }
    return "expect playing " + w[1] + ": not playing (playing: " + (now.empty() ? "nothing" : now) +
           ")";
  }
  if (what == "share") return ExpectShare(c);
  if (what == "url") {
    // "regex": an address opened that the whole expression matches.
    const bool pattern = w.size() == 3;
    const std::regex re(pattern ? w[1] : std::string());
    // Looks through the whole record of opened addresses, which `mark` does not shorten. The
    // pattern has to match the entire address, unlike KEY~=, which searches anywhere.
    for (const std::string& url : urls_->opened())
      if (pattern ? std::regex_match(url, re) : url == w[1]) return "";
    std::string last = urls_->opened().empty() ? "" : ", the last " + Quote(urls_->opened().back());
    return "expect url " + Quote(w[1]) + ": not opened (" + std::to_string(urls_->opened().size()) +
           " opened" + last + ")";
  }
  bool ok = false;
  json all = json::parse(RequestsAfterMark(&ok), nullptr, false);
  if (!ok || !all.is_array()) return "expect " + what + ": the server's request log cannot be read";
  if (what == "only-requests") {
    // Every request since the mark is one of the commands listed.
    const std::string allowed = "," + w[1] + ",";
    std::string others;
    for (const json& r : all) {
      const std::string command = r.value("command", "");
      if (allowed.find("," + command + ",") == std::string::npos)
        others += (others.empty() ? "" : ", ") + command;
    }
    return others.empty() ? "" : "expect only-requests " + w[1] + ": also sent " + others;
  }
  std::vector<json> sent;
  // An entry without a request body becomes an empty object, so its keys count as absent.
  for (const json& r : all)
    if (r.value("command", "") == w[1]) sent.push_back(r.value("request", json::object()));
  if (what == "no-request")
    return sent.empty()
               ? ""
               : "expect no-request " + w[1] + ": " + std::to_string(sent.size()) + " sent";
  if (what == "requests") {
    std::vector<std::string> expected;
    std::stringstream in(w[3]);
    std::string v;
    // Splits at each comma, so an expected value cannot contain one: `[1,2]` would become two
    // broken pieces.
    while (std::getline(in, v, ','))
      expected.push_back(v);
    std::string got;
    // Equal length is settled first, which keeps `expected[i]` in range below. The order matters
    // too: 1,2 does not match requests that sent 2 and then 1.
    bool same = sent.size() == expected.size();
    for (std::size_t i = 0; i < sent.size(); ++i) {
      const std::string value = sent[i].contains(w[2]) ? sent[i][w[2]].dump() : "(none)";
      got += (i ? "," : "") + value;
      // After the first difference the comparing stops, but the loop goes on so that the message
      // lists all the values sent.
      if (same) {
        json want = json::parse(expected[i], nullptr, false);
        same = !want.is_discarded() && sent[i].contains(w[2]) && sent[i][w[2]] == want;
      }
    }
    return same ? "" : "expect requests " + w[1] + " " + w[2] + ": sent " + got + ", not " + w[3];
  }
  // request CMD [KEY=JSON]... [count N]
  int count = -1;
  std::vector<KeyMatch> keys;
  for (std::size_t i = 2; i < w.size(); ++i) {
    if (w[i] == "count") {
      count = ScenarioScript::ParseTime(w[i + 1]);
      break;
    }
    keys.push_back(KeyMatch::Parse(w[i]));
    if (!keys.back().valid()) return "expect request: " + w[i] + " is not KEY=JSON";
  }
  int matching = 0;
  for (const json& r : sent) {
    bool all_ok = true;
    // One request has to meet all the conditions by itself. With no conditions, each request of
    // that command matches.
    for (const KeyMatch& k : keys)
      all_ok = all_ok && k.Holds(r);
    if (all_ok) ++matching;
  }
  if (count >= 0 ? matching == count : matching > 0) return "";
  // What was sent under the asked keys, so that a failing line says why.
  std::string seen;
  for (const json& r : sent) {
    seen += seen.empty() ? " (" : "; ";
    for (const KeyMatch& k : keys)
      seen += k.Shown(r) + " ";
  }
  // Each shown key leaves a space behind it, and the last one becomes the closing bracket: ids 1
  // and 2 give " (id=1 ; id=2)".
  if (!seen.empty()) seen.back() = ')';
  return "expect request " + w[1] + ": " + std::to_string(matching) + " matching of " +
         std::to_string(sent.size()) + " sent" +
         (count >= 0 ? ", not " + std::to_string(count) : "") + seen;
}

std::string ScenarioRunner::Server(const ScenarioCommand& c) {
  const auto& w = c.words;
  if (w[0] == "get") {
    const std::string route = WithVars(w[1]);
    bool ok = false;
    json answer = json::parse(Admin("GET", route, "", &ok), nullptr, false);
    if (!ok || answer.is_discarded()) return "server get " + w[1] + ": no answer";
    std::string wrong;
    // Conditions start at word 3; the word between them and the route is not read here. Mismatches
    // are collected, so one run reports them together.
    for (std::size_t i = 3; i < w.size(); ++i) {
      // Values go in before the word is parsed, so a captured text needs quotes around it in the
      // script, as in `name="$user"`.
      KeyMatch k = KeyMatch::Parse(WithVars(w[i]));
      if (!k.valid()) return "server get: " + w[i] + " is not KEY=JSON";
      if (!k.Holds(answer)) wrong += (wrong.empty() ? "" : ", ") + k.Shown(answer);
    }
    return wrong.empty() ? "" : "server get " + w[1] + ": " + wrong;
  }
  // The last word is the body and must be a JSON object. It is sent as written: $NAME is replaced
  // in `server get` but not here.
  const std::string& text = w.back();
  json body = json::parse(text, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return "server " + w[0] + ": not a JSON object";
  // The first word is the route unless renamed below. `server script login {"x":1}` posts
  // {"command":"login","x":1} to `script`; a `command` already in the body is overwritten.
  std::string route = w[0];
  if (w[0] == "script") {
    body["command"] = w[1];
  } else if (w[0] == "file-fault") {
    body["path"] = w[1];
    route = "fileFault";
  }
  bool ok = false;
  std::string answer = Admin("POST", route, body.dump(), &ok);
  json reply = json::parse(answer, nullptr, false);
  // A reply can arrive with status 200 and still carry an `error` member, which counts as refused.
  // A 200 reply that is not a JSON object counts as accepted.
  if (!ok || (reply.is_object() && reply.contains("error")))
    return "server " + w[0] + ": refused: " + (ok ? answer : std::string("no answer"));
  return "";
}

std::string ScenarioRunner::RequestsAfterMark(bool* ok) {
  // Before any `mark` the number is 0.
  return Admin("GET", "requests?after=" + std::to_string(mark_), "", ok);
}

// Blocks until the request is done and polls only the admin client, so no game frame passes
// meanwhile. `*ok` starts false and turns true only for a finished request with status 200.
std::string ScenarioRunner::Admin(const std::string& method, const std::string& route,
                                  const std::string& body, bool* ok) {
  *ok = false;
  if (!adminHttp_) return "";
  platform::HttpOptions options;
  options.headers = {{"X-Admin-Token", adminToken_}, {"content-type", "application/json"}};
  options.timeout = std::chrono::seconds(10);
  // Joined without a separator, so the base from the admin file has to end in a slash.
  const std::string url = adminBase_ + route;
  auto request =
      method == "GET" ? adminHttp_->Get(url, options) : adminHttp_->Post(url, body, options);
  while (!request->IsDone()) {
    adminHttp_->Poll();
    // Asked again after the poll, so a request that has just finished does not cost another wait.
    if (!request->IsDone()) adminHttp_->Wait(std::chrono::milliseconds(5));
  }
  *ok = request->Outcome() == platform::HttpOutcome::Done && request->Status() == 200;
  // The body comes back for a failed status too, so callers have to look at `ok` before they trust
  // it.
  return request->Body();
}
