#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class ImageNumber;

// One ticket of the pre-match item selection: its count, its picture lit
// while the player holds one, and the mark of the chosen ticket.
class ItemSelectItem : public engine::Component {
 public:
  using OnClickItem = std::function<void(ItemSelectItem& item)>;

  engine::Ref<engine::Text> txtNum;
  engine::Ref<engine::Node> imgIconInactive;
  engine::Ref<engine::Node> imgIconActive;
  engine::Ref<engine::Node> object_selected;
  std::vector<engine::Ref<engine::Node>> bonus;
  int id = 0;
  bool isOn = false;
  OnClickItem onClickItem;

  void SetData(int type, const std::string& itemName, int id, int num, OnClickItem onClickItem);
  void SetIsOn(bool on);
  // Shows bonus[count] alone.
  void UpdateBonus(int count);
  void OnClick();
};

// The pre-match item selection, base of the normal and golden-bet
// variants: the coin-up and card-EXP-up tickets (one of each kind), the
// class tickets and the bet. Made for one game start.
class ItemSelectBase : public AbstractPopup {
 public:
  using OnFinish = std::function<void(bool b, int coinUpTicketId, int expUpTicketId,
                                      int useHeartCnt, int narisumashiTicketId, bool enableGBT)>;
  struct Narisumasi {
    engine::Ref<engine::Text> txtNum;
    engine::Ref<engine::Node> iconActive;
    engine::Ref<engine::Node> iconInactive;
    std::vector<engine::Ref<engine::Node>> bonus;
    engine::Ref<engine::Node> selected;
    bool isOn = false;
    void SetData(int num, bool disabled);
    void SetOn(bool on);
  };

  // Fields in the game's order.
  engine::Template<ItemSelectItem> prefabItemSelectItem;
  engine::Ref<engine::Node> nodeCoinUpTicketItems;
  engine::Ref<engine::Node> nodeCardExpUpTicketItems;
  std::vector<engine::Ref<ItemSelectItem>> coinUpTicketItems;
  std::vector<engine::Ref<ItemSelectItem>> cardExpUpTicketItems;
  engine::Ref<engine::Image> imgGamePlay;
  std::vector<engine::SpritePtr> spGamePlays;  // offline, online
  engine::Ref<engine::Image> imgClass;
  std::vector<engine::SpritePtr> spClasses;  // class codes 1..5
  Narisumasi narisumasiDaifugo;
  Narisumasi narisumasiFugo;
  OnFinish onFinish;
  int coinUpTicketId = 0;
  int expUpTicketId = 0;
  int narisumashiTicketId = 0;
  int useHeartCnt = 1;
  int classType = 3;

  // The ticket lists from the master tables, the bet area and the class
  // tickets; the popup stays hidden until Show. Called once after creation.
  void Create();
  void Show(int heartBetCnt, OnFinish onFinish);
  void OnPlay();
  void OnCancel();
  void OnExchange();
  void OnSelectNarisumasi(bool isDaifugo);
  void OnSelectCoinTicket(ItemSelectItem& item);
  void OnSelectCardTicket(ItemSelectItem& item);

  virtual void InitEvent() = 0;
  virtual void SetEvent(int heartBetCnt) = 0;
  virtual void Play() = 0;
  virtual void ShowParticle() = 0;

 protected:
  // The class picture of a code, the nearest one for a code past them.
  engine::SpritePtr ClassPicture(int code) const;
  void MarkTickets();
};

// The help pages of the two variants, closed by their button.
class ItemSelectInfo : public AbstractPopup {
 public:
  void OnClose();
};
class GBTInfo : public AbstractPopup {
 public:
  void OnClose();
};

// Asks before a heart item is turned into hearts.
class ItemSelectConfirm;

// The normal variant: 1 to heartBetCnt hearts, a heart item turning into
// five hearts when the hearts run out, with a confirmation before it is
// used.
class ItemSelect : public ItemSelectBase {
 public:
  struct BetHeart {
    engine::Ref<engine::Node> goParent;
    std::vector<engine::Ref<engine::Node>> goHeart;
  };
  struct HeartData {
    int heartCnt = 0;
    int itemCnt = 0;
    int totalHeartCnt = 0;
    int maxCnt = 0;
    bool useHeartItem = false;
  };

