/*
 * Builds a page with two buttons that open the glowstick and stamp selection popups, and a line of
 * text with the ids of both decks. BuildCheerPage adds the component first and gives it the label
 * last. From then on Update reads the player's record on each frame, so a change to that record
 * shows without any callback from the popups.
 */
#include "collection/dev/CheerDevPage.h"

#include <string>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace collection::dev {
namespace {

const engine::Color kInk = engine::Color::FromRGBA8(0x30, 0x20, 0x30);
const engine::Color kButton = engine::Color::FromRGBA8(0xC8, 0x5A, 0x9A);

class CheerPage : public engine::Component {
 public:
  engine::Ref<engine::Text> txtDecks;

 protected:
  void Update() override {
    engine::Text* t = txtDecks.get();
    const auto& data = GameData::Instance()._userData;
    // With no label or no player's record the frame is skipped and the text stays as it was.
    if (!t || !data) return;
    t->text = mallowfen::Format("サイリウム デッキ{0} / スタンプ デッキ{1}", data->cyalumeDeckId,
                                data->stampDeckId);
  }
};

void ButtonSE() {
  // Without an audio manager the tap is silent, and the listener still goes on to open its popup.
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace

void BuildCheerPage(engine::Node& page) {
  auto& self = page.AddComponent<CheerPage>();
  ui::Label(page, "txtTitle", {.pos = {0, -40}, .size = {600, 50}, .anchor = ui::kTop}, 30,
            "応援アイテム")
      .SetColor(kInk);
  ui::CaptionButton(page, "btnCyalume", {.pos = {0, -140}, .size = {360, 72}, .anchor = ui::kTop},
                    "サイリウム設定", kButton, {.fontSize = 26})
      .onClick.AddListener([] {
        ButtonSE();
        MenuPopup::ShowCyalumeSelect();
      });
  ui::CaptionButton(page, "btnSyutamp", {.pos = {0, -240}, .size = {360, 72}, .anchor = ui::kTop},
                    "スタンプ設定", kButton, {.fontSize = 26})
      .onClick.AddListener([] {
        ButtonSE();
        MenuPopup::ShowSyutampSelect();
      });
  engine::Text& decks =
      ui::Label(page, "txtDecks", {.pos = {0, -330}, .size = {600, 40}, .anchor = ui::kTop}, 24);
  decks.SetColor(kInk);
  self.txtDecks = decks;
}

}  // namespace collection::dev
