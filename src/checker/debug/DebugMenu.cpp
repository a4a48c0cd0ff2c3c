/*
 * Builds the developer panel in code: rows of text, whose pointers are stored in the component,
 * and a button that plays a sound and changes to the card checker scene.
 */
#include "checker/debug/DebugMenu.h"

#include "app/SceneChanger.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void DebugMenu::Awake() {
  node().Destroy();
}

void DebugMenu::OnCardChecker() {
  popupsound::Button();
  // The name has to be the one RegisterCheckerScreens() registers for this scene.
  if (SceneChanger* changer = SceneChanger::Instance()) changer->CloseAndLoad("Checker_card");
}

engine::Template<DebugMenu> DebugMenuTemplate() {
  return {
      "DebugMenu", [](engine::Node& root) -> DebugMenu& {
        popupui::Panel(root, {600, 700});
        auto& self = root.AddComponent<DebugMenu>();
        // Pairs a node name with the member that receives its text, so that one loop can make the
        // rows. A new text needs a field in the class and an entry in the table.
        struct Row {
          const char* name;
          engine::Text* DebugMenu::*field;
        };
        static constexpr Row kRows[] = {{"text_device_key", &DebugMenu::text_device_key},
                                        {"text_device_id", &DebugMenu::text_device_id},
                                        {"text_userid", &DebugMenu::text_userid},
                                        {"text_playername", &DebugMenu::text_playername},
                                        {"text_server", &DebugMenu::text_server},
                                        {"text_assetbundle", &DebugMenu::text_assetbundle},
                                        {"text_storage", &DebugMenu::text_storage},
                                        {"text_builddate", &DebugMenu::text_builddate}};
        float y = 300;
        for (const Row& row : kRows) {
          self.*row.field = &popupui::Text(root, row.name, {.pos = {0, y}, .size = {560, 48}}, 22);
          // Eight rows from 300 down in steps of 60 put the last one at 300 - 7 * 60 = -120, above
          // the button at -280.
          y -= 60;
        }
        popupui::CaptionButton(root, "btnCardChecker", {.pos = {0, -280}, .size = {300, 64}},
                               "カードチェッカー")
            .onClick.AddListener([&self] { self.OnCardChecker(); });
        return self;
      }};
}
