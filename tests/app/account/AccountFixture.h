/*
 * Gives the account popup tests their screen, together with helpers that fill it, type into it and
 * read what it sent out. SetUp installs the recorders and builds the popup layer, a test then
 * opens a popup through MenuPopup and drives it through ui, and the outcome is read from urls,
 * line or the player's data. The pointers urls and line refer to objects handed over to the
 * platform, so they are for use only until TearDown puts new ones in their place.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/Client.h"
#include "app/menu/AppScreens.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstSecretQuestion.h"
#include "data/model/userData.h"
#include "engine/canvas/InputField.h"
#include "engine/scene/SceneManager.h"
#include "foundation/JSONObject.h"
#include "foundation/Utility.h"
#include "platform/LineLogin.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/UrlCheck.h"
#include "platform/UrlOpener.h"
#include "services/audio/AudioManager.h"
#include "services/desktop/DesktopOverlays.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/PopupRegistry.h"

// The account popups as a player meets them: the popup layer on the screen
// test's canvas, the real Client against the reference server, a scripted
// LINE Login (answered each frame by the desktop overlays) and a recording
// URL opener.
class AccountScreen : public support::ScreenTest {
 protected:
  void SetUp() override {
    support::ScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto opener = std::make_unique<platform::RecordingUrlOpener>();
    urls = opener.get();
    platform::UrlOpener::Install(std::move(opener));
    auto login = std::make_unique<platform::ScriptedLineLogin>();
    line = login.get();
    platform::LineLogin::Install(std::move(login));
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    DesktopOverlays::Ensure();
    manager = &PopupLayer::Build(canvas).menuPopup;
    // The app's popups are registered in the shared registry just long enough to copy them into
    // this manager. The saved copy then goes back, so other tests see the registry unchanged.
    PopupRegistry saved = PopupRegistry::Shared();
    RegisterAppScreens();
    manager->templates = PopupRegistry::Shared();
    PopupRegistry::Shared() = saved;
  }
  void TearDown() override {
    platform::UrlOpener::Install(std::make_unique<platform::RecordingUrlOpener>());
    platform::LineLogin::Install(std::make_unique<platform::ScriptedLineLogin>());
    support::ScreenTest::TearDown();
  }

  // The secret questions of the reference server's content.
  static void FillQuestions(const std::string& rows) {
    MasterData* master = MasterData::Instance();
    ASSERT_NE(master, nullptr);
    // Cleared first so that only the given rows are left. They come as a JSON array and are
    // wrapped under the list's own name for ParseJSON.
    master->mstSecretQuestionList->clear();
    ASSERT_TRUE(master->mstSecretQuestionList->ParseJSON(
        mallowfen::JSONObject::Create("{\"mstSecretQuestionList\":" + rows + "}")));
  }

  void Type(const std::string& path, const std::string& text) {
    engine::Node* n = ui.Find(path);
    ASSERT_NE(n, nullptr) << path;
    n->GetComponent<engine::InputField>()->SetText(text);
  }

  userData& Player() { return *GameData::Instance()._userData; }

  static std::string Decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Turns "a%20b" into "a b". A percent sign with fewer than two characters after it is copied
      // as it is, and std::stoi throws if no hex digit follows.
      if (s[i] == '%' && i + 2 < s.size()) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  }
  // The subject and body of the one mail link that was opened.
  std::pair<std::string, std::string> OpenedMail() {
    if (urls->opened().size() != 1) return {};
    const std::string& url = urls->opened()[0];
    auto s = url.find("?subject=");
    auto b = url.find("&body=");
    if (s == std::string::npos || b == std::string::npos) return {};
    // 9 and 6 are the lengths of the two marks. The link is cut before it is decoded, so an
    // encoded "&" in the subject cannot be mistaken for the start of the body.
    return {Decode(url.substr(s + 9, b - s - 9)), Decode(url.substr(b + 6))};
  }

  platform::RecordingUrlOpener* urls = nullptr;
  platform::ScriptedLineLogin* line = nullptr;
  MenuPopup* manager = nullptr;
};
