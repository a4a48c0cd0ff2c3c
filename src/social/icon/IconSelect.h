#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class ListItemContent;
class UICustomGridLayoutGroup;
class userIcon;
namespace engine {
class Node;
class Text;
}  // namespace engine
namespace mallowfen::protocol {
class changeIcon;
class resetNewFlg;
}  // namespace mallowfen::protocol

// The player's icon among the owned ones (newest id first), with a preview
// of what the chosen icon makes of the special-attack total of the deck in
// use: the icon's name (in the match colour, with the effect and a sound,
// when its costume is the favourite card's), the favourite member's name
// and the total, counted up over defTime when the choice changes. The total
// is BonusPercentage's for the deck in use with the chosen icon, so it is
// the number the next match sends. OK sends the icon (when it changed) and
// clears the icons' new marks (when any was new), then closes; a failure
// keeps the popup open with the choice.
class IconSelect : public AbstractPopup {
 public:
  struct NameData {
    engine::Color normal = engine::Color::FromRGBA8(0x53, 0x37, 0x00);
    engine::Color match = engine::Color::FromRGBA8(0xE0, 0x3C, 0x8A);
    engine::Ref<engine::Text> member;
    engine::Ref<engine::Text> icon;
    engine::Ref<engine::Node> effect;
    void SetMemberName(const std::string& name);
    void SetIconName(const std::string& name, bool isMatch);
  };
  struct TotalPctg {
    engine::Color normal = engine::Color::FromRGBA8(0x53, 0x37, 0x00);
    engine::Color over = engine::Color::FromRGBA8(0xE0, 0x3C, 0x8A);
    engine::Ref<engine::Node> crown;
    engine::Ref<engine::Text> txt;
    // "{0:F1}%", the over colour from 1000.0, the crown from 1525.0.
    void SetValue(float value);
  };
  struct OshiData {
    int costumeId = 0;
    int64_t deckTotalPctg = 0;
    int intimacyBonus = 0;
  };

  static constexpr float defTime = 0.3f;

  // Fields in the game's order.
  engine::Ref<UICustomGridLayoutGroup> grid;
  NameData nameData;
  TotalPctg totalPctg;
  std::vector<std::shared_ptr<userIcon>> selectIconList;
  OshiData oshiData;
  int selectId = 0;
  int selectIdBuf = 0;
  bool hasNew = false;
  float old_totalPctg = 0;
  float new_totalPctg = 0;
  float time = 0;

  // Opening: the player's icon chosen, the favourite's data, the total at
  // rest, the owned icons listed.
  void Initialize();
  void SetOshiData();
  void CalculationTotalPctg(bool isChange);
  // The chosen icon's factor (10000 without its masters) and count bonus.
  int IconBonus();
  int IconCountBonus(int costumeId);

  void OnVisibleListItem(ListItemContent& item, std::function<void()> complete);
  void ActiveSelectFrame();
  void OnOK();
  void SendResetNew();

 protected:
  void Update() override;

 private:
  void OnSelectIcon(int iconId);
  void OnChangeIcon(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::changeIcon> message);
  void OnResetNewFlg(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::resetNewFlg> message);
  // A request is on its way: OK waits for its answer.
  bool sending_ = false;
};

// "IconSelect" (placeholder art): "nameData" ("effect", "txtIcon",
// "txtMember"), "totalPctg" ("crown", "txt"), the grid "scroll/Content"
// (cells "item{n}"), "btnOK".
engine::Template<IconSelect> IconSelectTemplate();
