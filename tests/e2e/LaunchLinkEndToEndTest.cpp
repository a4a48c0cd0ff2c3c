// The game opened through a link (`--open-url`) hands the invitation out
// once; a second start with another link, while the game runs on the same
// data folder, passes its link to the running game and exits.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/RefServerProcess.h"

namespace {

// The generator's packages, so the start-up update has a version list to
// compare (the scripts decline its question).
std::vector<std::string> ServedPackages() {
#ifdef ASSETS_GENERATED_DIR
  return {"--assets", std::string(ASSETS_GENERATED_DIR) + "/packages"};
#else
  return {};
#endif
}
namespace fs = std::filesystem;

#if defined(REFSERVER_PATH) && defined(DAIFUGO_PATH)

TEST(LaunchLink, OpenedLinkIsHandedOutOnceAndALaterStartForwardsItsLink) {
  std::random_device rd;
  const fs::path root = fs::temp_directory_path() / ("launch-link-" + std::to_string(rd()));
  fs::create_directories(root);
  e2e::RefServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start(REFSERVER_PATH, root / "server", &error, ServedPackages())) << error;
  const std::string op = server.operatorFile().string();
  const std::string data = (root / "game").string();

  const fs::path scenario = root / "links.scn";
  std::ofstream(scenario) << R"(wait scene menu within 5s
tap Canvas/Panels/Title/title_btn_group/btnTouch
wait node Canvas/MenuPopup/Riyoukiyaku/termsViewConsent within 20s
frames 2
tap Canvas/MenuPopup/Riyoukiyaku/btnConsent
wait node Canvas/MenuPopup/PrivacyPolicy/termsViewConsent within 20s
frames 2
tap Canvas/MenuPopup/PrivacyPolicy/btnConsent
type Canvas/MenuPopup/PlayerNameInput/input "プレイヤー"
tap Canvas/MenuPopup/PlayerNameInput/btnOk
wait node Canvas/MenuPopup/DialogDownLoadComf within 30s
frames 2
tap Canvas/MenuPopup/DialogDownLoadComf/btnCancel
wait node Canvas/MenuPopup/OshimenSelect/btnSelect within 120s
frames 2
tap Canvas/MenuPopup/OshimenSelect/content/item0/OshimenItemGroup/itemParent/item0/OshimenItem/btnTile
wait interactable Canvas/MenuPopup/OshimenSelect/btnSelect
tap Canvas/MenuPopup/OshimenSelect/btnSelect
wait interactable Canvas/MenuPopup/Prologue/btn_start within 40s
tap Canvas/MenuPopup/Prologue/btn_start
wait scene gacha within 30s
tap Canvas/Gacha/btnExit
wait scene menu within 10s
wait node Canvas/Panels/Home within 30s
# Home takes the launch link's invitation when it first shows.
frames 30
expect request getSnsFriendInviteInfo inviteUserId="abc123" inviteTransactionId="tx77" count 1
wait link within 60s
mark
links take
frames 30
expect request getSnsFriendInviteInfo inviteUserId="def456" inviteTransactionId="tx88" count 1
mark
links take
frames 30
expect no-request getSnsFriendInviteInfo
)";
  pid_t game =
      e2e::Spawn({DAIFUGO_PATH, "--headless", "--script", scenario.string(), "--operator", op,
                  "--admin", op + ".admin.json", "--data-dir", data, "--open-url",
                  "https://127.0.0.1/invite?inviteUserId=abc123&inviteTransactionId=tx77"});
  // Once the launch link's invitation has gone out, a second start brings
  // another link.
  // The first start's whole chain comes before it, which on a loaded machine
  // can take minutes: 4 minutes only guard against a hang.
  bool first = false;
  for (int i = 0; i < 4800 && !first; ++i) {
    first = !server.Requests("getSnsFriendInviteInfo").empty();
    if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(first);
  pid_t second =
      e2e::Spawn({DAIFUGO_PATH, "--headless", "--operator", op, "--data-dir", data, "--open-url",
                  "https://127.0.0.1/invite?inviteUserId=def456&inviteTransactionId=tx88"});
  EXPECT_EQ(e2e::WaitFor(second), 0);
  EXPECT_EQ(e2e::WaitFor(game), 0);
  EXPECT_EQ(server.Requests("getSnsFriendInviteInfo").size(), 2u);
  EXPECT_EQ(server.Requests("login").size(), 1u) << "the second start ran no game";
  server.Stop();
  std::error_code ec;
  fs::remove_all(root, ec);
}

#endif

}  // namespace
