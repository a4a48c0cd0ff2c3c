#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "collection/card/CardGetItem.h"
#include "collection/card/CardInformation.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class cardLevelUpInfoList;
class userIdolCard;
namespace engine {
class Node;
}

// The card-get popup after a draw or a present: a cell per reported card,
// each filling its experience bar through the levels it gained; once all
// are done, every evolution is shown in turn (MenuPopup::ShowCardEvolution)
// and its cell becomes the evolved card. A tapped card opens the detail
// popup read-only. The popup never closes itself: its close button calls
// onFinish and the caller closes it.
//
// Callers pick one of two layouts by the number of reports:
// CardGetTemplate() for up to three, CardGetListTemplate() for more.
class CardGet : public AbstractPopup {
 public:
  using OnFinish = std::function<void()>;
  static constexpr float kStartWait = 0.2f;
  static constexpr float kEvolutionWait = 0.5f;
  static constexpr float kEachEvolutionWait = 0.2f;

  // Fields in the game's order. The evolution popup is made by its opener
  // (MenuPopup::ShowCardEvolution), from the collection folder's template.
  engine::Ref<engine::Node> goParent;
  engine::Template<CardGetItem> prefabCardGetItem;
  engine::Template<CardInformation> prefabCardInformation;
  engine::Ref<AbstractPopup> cardEvolution;
  engine::Ref<engine::Node> btn_close;
  engine::Ref<engine::Node> masking;
  std::shared_ptr<::cardLevelUpInfoList> cardLevelUpInfoList;
  std::vector<engine::Ref<CardGetItem>> cards;
  OnFinish onFinish;
  bool isFinisehd = false;
  bool isSkiped = false;
  bool hasEvolution = false;

  void Show(std::shared_ptr<::cardLevelUpInfoList> cardLevelUpInfoList, OnFinish onFinish);
  void OnSkip();
  void OnClose();
  void ShowCardInfo(std::shared_ptr<userIdolCard> card);
  bool IsCardBusy() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  // The show sequence, stepped each frame while the popup is shown (it
  // pauses while the detail popup covers it).
  enum class Step { Idle, Start, Cells, NextEvolution, OpenEvolution, Evolving, Done };
  void Fill();
  void End();
  void NextEvolution();
  Step step_ = Step::Idle;
  float wait_ = 0;
  std::size_t i_ = 0;
  bool waiting_ = false;  // an evolution popup is open
  bool cached_ = false;
};

// Up to three cards side by side: "goParent" (cells "item0".."item2"),
// "masking", "btnSkip", "btn_close".
engine::Template<CardGet> CardGetTemplate();
// More cards: "goParent" is the content of a scrolling grid, three a row.
engine::Template<CardGet> CardGetListTemplate();
