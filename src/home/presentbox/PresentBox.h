#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/presentbox/PresentBoxItem.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
class Text;
class Button;
}  // namespace engine
namespace mallowfen::protocol {
class receivePresentBox;
}
class userPresentBoxList;
class userFriendPresentBoxList;
class CardGet;

// The present box: the game's presents and the friends' presents in two
// tabs, the first paged 20 at a time, the second on one page; a present is
// taken one by one (hearts only within the heart limit) or a page at a time,
// and the server's answer shows as the card-get popup or its message.
class PresentBox : public AbstractPopup {
 public:
  using PresentData = ::PresentData;
  enum PageType { page_normal = 0, page_friend = 1, page_max = 2 };
  static constexpr int kPageSize = 20;
  // The most hearts a player holds: 5 regenerating and 99 extra.
  static constexpr int64_t kMaxHeart = 104;

  struct PresentBoxPage {
    engine::Ref<engine::Node> scroll;
    std::vector<PresentData> presentDatas;
    int page = 0;
    int maxPage = 0;
    int count = 0;
  };

  std::array<engine::Ref<engine::Node>, page_max> scrollRects;
  std::array<engine::Ref<engine::Node>, page_max> goScrollParent;
  engine::Template<PresentBoxItem> prefabItem;
  engine::Ref<engine::Button> btnForward;
  engine::Ref<engine::Button> btnNext;
  engine::Ref<engine::Button> btnReceive;
  engine::Ref<engine::Text> txtPageNow;
  engine::Ref<engine::Text> txtPageMax;
  engine::Ref<engine::Node> goNothing;
  engine::Ref<engine::Text> txtComment;
  std::array<engine::Ref<engine::Node>, page_max> goExclamations;
  std::array<engine::Template<CardGet>, 2> prefabCardGet;

  std::shared_ptr<::userPresentBoxList> userPresentBoxList;
  std::shared_ptr<::userFriendPresentBoxList> userFriendPresentBoxList;
  std::array<PresentBoxPage, page_max> presentBoxPages;
  PageType pageType = page_normal;

  void ShowPresentBox(std::shared_ptr<::userPresentBoxList> list,
                      std::shared_ptr<::userFriendPresentBoxList> friendList, bool isChecke);
  void OnChangePageType(int type);
  void OnForward();
  void OnNext();
  void OnAllReceive();
  void OnClose();
  void OnReceive(const PresentData& data);
  void OnReceivePresentBox(ClientBase::RESULTTYPE result,
                           std::shared_ptr<mallowfen::protocol::receivePresentBox> message);

  // Whether taking `cnt` hearts with `heart` held goes past the limit
  // (64-bit: a count near the 32-bit limit does not wrap round).
  static bool OverHeartLimit(int64_t heart, int64_t cnt) { return heart + cnt > kMaxHeart; }

 private:
  void SetPageData();
  void ShowPageType();
  void UpdateList();
  int PageSize() const;
  void Receive(bool isBulk, int64_t presentSeq);
};

// Nodes "tab0", "tab1" (badges "goExclamation"), "scroll0/content",
// "scroll1/content" (rows "item{i}"), "goNothing", "txtComment",
// "btnForward", "txtPageNow", "txtPageMax", "btnNext", "btnReceive",
// "btnClose".
engine::Template<PresentBox> PresentBoxTemplate();
