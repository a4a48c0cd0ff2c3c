#pragma once

#include <functional>

#include "collection/CollectionItemBase.h"
#include "engine/scene/Template.h"

// The tile of the graduated members' cards; a tap opens the card archive.
class CollectionArchiveItem : public CollectionItemBase {
 public:
  using OnClickDelegate = std::function<void()>;
  OnClickDelegate onClick;

  void SetData(int userCnt, OnClickDelegate onClick);
  void OnClick();

 protected:
  void OnDestroy() override { onClick = nullptr; }
};

// 600 x 120: "btnArchive" with the caption "txtArchive".
engine::Template<CollectionArchiveItem> CollectionArchiveItemTemplate();
