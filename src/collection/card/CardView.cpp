/*
 * Shows one large card once its picture has arrived or a time limit has passed, and tells the
 * opener when it is loaded and when it is finished. SetCardData starts both the picture and the
 * limit, and whichever comes first reaches OnLoaded; after that OnClose works.
 */
#include "collection/card/CardView.h"

#include <utility>

#include "data/master/MstIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

void CardView::SetCardData(std::shared_ptr<MstIdolCard> mst, OnFinish finish, OnLoad load) {
  onFinish = std::move(finish);
  onLoad = std::move(load);
  loaded = false;
  if (engine::Node* z = goZooOut.get()) z->SetActive(false);
  engine::Node* at = goCard.get();
  if (at && prefabCommonCard.build) {
    Common_Card& card = engine::Instantiate(prefabCommonCard, *at);
    engine::Ref<CardView> self(this);
    card.SetCardData(
        std::move(mst), nullptr,
        [self] {
          if (CardView* v = self.get()) v->OnLoaded();
        },
        nullptr, false);
  }
  // The picture may have reported already, during the call above, and then no limit is needed. If
  // the card could not be made at all, the limit alone brings up the zoom-out control.
  if (!loaded) StartRoutine(LoadLimit());
}

engine::Routine CardView::LoadLimit() {
  co_await engine::WaitUnscaled{kLoadLimit};
  if (!loaded) OnLoaded();
}

void CardView::OnLoaded() {
  // The picture and the limit can both get here; the second is ignored, so onLoad runs once.
  if (loaded) return;
  loaded = true;
  if (onLoad) onLoad();
  if (engine::Node* c = content.get()) c->SetActive(true);
  if (engine::Node* z = goZooOut.get()) z->SetActive(true);
}

void CardView::OnClose() {
  if (!loaded || closed_) return;
  // Set before Destroy, so that OnDestroy leaves onFinish to this method and it is not called
  // twice.
  closed_ = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  // Made beside the stack: the view destroys itself.
  node().Destroy();
  if (onFinish) {
    OnFinish f = std::move(onFinish);
    onFinish = nullptr;
    f();
  }
}

void CardView::OnDestroy() {
  // A view destroyed with its scene still gives the detail popup its buttons back.
  if (!closed_ && onFinish) {
    OnFinish f = std::move(onFinish);
    onFinish = nullptr;
    f();
  }
  onLoad = nullptr;
}

engine::Template<CardView> CardViewTemplate() {
  return {"CardView", [](engine::Node& root) -> CardView& {
            ui::Fill().ApplyTo(root.rect());
            engine::Node& content = ui::Stretch(root, "content");
            ui::Image(content, "back", ui::Fill(), nullptr,
                      engine::Color::FromRGBA8(0, 0, 0, 0xB0));
            engine::Node& goCard = ui::Box(content, "goCard", {.pos = {0, 40}, .size = {600, 840}});
            auto& self = root.AddComponent<CardView>();
            engine::Button& out = popupui::CaptionButton(
                content, "goZooOut", {.pos = {0, -470}, .size = {240, 72}}, "縮小");
            out.onClick.AddListener([&self] { self.OnClose(); });
            self.content = content;
            self.goCard = goCard;
            self.goZooOut = out.node();
            self.prefabCommonCard =
                Common_CardTemplate(Common_Card_Base::card_large, ui::Rect{.size = {600, 840}});
            content.SetActive(false);
            return self;
          }};
}
