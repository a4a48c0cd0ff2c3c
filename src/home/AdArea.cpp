/*
 * Shows banners as an endless strip of pages that moves on by itself, follows a drag and opens the
 * banner that is tapped. Showing an area builds one item and dot per record, loads the images one
 * after another, and resets the strip to its first page. From then on Update runs on shared state:
 * offset is the scroll position, offsetSnap the position being approached, and move tells whether
 * the strip waits, is dragged or is sliding. The touch handlers change that state and leave the
 * placing of items to Update. AdArea takes its records from the user data, ModeSelectAdArea from
 * the list passed in.
 */
#include "home/AdArea.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/TitleScene.h"
#include "data/GameData.h"
#include "data/master/MstBanner.h"
#include "data/master/MstBannerBase.h"
#include "data/master/MstBannerModeSelect.h"
#include "data/model/userData.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Time.h"
#include "services/image/WebImageLoader.h"
#include "ui/Layout.h"
#include "ui/header/HeaderArt.h"
#include "ui/input/TouchInput.h"

// --- AdItem

void AdItem::Awake() {
  if (content) {
    content->SetColor(engine::Color{0, 0, 0, 0});
    content->SetTexture(nullptr);
  }
  isSet = false;
}

// Copies the fields, so the item does not hold on to the record itself.
void AdItem::Set(const MstBannerBase& r) {
  banner.bannerId = r.bannerId;
  banner.bannerType = r.bannerType;
  banner.bannerUrl = r.bannerUrl;
  banner.webUrl = r.webUrl;
  banner.title = r.title;
  banner.body = r.body;
  banner.imageUrl = r.imageUrl;
  banner.dispDt = r.dispDt;
}

void AdItem::SetImage(const engine::SpritePtr& sprite) {
  // A null sprite leaves isSet false, so a later run of DownloadImages requests the image again.
  if (!content || !sprite) return;
  content->SetTexture(sprite->texture);
  content->SetColor(engine::Color::white());
  isSet = true;
}

// --- AdAreaBase

void AdAreaBase::Awake() {
  if (!touchInput) return;
  engine::Ref<AdAreaBase> self(this);
  touchInput->onBeginDrag = [self](engine::Vector2) {
    if (AdAreaBase* a = self.get()) a->OnBeginDrag();
  };
  touchInput->onDragingDelta = [self](engine::Vector2 d) {
    if (AdAreaBase* a = self.get()) a->OnDragDelta(d.x);
  };
  touchInput->onEndDrag = [self](engine::Vector2) {
    if (AdAreaBase* a = self.get()) a->OnEndDrag();
  };
  touchInput->onTap = [self](engine::Vector2) {
    if (AdAreaBase* a = self.get()) a->OnTap();
  };
}

void AdAreaBase::SetAuto() {
  waitAuto = 5;
  move = AUTO;
}

// Brings a position into the ring of all pages. With width 300 and 3 items the ring is 900: 950
// becomes 50, and -50 becomes 850 because floor gives -1. Rounding can still yield the ring length
// itself, which CurrentPage and the snapping step both treat as page 0.
float AdAreaBase::Wrap(float p) const {
  const float ring = AD_WIDTH * static_cast<float>(adDispItems.size());
  if (ring <= 0) return 0;
  p = p - ring * std::floor(p / ring);
  return std::clamp(p, 0.0f, ring);
}

int AdAreaBase::CurrentPage() const {
  const int n = static_cast<int>(adDispItems.size());
  if (n <= 0 || AD_WIDTH <= 0) return 0;
  // With width 300 and 3 items, offset 450 gives page 1, and 900 gives 3 % 3 = 0.
  return static_cast<int>(offset / AD_WIDTH) % n;
}

