/*
 * Builds the rules tutorial and adds a button that opens the rules web page. The page settings go
 * into the component before BuildIntroductionLayout receives it, and the button's listener leads
 * to OnWeb.
 */
#include "home/introduction/Tutorial.h"

#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "platform/UrlOpener.h"
#include "services/audio/AudioManager.h"
#include "ui/PopupWidgets.h"

void Tutorial::OnWeb() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  MasterData* master = MasterData::Instance();
  // Without master data or its address list the address stays empty, and the tap ends after its
  // sound.
  const std::string url =
      master && master->mstUrlList ? master->mstUrlList->GetUrl(MstUrl::RULE) : std::string();
  if (url.empty()) return;
  platform::UrlOpener::Shared().Open(url);
}

engine::Template<Tutorial> TutorialTemplate() {
  return {"Tutorial", [](engine::Node& root) -> Tutorial& {
            auto& self = root.AddComponent<Tutorial>();
            self.folderPath = "Tutorial";
            self.fileName = "tutorial_";
            self.page_max = 5;
            BuildIntroductionLayout(root, self, "ルール説明");
            popupui::CaptionButton(root, "btnWeb", {.pos = {220, 510}, .size = {160, 56}}, "ルール")
                .onClick.AddListener([&self] { self.OnWeb(); });
            return self;
          }};
}
