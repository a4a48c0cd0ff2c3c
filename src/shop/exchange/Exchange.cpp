/*
 * Loads the exchange events from the server and shows a banner row for each, from which the player
 * opens the event's goods. Show starts a load through ShowExchange, and the reply lands in
 * OnExchangeInfo, which builds the rows, starts the banner downloads and then opens the event of
 * the requested type, if there is one. The last good reply stays in mstExchangeList, because
 * OnSelectExchange looks the chosen event up there. Work that finishes later reaches the tab and
 * its rows through Ref and checks it first, since either may be gone by then.
 */
#include "shop/exchange/Exchange.h"

#include <memory>
#include <utility>

#include "api/Client.h"
#include "api/protocol/getExchangeInfo.h"
#include "data/GameData.h"
#include "data/master/MstExchange.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "foundation/Debug.h"
#include "services/audio/AudioManager.h"
#include "services/image/WebImageLoader.h"
#include "shop/exchange/ExchangeItem.h"
#include "shop/exchange/ExchangePopups.h"
#include "shop/exchange/ExchangeSelect.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

void Exchange::Show(bool active, int type) {
  if (active) {
    // Stored before the request goes out, because OnExchangeInfo reads it when the reply arrives.
    // A type of 0 or less opens nothing.
    exchangeType = type;
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayBGM("BGM_01", GameData::Instance().enableBgmIntro);
    ShowExchange();
  }
  node().SetActive(active);
}

void Exchange::ShowExchange() {
  // The previous list's banner routine is stopped first, because the rows it works on are
  // destroyed below.
  if (download_.valid()) StopRoutine(download_);
  download_ = {};
  exchangeItems.clear();
  if (engine::Node* parent = goParent.get()) {
    // Runs from the last child to the first, so the indices still to be visited stay valid even if
    // a destroyed child leaves its parent at once.
    for (std::size_t i = parent->childCount(); i-- > 0;)
      if (engine::Node* child = parent->GetChild(i)) child->Destroy();
  }
  Client* client = Client::Instance();
  if (client && client->GetExchangeInfo(IndicatorReply(this, &Exchange::OnExchangeInfo)))
    Indicator::Show(1.0f);
}

void Exchange::OnExchangeInfo(ClientBase::RESULTTYPE result,
                              std::shared_ptr<mallowfen::protocol::getExchangeInfo> message) {
  // A failed reply leaves mstExchangeList, goNoItem and exchangeType as they were; the rows are
  // already gone, since ShowExchange removed them before asking.
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
  mstExchangeList = message->mstExchangeList;
  exchangeItems.clear();
  int index = 0;
  if (mstExchangeList && goParent && prefabExchangeItem.build) {
    // The row callbacks capture this Ref instead of the bare pointer, so a tap that comes after
    // the tab is destroyed does nothing.
    engine::Ref<Exchange> self(this);
    for (const auto& event : *mstExchangeList) {
      // A null entry is skipped before index is raised, so the row names stay consecutive.
      if (!event) continue;
      ExchangeItem& row = engine::Instantiate(prefabExchangeItem, *goParent);
      row.node().SetName(ui::ItemName(index++));
      row.SetData(ExchangeData{event->eventId, event->exchangeType, event->dispDt, event->imageUrl},
                  [self](int eventId) {
                    if (Exchange* s = self.get()) s->OnSelectExchange(eventId);
                  });
      exchangeItems.emplace_back(row);
    }
  }
  // A reply without a list also ends here with no rows, so the "no exchanges" text shows for it
  // too.
  if (goNoItem) goNoItem->SetActive(exchangeItems.empty());
  // The routine gets its own copy of the row references, because exchangeItems can be cleared
  // while it waits for a picture.
  download_ = StartRoutine(DownloadImage(exchangeItems));
  if (exchangeType > 0 && mstExchangeList) {
    for (const auto& event : *mstExchangeList) {
      // Only the first event of the type counts. With events of types 1, 2, 2 and exchangeType 2,
      // the second event opens; if its eventId is below 1, the break still ends the search and
      // nothing opens.
      if (!event || event->exchangeType != exchangeType) continue;
      if (event->eventId >= 1) OnSelectExchange(event->eventId);
      break;
    }
  }
  // Asked for once: a later visit opens nothing by itself.
  exchangeType = 0;
}

// Loads the banners one after another: each pass asks for one picture and waits until the callback
// has run or the row is gone. A row without an image address is passed over.
engine::Routine Exchange::DownloadImage(std::vector<engine::Ref<ExchangeItem>> items) {
  for (auto& ref : items) {
    ExchangeItem* item = ref.get();
    if (!item || item->data.imageUrl.empty()) continue;
    // Shared with the callback, which may still run after this routine has been stopped and its
    // locals are gone.
    auto answered = std::make_shared<bool>(false);
    WebImageLoader::Ensure().Load(item->data.imageUrl, *item,
                                  [ref, answered](engine::SpritePtr sprite) {
                                    *answered = true;
                                    if (ExchangeItem* it = ref.get()) it->SetImage(sprite);
                                  });
    // Kept in a local: a temporary awaiter in the co_await is destroyed
    // twice by the compiler in use.
    engine::WaitUntil arrived{[answered, ref] { return *answered || !ref.get(); }};
    co_await arrived;
  }
}

// Used both by a tap on a row and by the automatic opening. An id that is not in the last loaded
// list opens nothing.
void Exchange::OnSelectExchange(int eventId) {
  std::shared_ptr<MstExchange> event =
      mstExchangeList ? mstExchangeList->FindById(eventId) : nullptr;
  if (!event) return;
  MenuPopup::Open<exchangepopup::Select>(PopupPlace::stacked, std::move(event));
}

engine::Template<Exchange> ExchangeTemplate() {
  return {"Exchange", [](engine::Node& root) -> Exchange& {
            auto& self = root.AddComponent<Exchange>();
            // OnExchangeInfo needs both this prefab and goParent; without either it builds no
            // rows.
            self.prefabExchangeItem = ExchangeItemTemplate();
            ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::FromRGBA8(0xF3, 0xEA, 0xF8));
            // Between the common header and footer.
            ui::ScrollList list = ui::VerticalScrollView(
                root, "scroll",
                ui::Fill(ui::Insets{.left = 20, .bottom = 150, .right = 20, .top = 160}),
                "goParent");
            engine::Node& content = list.content;
            auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
            // Each row keeps its own size.
            column.childControlWidth = false;
            column.childControlHeight = false;
            column.childForceExpandHeight = false;
            column.childForceExpandWidth = false;
            column.childAlignment = engine::TextAnchor::UpperCenter;
            column.spacing = 20;
            column.padding.top = 10;
            column.padding.bottom = 10;
            self.goParent = &content;
            engine::Node& none = ui::Box(root, "goNoItem", {.pos = {0, 0}, .size = {600, 80}});
            engine::Text& text =
                ui::Label(none, "txtNoItem", ui::Fill(), 28, "現在開催中の交換はありません。");
            text.SetColor(engine::Color::FromRGBA8(0x53, 0x37, 0x00));
            // Hidden at first, so the text does not claim there are no events before a reply has
            // come.
            none.SetActive(false);
            self.goNoItem = &none;
            return self;
          }};
}
