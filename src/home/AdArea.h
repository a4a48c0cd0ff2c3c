#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/AdItemBase.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

class MstBannerBase;
class MstBannerList;
class MstBannerModeSelectList;
class TouchInput;

// One banner of a carousel: its picture (transparent until it arrives) and
// the record a tap opens.
class AdItem : public engine::Component, public AdItemBase {
 public:
  engine::Ref<engine::RawImage> content;
  AdItemData banner;
  bool isSet = false;

  void Set(const MstBannerBase& record);
  void SetImage(const engine::SpritePtr& sprite);
  void Active(bool isActive) { node().SetActive(isActive); }

 protected:
  void Awake() override;
};

// A horizontal carousel of server banners on an endless ring of pages
// AD_WIDTH wide: it advances every 5 s, follows a drag, snaps to the
// nearest page with an eased motion, lights one page dot per banner and
// opens a tapped banner through the menu scene.
class AdAreaBase : public engine::Component {
 public:
  enum MOVE { AUTO = 0, DRAGING = 1, SNAPPING = 2 };

  float AD_WIDTH = 600;
  engine::Template<AdItem> prefabAdItemBase;
  engine::Ref<engine::Node> itemsRoot;  // where the items are made (the area when none)
  std::vector<engine::Ref<AdItem>> adItems;
  std::vector<engine::Ref<AdItem>> adDispItems;
  engine::Ref<TouchInput> touchInput;
  engine::Template<engine::Image> prefabDot;
  engine::Ref<engine::Node> grid_dot;
  std::vector<engine::Ref<engine::Image>> dots;
  engine::Color color_dot_on = engine::Color::FromRGBA8(0xF0, 0x50, 0x90);
  engine::Color color_dot_off = engine::Color::FromRGBA8(0xC0, 0xB8, 0xC0);
  float offset = 0;
  float offsetSnap = 0;
  float waitAuto = 5;
  float dragSpeed = 0;
  MOVE move = AUTO;
  bool isSet = false;

  // What a tapped banner opens; TitleScene::OpenAdBunner by default.
  std::function<void(const AdItemBase::AdItemData&)> openBanner;

  void SetAuto();
  // Touch, in canvas units.
  void OnBeginDrag();
  void OnDragDelta(float dx);
  void OnEndDrag();
  void OnTap();
  // The page now in view (0 with no banner).
  int CurrentPage() const;

 protected:
  void Awake() override;
  void Update() override;
  void BuildItems(const std::vector<const MstBannerBase*>& records);
  void UpdateDispItems();
  // Fetches the pictures one after another.
  engine::Routine DownloadImages(std::vector<engine::Ref<AdItem>> items);
  engine::Routine download_;

 private:
  float Wrap(float p) const;
};

// The home carousel, built from userData::mstBannerList.
class AdArea : public AdAreaBase {
 public:
  void Show(bool active);
  void UpdateItems();
};

// The mode selection's carousel, built from the getMultiOpenInfo reply's
// list when the popup is filled; its picture download starts again
// whenever the popup comes back to the top of the stack.
class ModeSelectAdArea : public AdAreaBase {
 public:
  void Show(bool active, const std::shared_ptr<MstBannerModeSelectList>& list);
  void UpdateItems(const std::shared_ptr<MstBannerModeSelectList>& list);

 protected:
  void OnEnable() override;
};

// Nodes "touch" (the touch area), items "item{i}" ("content"), "grid_dot"
// ("dot{i}"). `width` x `height` pages.
engine::Template<AdArea> AdAreaTemplate(float width, float height);
engine::Template<ModeSelectAdArea> ModeSelectAdAreaTemplate(float width, float height);
