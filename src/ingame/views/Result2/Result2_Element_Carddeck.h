#pragma once

#include <memory>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ingame/views/Result2/Result2_Element.h"

class AbstractPopup;
class CardDeckResult;
class cardLevelUpInfoList;

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class ImageNumber;

namespace mallowfen::daifugo {

class GameResult;
class ResultItemGet;
class Result2_Detail;

// The card-deck block, first of the second result screen: the card
// experience built up from the base through each bonus to the server's
// total, the deck panel's gauges, one evolution popup per evolved card in
// turn, one notice per intimacy level reached, and the intimacy experience
// won. Its detail button, usable once the whole screen has been presented,
// lists the bonuses.
class Result2_Element_Carddeck : public Result2_Element {
 public:
  engine::Ref<ImageNumber> number_get_pt;
  engine::Ref<engine::Node> tx_bonustime;
  engine::Ref<engine::Node> tx_ikusei1;
  engine::Ref<engine::Node> tx_ikusei2;
  engine::Ref<engine::Node> tx_ikusei3;
  engine::Ref<engine::Node> tx_honnin;
  engine::Ref<engine::Node> tx_rankbonus;
  engine::Ref<engine::Node> tx_campaign;
  engine::Ref<CardDeckResult> cardDeckResult;
  // The evolution popup comes from the popup manager's card-evolution slot;
  // this is the one open now.
  engine::Ref<AbstractPopup> instance_evolution;
  engine::Ref<engine::Node> intimacyNormal;
  engine::Ref<engine::Text> intimacyNormal_Desc;
  engine::Ref<engine::Text> intimacyNormal_Point;
  engine::Ref<engine::Node> intimacyBonus;
  engine::Ref<engine::Node> intimacyBonus_Honnin;
  engine::Ref<engine::Node> intimacyBonus_Birthday;
  engine::Ref<engine::Node> intimacyBonus_Campaign;
  engine::Ref<engine::Text> intimacyBonus_Point;
  engine::Template<ResultItemGet> prefabResultItemGet;
  int intimacyRewardIndex = 0;
  engine::Ref<engine::Button> btn_detail;
  engine::Template<Result2_Detail> prefabTarvoResultView2_Detail;
  std::shared_ptr<cardLevelUpInfoList> levelUpInfoList;
  int index = 0;
  int dispExpCard = 0;
  int getExpCard = 0;
  int baseExpPt = 0;
  int bonusMulitipliler_Ticket = 0;
  int bonusMulitipliler_Honnin = 0;
  int bonusMulitipliler_BonusTime = 0;
  float bonusMulitipliler_PlayerRank = 0;
  float cardExpUpCampaignFactor = 0;
  std::shared_ptr<GameResult> result;

  void Init(std::shared_ptr<GameResult> result);
  engine::Routine Show() override;
  void EnableDetailBtn(bool b);
  void OnDetail();

 private:
  engine::Routine Present();
  void HideLabels();
  void SetExp(long long exp);
  // Bonus sound and the label, 0.1 s, then the new experience, 0.4 s.
  engine::Routine Step(engine::Node* label, long long exp);
};

// "Result2_Element_Carddeck": "number_get_pt", the bonus labels, the deck
// panel "CardDeckResult", the intimacy lines "intimacyNormal" and
// "intimacyBonus", and the detail button "btn_detail".
engine::Template<Result2_Element_Carddeck> Result2_Element_CarddeckTemplate();

}  // namespace mallowfen::daifugo
