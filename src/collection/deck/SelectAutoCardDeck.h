#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "api/ClientBase.h"
#include "collection/deck/DeckTotalPctg.h"
#include "data/BonusPercentage.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class CardDeckItemUI;
class autoIdolCardDeckList;
class userIdolCard;
class userIdolCardList;

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace mallowfen::protocol {
class getAutoSelectDeckList;
}

// The preview of one proposal: its cells (no taps), favourite member,
// counter and total bonus at the proposals' intimacy level.
class AutoDeck : public engine::Component {
 public:
  struct DeckNum {
    engine::Ref<engine::Text> now;
    engine::Ref<engine::Text> max;
  };
  struct OshiData {
    int64_t serialNo = 0;
    int memberId = 0;
  };
  using IconData = BonusPercentage::IconData;
  using TotalPctg = DeckTotalPctg;

  engine::Ref<engine::Text> txtOshiMemberName;
  engine::Template<CardDeckItemUI> prefabCardDeckItemUI;
  std::vector<engine::Ref<CardDeckItemUI>> deckCards;
  std::array<engine::Ref<engine::Node>, 5> nodeCards;
  DeckNum deckNum;
  TotalPctg totalPctg;
  OshiData oshiData;
  std::optional<IconData> iconData;
  int64_t intimacyBonus = 10000;

  void SetData(int now, int max, const std::vector<std::shared_ptr<userIdolCard>>& userIdolCards,
               int memberId, int64_t serialNo, int intimacyLevel);
  void Hide();
  void SetIntimacyBonus(int intimacyLevel);
  void CalculationTotalPctg();

  int64_t TotalR() const { return totalR_; }

 private:
  std::vector<std::shared_ptr<userIdolCard>> cards_;
  int64_t totalR_ = 0;
};

// One proposal's row: its title (plain text) on a background coloured by
// whether it is the one selected.
class SelectAutoCardDeckItem : public engine::Component {
 public:
  using OnSelect = std::function<void(int type)>;

  engine::Ref<engine::Image> imgBack;
  engine::Ref<engine::Text> txtSelectTitle;
  engine::Color colorDefault = engine::Color::white();
  engine::Color colorSelected = engine::Color::white();
  int selectType = 0;
  OnSelect onSelect;

  void SetConfData(int type, const std::string& title, OnSelect onSelect);
  void InSelected(bool isSelected);
  void OnSelectConf();

 protected:
  void OnDestroy() override { onSelect = nullptr; }
};

// The automatic-deck proposals for the deck on screen: asks the server,
// lists the named proposals, previews the one selected and, on OK, puts it
// in place of the working copy's deck of the popup's kind and id (once).
class SelectAutoCardDeck : public AbstractPopup {
 public:
  struct SelectDeckData {
    int memberId = 0;
    int64_t serialNo = 0;
    int deckId = 0;
    std::vector<std::shared_ptr<userIdolCard>> userIdolCards;
  };
  using OnChangeDeck = std::function<void(bool isChange)>;

  engine::Ref<engine::Node> content;
  engine::Template<SelectAutoCardDeckItem> prefabSelectAutoCardDeckItem;
  std::vector<engine::Ref<SelectAutoCardDeckItem>> selectAutoCardDeckItems;
  int confType = 0;
  std::shared_ptr<autoIdolCardDeckList> autoIdolCardDecks;
  std::shared_ptr<userIdolCardList> autoIdolCards;
  engine::Ref<AutoDeck> deckNormal;
  engine::Ref<AutoDeck> deckSec;  // may be absent
  int deckType = 1;
  std::optional<SelectDeckData> selectDeckData;  // none until a proposal is shown
  int intimacyLevel = 0;
  OnChangeDeck onChangeDeck;

  void ShowAutoDeck(int deckType, int deckId, OnChangeDeck onChangeDeck);
  void OnOk();
  void OnCancel();
  void OnClose(bool changed);
  void OnSelectConf(int type);

  void OnAutoSelectDeckList(ClientBase::RESULTTYPE result,
                            std::shared_ptr<mallowfen::protocol::getAutoSelectDeckList> message);

 protected:
  void OnDestroy() override { onChangeDeck = nullptr; }

 private:
  void ShowSelectedDeck();
  bool answered_ = false;
};

engine::Template<SelectAutoCardDeck> SelectAutoCardDeckTemplate();
