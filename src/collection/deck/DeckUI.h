#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "collection/deck/DeckTotalPctg.h"
#include "data/BonusPercentage.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

class CardDeckItemUI;
class SelectAutoCardDeck;
class userIdolCard;
class userIdolCardDeck;

namespace engine {
class Node;
class Text;
}  // namespace engine

// One panel of the deck editor (normal or secondary decks): the deck shown
// from the working copy GameData::changedCardDeck, its page among the decks
// of its kind, the favourite card chosen by a tap, the total bonus
// (BonusPercentage, animated over defTime when the favourite changes) and
// the automatic-deck proposals. It never talks to the server about decks.
class DeckUI : public engine::Component {
 public:
  struct DeckNum {
    engine::Ref<engine::Text> txtNow;
    engine::Ref<engine::Text> txtMax;
    int now = 0;     // the page shown: the deck id modulo 100
    int max = 0;     // decks of the panel's kind
    int deckId = 0;  // the deck shown
    bool isNormal = true;
  };
  struct OshiData {
    int64_t serialNo = 0;
    int memberId = 0;
  };
  using IconData = BonusPercentage::IconData;
  using TotalPctg = DeckTotalPctg;
  using OnChangeDeckId = std::function<void(int deckId)>;
  using OnCardLongTap = std::function<void(std::shared_ptr<userIdolCard>)>;

  static constexpr int voiceId = 36;
  DeckNum deckNum;
  engine::Template<CardDeckItemUI> prefabCardDeckItemUI;
  std::vector<engine::Ref<CardDeckItemUI>> deckCards;
  std::array<engine::Ref<engine::Node>, 5> goDeckItemUINode;
  engine::Ref<engine::Text> txtOshiMemberName;
  TotalPctg totalPctg;
  engine::Ref<engine::Node> btnAutoDeck;
  engine::Template<SelectAutoCardDeck> prefabSelectAutoCardDeck;
  std::shared_ptr<userIdolCardDeck> selectDeck;
  OshiData oshiData;
  std::optional<IconData> iconData;
  std::map<int, int> dicIntimacyLevel;
  OnChangeDeckId onChangeDeckId;
  OnCardLongTap onCardLongTap;
  float old_totalPctg = 0;
  float new_totalPctg = 0;
  static constexpr float defTime = 0.3f;
  float time = 0;
  int cardId = 0;  // the home card's card id the lock icons last showed
  bool isNormal = true;

  void Initialize(std::map<int, int> dicIntimacyLevel, OnChangeDeckId onChangeDeckId,
                  OnCardLongTap onCardLongTap, bool isNormal);
  void Show(int now, int max);
  void Hide();
  void ChangeCardDeck();
  void SetDeckData();
  void CheckChangeOshimen();
  void OnChangeDeck(bool next);
  void OnSelectOshi(std::shared_ptr<userIdolCard> card);
  void OnLongTap(std::shared_ptr<userIdolCard> card);
  void OnAutoSetDeck();
  void CalculationTotalPctg(bool isChange);
  void SetLockIcon();

  // The total at rest, in tenths of a percent (what the match will send).
  int64_t TotalR() const { return totalR_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void SetDeckNum(int deckId, int max);
  void SetOshiFrame();
  void SetOshiName();
  engine::Routine PlayOshiVoice(int memberId);

  int64_t totalR_ = 0;
  engine::Routine voice_;
};

// The panel: counter, arrows, five slot anchors, name plate, total with
// crown, automatic-deck button; placeholder art.
engine::Template<DeckUI> DeckUITemplate(bool isNormal);
