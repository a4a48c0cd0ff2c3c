/*
 * Presents the subscription and passes the player's decision to the caller. Show sets the buttons,
 * adds the picture item and starts two independent downloads, one for the picture and one for the
 * terms. Buying and restoring each open a child popup first, and a yes there goes through Finish,
 * which closes this popup and calls onFinish.
 */
#include "shop/subscription/Subscription.h"

#include <memory>
#include <utility>

#include "data/master/MstUrl.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "services/image/WebImageLoader.h"
#include "shop/subscription/SubscriptionText.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void Subscription::Show(bool isBuy, bool isRestore, PopupFinishDelegate finish) {
  onFinish = std::move(finish);
  if (engine::Button* b = btnBuy.get()) b->SetInteractable(isBuy);
  if (engine::Button* b = btnRestore.get()) b->SetInteractable(isRestore);
  subscriptionItems.clear();
  const std::string url = SubscriptionText::UrlOf(MstUrl::SUBSCRIPTION_HELP);
  // Without an address no item is made, the list stays empty and the image routine ends at once.
  if (!url.empty() && goSheet && subscriptionItemTemplate.build) {
    SubscriptionItem& item = engine::Instantiate(subscriptionItemTemplate, *goSheet);
    // Index 0 puts the picture above txtBody, which the template has already added to the sheet.
    item.node().SetSiblingIndex(0);
    item.SetData(url);
    subscriptionItems.emplace_back(item);
  }
  // Started after the list is filled, because the image routine walks it. The terms run in a
  // routine of their own, so a slow picture doesn't hold them back.
  StartRoutine(DownloadImage());
  StartRoutine(DownloadText());
}

engine::Routine Subscription::DownloadImage() {
  for (engine::Ref<SubscriptionItem> ref : subscriptionItems) {
    SubscriptionItem* item = ref.get();
    if (!item || item->imageUrl().empty()) continue;
    // Shared ownership keeps the flag valid for a callback that arrives after this routine has
    // ended.
    auto answered = std::make_shared<bool>(false);
    WebImageLoader::Ensure().Load(item->imageUrl(), *item,
                                  [ref, answered](engine::SpritePtr sprite) {
                                    *answered = true;
                                    if (SubscriptionItem* it = ref.get()) it->SetImage(sprite);
                                  });
    // Ends on an answer or on the item's destruction, whichever comes first, so the routine can't
    // wait on an item that is gone.
    engine::WaitUntil arrived{[answered, ref] { return *answered || !ref.get(); }};
    co_await arrived;
  }
}

engine::Routine Subscription::DownloadText() {
  // Hands back the routine made by Download instead of being a coroutine itself. Its callback sets
  // the text before it activates the sheet, so the template's text isn't shown first.
  return SubscriptionText::Download(SubscriptionText::UrlOf(MstUrl::TERMS_SUBSCRIPTION),
                                    [this](std::string text) {
                                      if (engine::Text* body = txtBody.get())
                                        body->text = std::move(text);
                                      if (engine::Node* sheet = goSheet.get())
                                        sheet->SetActive(true);
                                    });
}

void Subscription::Finish(int ret) {
  // Copied before Close so that the call after it doesn't read a member of a popup that may be
  // gone. The popup closes first, so whatever the caller opens next doesn't find it still on top.
  PopupFinishDelegate finish = onFinish;
  Close();
  if (finish) finish(ret);
}

void Subscription::OnBuy() {
  popupsound::Button();
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  SubscriptionConfirm* confirm = manager->AddChild(nullptr, subscriptionConfirmTemplate);
  if (!confirm) return;
  engine::Ref<Subscription> self(this);
  // Passes on whatever txtBody holds at the press: the downloaded terms, or the template's text
  // while they are still on the way. A no leaves this popup open, since Finish runs on yes alone.
  confirm->Show(txtBody ? txtBody->text : std::string(), [self](bool yes) {
    if (Subscription* s = self.get(); s && yes) s->Finish(kFinishBuy);
  });
}

void Subscription::OnRestore() {
  popupsound::Button();
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  SubscriptionRestore* restore = manager->AddChild(nullptr, subscriptionRestoreTemplate);
  if (!restore) return;
  engine::Ref<Subscription> self(this);
  // Works like the purchase: the Ref covers this popup having gone in the meantime, and a no
  // changes nothing here.
  restore->Show([self](bool yes) {
    if (Subscription* s = self.get(); s && yes) s->Finish(kFinishRestore);
  });
}

// Closes without calling onFinish, so the caller gets no result value when the player just leaves.
void Subscription::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<Subscription> SubscriptionTemplate() {
  return {"Subscription", [](engine::Node& root) -> Subscription& {
            popupui::Panel(root, {600, 1040});
            auto& self = root.AddComponent<Subscription>();
            self.subscriptionItemTemplate = SubscriptionItemTemplate();
            self.subscriptionConfirmTemplate = SubscriptionConfirmTemplate();
            self.subscriptionRestoreTemplate = SubscriptionRestoreTemplate();
            popupui::Text(root, "txtTitle", {.pos = {0, 470}, .size = {560, 60}}, 30, "VELT36パス");
            ui::ScrollList view = ui::VerticalScrollView(
                root, "view", {.pos = {0, 50}, .size = {560, 740}}, "goSheet");
            auto& column = view.content.AddComponent<engine::VerticalLayoutGroup>();
            column.childForceExpandHeight = false;
            column.spacing = 16;
            column.padding.top = 10;
            column.padding.left = column.padding.right = 10;
            engine::Text& body = ui::PlainLabel(view.content, "txtBody", ui::Fill(), 22,
                                                "VELT36パスは毎月自動で更新されるサービスです。\n"
                                                "ご購入の前に利用規約を表示してご確認ください。");
            body.SetColor(popupui::kInk);
            body.alignment = engine::TextAnchor::UpperLeft;
            body.verticalOverflow = engine::VerticalWrapMode::Overflow;
            SubscriptionText::AddLinks(body);
            self.txtBody = &body;
            // Hidden until the terms callback activates it. The buttons hang on root, outside the
            // sheet, so they are visible and can be pressed before the text arrives.
            view.content.SetActive(false);
            self.goSheet = &view.content;
            engine::Button& buy = popupui::CaptionButton(
                root, "btnBuy", {.pos = {0, -370}, .size = {320, 84}}, "購入する");
            buy.onClick.AddListener([&self] { self.OnBuy(); });
            self.btnBuy = &buy;
            engine::Button& restore =
                popupui::CaptionButton(root, "btnRestore", {.pos = {-140, -465}, .size = {250, 64}},
                                       "購入を復元", popupui::kButtonQuiet);
            restore.onClick.AddListener([&self] { self.OnRestore(); });
            self.btnRestore = &restore;
            popupui::CaptionButton(root, "btnClose", {.pos = {140, -465}, .size = {250, 64}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
