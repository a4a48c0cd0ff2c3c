#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "api/ClientBase.h"
#include "engine/canvas/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "social/record/RecordHistoryItem.h"
#include "ui/AbstractPopup.h"

class userGameRecordHistoryList;
namespace mallowfen::protocol {
class getGameRecordHistory;
}

// The recent matches, offline and online, asked of the server each time the
// popup opens; the online page shows first.
class RecordHistory : public AbstractPopup {
 public:
  enum PAGE_TYPE { page_single = 0, page_multi = 1, page_max = 2 };
  using OnFinish = std::function<void()>;

  engine::Template<RecordHistoryItem> prefabRecordHistoryItem = RecordHistoryItemTemplate();
  std::array<engine::Ref<engine::Node>, page_max> goParent;
  std::array<engine::Ref<engine::Node>, page_max> goScroll;
  std::array<engine::Ref<engine::Node>, page_max> goNothing;
  std::array<engine::Ref<engine::Toggle>, page_max> toggles;
  // One per class value, element fugoType - 1: 1 大貧民 ... 5 大富豪.
  std::vector<engine::SpritePtr> spClasses;
  int page = page_multi;
  OnFinish onFinish;

  void Show(OnFinish finish);
  void OnToggle(int p);
  void OnClose();

  // The class sprite of a match's class value; none outside 1..5.
  engine::SpritePtr ClassSprite(int fugoType) const;

 private:
  void OnGameRecordHistory(ClientBase::RESULTTYPE result,
                           std::shared_ptr<mallowfen::protocol::getGameRecordHistory> message);
  void FillPage(int p, const std::shared_ptr<userGameRecordHistoryList>& list);
  void UpdatePage();
  bool filling_ = false;
  bool closed_ = false;
};

// Nodes "txtTitle", "toggles" ("toggle0" offline, "toggle1" online), the pages
// "page0" and "page1" (each with "goScroll", its rows "item{n}" under
// "goScroll/content", and "goNothing"), "btnClose".
engine::Template<RecordHistory> RecordHistoryTemplate();