void AdAreaBase::Update() {
  const int n = static_cast<int>(adDispItems.size());
  const float dt = engine::Time::deltaTime();
  // A single banner has nowhere to go, so it is pinned to the start; the drag handlers ignore it
  // as well.
  if (n < 2) {
    offset = 0;
  } else {
    switch (move) {
      case AUTO:
        waitAuto -= dt;
        if (waitAuto <= 0) {
          offset = Wrap(offset);
          // The modulus is n + 1 so that page n is a valid target: from the last of 3 pages the
          // strip slides on to 900 instead of running back to 0, and is wrapped on arrival.
          const int next = (static_cast<int>(offset / AD_WIDTH) + 1) % (n + 1);
          offsetSnap = AD_WIDTH * static_cast<float>(next);
          move = SNAPPING;
        }
        break;
      case DRAGING:
        // Dragging back past page 0 gives a negative offset; wrapping turns -50 into 850, so the
        // last page appears on the left.
        offset = Wrap(offset);
        break;
      case SNAPPING:
        // Each frame covers a share of the remaining distance: with dt 0.02 it is 20 percent, so
        // 300 shrinks by 60, then by 48. The clamp stops a long frame from overshooting.
        offset += (offsetSnap - offset) * std::clamp(10 * dt, 0.0f, 1.0f);
        // The approach never quite arrives by itself, so within one unit it is set exactly and the
        // wait starts over.
        if (std::fabs(offset - offsetSnap) < 1) {
          waitAuto = 5;
          offset = Wrap(offsetSnap);
          // The page after the last is the first again.
          if (offset >= AD_WIDTH * static_cast<float>(n)) offset = 0;
          move = AUTO;
        }
        break;
    }
  }
  for (int i = 0; i < n; ++i) {
    AdItem* item = adDispItems[static_cast<std::size_t>(i)].get();
    if (!item) continue;
    // Items that have left on the left are moved a full ring to the right. With width 300, 3 items
    // and offset 700, item 0 goes from -700 to 200, right behind item 2 at -100.
    float x = AD_WIDTH * static_cast<float>(i) - offset;
    while (x < -AD_WIDTH)
      x += AD_WIDTH * static_cast<float>(n);
    item->node().rect().anchoredPosition = {x, 0};
  }
  if (n >= 1 && !dots.empty()) {
    const int page = CurrentPage();
    for (std::size_t i = 0; i < dots.size(); ++i)
      if (dots[i]) dots[i]->SetColor(static_cast<int>(i) == page ? color_dot_on : color_dot_off);
  }
}

void AdAreaBase::OnBeginDrag() {
  if (adDispItems.size() < 2) return;
  // Speed left over from an earlier drag would otherwise count in the decision made in OnEndDrag.
  dragSpeed = 0;
  move = DRAGING;
}

void AdAreaBase::OnDragDelta(float dx) {
  if (adDispItems.size() < 2) return;
  // A finger moving right lowers the offset and so brings back the previous page.
  offset -= dx;
  // A running average in which the newest delta weighs half: three deltas of 40 give 20, 30 and
  // 35, so only the third passes the limit of 30 in OnEndDrag.
  dragSpeed = (dx + dragSpeed) * 0.5f;
}

void AdAreaBase::OnEndDrag() {
  if (adDispItems.size() < 2 || AD_WIDTH <= 0) return;
  const float c = offset / AD_WIDTH;
  int target;
  // A fast swipe picks the page by direction alone. At offset 350 with width 300, moving right
  // goes to page 1 and moving left to page 2.
  if (std::fabs(dragSpeed) > 30) {
    target = dragSpeed > 0 ? static_cast<int>(c) : static_cast<int>(c) + 1;
  } else {
    // A slow release goes to the nearer page: offset 350 is 0.17 into page 1 and returns, offset
    // 500 is 0.67 in and moves on to page 2. The target may be n, which Update wraps to the first
    // page.
    target = std::fmod(offset, AD_WIDTH) / AD_WIDTH < 0.5f ? static_cast<int>(c)
                                                           : static_cast<int>(c) + 1;
  }
  offsetSnap = AD_WIDTH * static_cast<float>(target);
  move = SNAPPING;
}

