#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/card/Common_Card.h"

class MstIdolCard;
namespace engine {
class Node;
}

// The zoomed card: one large card picture over the screen, shown once its
// picture is there, closed by its zoom-out control. Made beside the popup
// stack by its opener (the card detail popup, the card checker).
class CardView : public AbstractPopup {
 public:
  using OnFinish = std::function<void()>;
  using OnLoad = std::function<void()>;
  // A picture that has not arrived this long after SetCardData counts as
  // there, so the view can always be closed.
  static constexpr float kLoadLimit = 5.0f;

  engine::Template<Common_Card> prefabCommonCard;
  engine::Ref<engine::Node> goCard;
  // What the view shows; hidden (the view's own object stays active, so
  // its wait runs) until the picture is there.
  engine::Ref<engine::Node> content;
  engine::Ref<engine::Node> goZooOut;
  bool loaded = false;
  OnFinish onFinish;
  OnLoad onLoad;

  // Binds the large picture to the card; the view shows itself and its
  // zoom-out control when the picture (or the placeholder) has arrived.
  void SetCardData(std::shared_ptr<MstIdolCard> mst, OnFinish onFinish, OnLoad onLoad);
  // The zoom-out control: ignored until loaded; closes the view, then onFinish.
  void OnClose();

 protected:
  void OnDestroy() override;

 private:
  void OnLoaded();
  engine::Routine LoadLimit();
  bool closed_ = false;
};

// "CardView": "content" with "back", "goCard" (the large picture) and
// "goZooOut"; content hidden until loaded.
engine::Template<CardView> CardViewTemplate();
