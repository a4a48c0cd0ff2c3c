#pragma once

#include <array>
#include <functional>
#include <memory>

#include "api/ClientBase.h"
#include "collection/CollectionItemBase.h"
#include "engine/scene/Template.h"

class userCollection;
namespace engine {
class Image;
class Text;
}  // namespace engine
namespace mallowfen::protocol {
class resetNewFlg;
}  // namespace mallowfen::protocol

// A member tile of the collection tab: photo, names, the owned cards per
// rarity column (N, R, SR, UR, SEC) and the new badge. A tap opens the
// member's card list and then clears the member's new flag.
class CollectionItem : public CollectionItemBase {
 public:
  using OnClickDelegate = std::function<void(std::shared_ptr<MstIdolMember> idol)>;
  static constexpr int kStockColumns = 5;

  engine::Ref<engine::Image> imgMember;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtNameRomaji;
  std::array<engine::Ref<engine::Text>, kStockColumns> txtStocks;
  engine::Ref<engine::Node> goNew;
  std::shared_ptr<userCollection> collection;
  bool hasNew = false;
  OnClickDelegate onClick;

  int mstCnt() const;
  void SetData(std::shared_ptr<userCollection> collection, OnClickDelegate onClick);
  void LoadMemberImage();
  void SetCardStock();
  void OnClick();
  // The counts per column of a record: rarity types 1-2 in column 0, ...,
  // 9-10 in column 4; other types count nowhere.
  static std::array<int, kStockColumns> CountStocks(const userCollection& collection);

 protected:
  void OnDestroy() override;

 private:
  void OnResetNewFlg(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::resetNewFlg> message);
};

// 190 x 260: "btnTile" (the tap), "imgMember", "txtName", "txtNameRomaji",
// "stocks" ("txtStock0".."txtStock4" under the captions), "goNew", "goLock".
engine::Template<CollectionItem> CollectionItemTemplate();