void AdAreaBase::OnTap() {
  // Taps count only while the strip rests, so the page under the finger is not in doubt during a
  // drag or slide.
  if (adDispItems.empty() || move != AUTO) return;
  AdItem* item = adDispItems[static_cast<std::size_t>(CurrentPage())].get();
  if (!item) return;
  // When openBanner is set it replaces the title scene's handling.
  if (openBanner) return openBanner(item->banner);
  if (TitleScene* scene = TitleScene::Instance()) scene->OpenAdBunner(item->banner);
}

void AdAreaBase::BuildItems(const std::vector<const MstBannerBase*>& records) {
  // The running download works on items destroyed below, so it is stopped first.
  if (download_.valid()) StopRoutine(download_);
  download_ = {};
  for (auto& item : adItems)
    if (item) item->node().Destroy();
  if (!dots.empty() && grid_dot) {
    for (auto& d : dots)
      if (d) d->node().Destroy();
  }
  dots.clear();
  adItems.clear();
  // Nothing is displayed until UpdateDispItems fills this list again, so each caller has to run it
  // after BuildItems.
  adDispItems.clear();
  int index = 0;
  for (const MstBannerBase* r : records) {
    if (!r || !prefabAdItemBase.build) continue;
    AdItem& item = engine::Instantiate(prefabAdItemBase, itemsRoot ? *itemsRoot : node());
    item.node().SetName(ui::ItemName(index++));
    item.Set(*r);
    adItems.emplace_back(item);
  }
  if (!adItems.empty() && grid_dot && prefabDot.build) {
    // Dots are counted from the items built, not from the records, so skipped records leave no
    // spare dot and dot i belongs to page i.
    for (std::size_t i = 0; i < adItems.size(); ++i) {
      engine::Image& dot = engine::Instantiate(prefabDot, *grid_dot);
      dot.node().SetName("dot" + std::to_string(i));
      dots.emplace_back(dot);
    }
  }
}

void AdAreaBase::UpdateDispItems() {
  offset = 0;
  adDispItems = adItems;
  for (auto& item : adDispItems)
    if (item) item->Active(true);
  waitAuto = 5;
  move = AUTO;
}

// The list is taken by value, so the coroutine keeps its own copy while suspended, even if adItems
// is rebuilt.
engine::Routine AdAreaBase::DownloadImages(std::vector<engine::Ref<AdItem>> items) {
  for (auto& ref : items) {
    AdItem* item = ref.get();
    if (!item || item->isSet || item->banner.bannerUrl.empty()) continue;
    // Shared, because the callback may come after the coroutine has been stopped and its locals
    // are gone.
    auto answered = std::make_shared<bool>(false);
    WebImageLoader::Ensure().Load(item->banner.bannerUrl, *item,
                                  [ref, answered](engine::SpritePtr sprite) {
                                    *answered = true;
                                    if (AdItem* it = ref.get()) it->SetImage(sprite);
                                  });
    // Kept in a local: a temporary awaiter in the co_await is destroyed
    // twice by the compiler in use.
    engine::WaitUntil arrived{[answered, ref] { return *answered || !ref.get(); }};
    co_await arrived;
  }
}

// --- AdArea

void AdArea::UpdateItems() {
  isSet = true;
  // These raw pointers are needed only during BuildItems, which copies the fields.
  std::vector<const MstBannerBase*> records;
  const auto& user = GameData::Instance()._userData;
  if (user && user->mstBannerList)
    for (const auto& b : *user->mstBannerList)
      records.push_back(b.get());
  BuildItems(records);
  // Must follow BuildItems, which stops the old routine and refills adItems.
  download_ = StartRoutine(DownloadImages(adItems));
  UpdateDispItems();
}

void AdArea::Show(bool active) {
  node().SetActive(active);
  if (!active) return;
  // Items already built are shown again from the first page without rereading the user data; an
  // empty area is built anew.
  if (!adItems.empty() && isSet) {
    UpdateDispItems();
  } else {
    UpdateItems();
  }
}