  engine::Ref<engine::Node> goBetBonus;
  engine::Template<ItemSelectInfo> prefabItemSelectInfo;
  engine::Template<ItemSelectConfirm> prefabItemSelectConfirm;
  std::vector<BetHeart> betHearts;  // row 0 for other limits, row 1 for 3
  BetHeart* betHeart = nullptr;
  std::shared_ptr<HeartData> heartData;
  engine::Ref<engine::Text> txtHeartCnt;
  engine::Ref<engine::Text> txtHeartItemCnt;

  void InitEvent() override;
  void SetEvent(int heartBetCnt) override;
  void Play() override;
  void ShowParticle() override {}
  void OnHeartBet();
  void OnItemSelectInfo();

 private:
  void TakeHeart();
  void ShowCounts();
  void ShowBetHeart(int k);
};

// The golden-bet-time variant for online play: every bet adds one heart
// with no fixed limit, a heart item turning into five hearts when they run
// out; the red counter turns gold from the tenth bet on.
class ItemSelectGBT : public ItemSelectBase {
 public:
  struct RozazaZizEvev {
    engine::Ref<engine::Node> goParent;
    engine::Ref<engine::Button> btnBet;
    std::vector<engine::Ref<engine::Image>> imgHearts;
    engine::Ref<engine::Text> txtHeartCount;
    engine::Ref<engine::Text> txtHeartItemCount;
  };
  struct RozazaZizEvevRed {
    engine::Ref<engine::Node> goPanel;
    engine::Ref<engine::Node> goFx;
    engine::Ref<ImageNumber> imgCount;
    engine::Ref<ImageNumber> imgCountFx;
    engine::Ref<engine::Animator> animFrame;
  };
  struct RozazaZizEvevGold {
    engine::Ref<engine::Node> goPanel;
    engine::Ref<ImageNumber> imgCount;
    engine::Ref<ImageNumber> imgCountFx;
    engine::Ref<engine::Animator> animFx;
    engine::Ref<engine::Node> goParticle;
  };
  struct Heart {
    int count = 0;
    int itemCount = 0;
    int upCount = 1;
  };

  RozazaZizEvev rozazaZizEvev;
  RozazaZizEvevRed gbtRed;
  RozazaZizEvevGold gbtGold;
  int betCount = 0;
  Heart heart;
  engine::Template<GBTInfo> prefabGBTInfo;
  engine::SpritePtr spGbtGamePlay;

  void InitEvent() override;
  void SetEvent(int heartBetCnt) override;
  void Play() override;
  void ShowParticle() override;
  void OnBet();
  void OnGBTInfo();

 private:
  void ShowHearts();
  void SetBetInteractable();
  bool GoldShown() const;
};

// Asks before a heart item is turned into hearts.
class ItemSelectConfirm : public AbstractPopup {
 public:
  using OnUse = std::function<void(bool isUse)>;
  engine::Ref<engine::Text> txtBefore;
  engine::Ref<engine::Text> txtAfter;
  OnUse onUse;
  void Show(int itemCnt, OnUse onUse);
  void OnUserHeartItem();
  void OnCancel();
};

// Nodes "imgGamePlay", "imgClass", "CoinUpTickets/item{i}",
// "CardExpUpTickets/item{i}" (each "btn", "txtNum", "object_selected"),
// "narisumasiDaifugo", "narisumasiFugo" (each "btn", "txtNum", "selected"),
// "betHearts0"/"betHearts1" ("goHeart{k}"), "btnHeartBet", "txtHeartCnt",
// "txtHeartItemCnt", "btnPlay", "btnCancel", "btnExchange", "btnInfo".
engine::Template<ItemSelect> ItemSelectTemplate();
// The common nodes, then "rozazaZizEvev" ("btnBet", "imgHeart{i}",
// "txtHeartCount", "txtHeartItemCount"), "gbtRed" ("goFx"), "gbtGold"
// ("goParticle"), "btnInfo".
engine::Template<ItemSelectGBT> ItemSelectGBTTemplate();
// Nodes "txtBefore", "txtAfter", "btnUse", "btnCancel".
engine::Template<ItemSelectConfirm> ItemSelectConfirmTemplate();
// Help pages with "btnClose".
engine::Template<ItemSelectInfo> ItemSelectInfoTemplate();
engine::Template<GBTInfo> GBTInfoTemplate();