// --- ModeSelectAdArea

void ModeSelectAdArea::UpdateItems(const std::shared_ptr<MstBannerModeSelectList>& list) {
  std::vector<const MstBannerBase*> records;
  if (list)
    for (const auto& b : *list)
      records.push_back(b.get());
  BuildItems(records);
  UpdateDispItems();
}

void ModeSelectAdArea::Show(bool active, const std::shared_ptr<MstBannerModeSelectList>& list) {
  if (!active) return;
  if (!adItems.empty()) {
    UpdateDispItems();
  } else {
    UpdateItems(list);
  }
  // Each showing starts a fresh pass. Items with an image are skipped, so only those still lacking
  // one are requested.
  if (download_.valid()) StopRoutine(download_);
  // The routine is kept even when the node is inactive and can't run it yet; OnEnable then starts
  // it.
  download_ = DownloadImages(adItems);
  if (node().activeInHierarchy()) StartRoutine(download_);
}

void ModeSelectAdArea::OnEnable() {
  // The popup hidden under another stops the download; back on top, the
  // kept routine goes on where it stopped.
  if (download_.valid() && !download_.done() && !download_.running()) StartRoutine(download_);
}

// --- Template

namespace {

// Shared by both area types. The builder runs after this function has returned, so width and
// height are captured by value.
template <class Area>
engine::Template<Area> AreaTemplate(const char* name, float width, float height) {
  return {name, [width, height](engine::Node& root) -> Area& {
            ui::Rect{.size = {width, height}}.ApplyTo(root.rect());
            // The neighbours of the page in view are clipped away.
            engine::Node& items = ui::Box(root, "items", ui::Fill());
            items.AddComponent<engine::Mask>().showMaskGraphic = false;
            // The touch area over the items, taking every touch.
            engine::Node& touch = ui::Box(root, "touch", ui::Fill());
            auto& input = touch.AddComponent<TouchInput>();
            ui::Image(touch, "hit", ui::Fill(), nullptr, engine::Color{1, 1, 1, 0});
            auto& self = root.AddComponent<Area>();
            // Page width and item width are the same value, so neighbouring pages meet without a
            // gap and offset / AD_WIDTH is the page number.
            self.AD_WIDTH = width;
            self.touchInput = input;
            self.itemsRoot = items;
            self.prefabAdItemBase = {
                "item", [width, height](engine::Node& r) -> AdItem& {
                  ui::Rect{.size = {width, height}}.ApplyTo(r.rect());
                  auto& item = r.AddComponent<AdItem>();
                  item.content =
                      ui::Box(r, "content", ui::Fill(6)).AddComponent<engine::RawImage>();
                  item.content->SetColor(engine::Color{0, 0, 0, 0});
                  return item;
                }};
            // A dot per banner, 24 apart, centred under the banners.
            engine::Node& dots =
                ui::Box(root, "grid_dot", {.pos = {0, -height / 2 - 16}, .size = {width, 20}});
            // A gap of 10 plus the dot's width of 14 makes the spacing of 24.
            ui::Row(dots, 10);
            self.grid_dot = dots;
            self.prefabDot = {"dot", [](engine::Node& r) -> engine::Image& {
                                ui::Rect{.size = {14, 14}}.ApplyTo(r.rect());
                                auto& dot = r.AddComponent<engine::Image>();
                                dot.SetSprite(headerart::Load("home/dot"));
                                return dot;
                              }};
            return self;
          }};
}

}  // namespace

engine::Template<AdArea> AdAreaTemplate(float width, float height) {
  return AreaTemplate<AdArea>("adArea", width, height);
}

engine::Template<ModeSelectAdArea> ModeSelectAdAreaTemplate(float width, float height) {
  return AreaTemplate<ModeSelectAdArea>("modeSelectAdArea", width, height);
}
