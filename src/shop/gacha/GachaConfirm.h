#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// Asks before a draw what it costs (coins, a ticket or diamond pieces) and
// what is left after it, or tells the player that they have too few.
class GachaConfirm : public AbstractPopup {
 public:
  using OnFinish = std::function<void(bool isGacha)>;

  engine::Ref<engine::Node> obj_confirm;
  engine::Image* imgIcon = nullptr;
  engine::Text* text_desc_a = nullptr;
  engine::Text* text_desc_b = nullptr;
  engine::Text* text_num_before = nullptr;
  engine::Text* text_num_after = nullptr;
  engine::Ref<engine::Node> obj_error;
  engine::Image* imgIcon_error = nullptr;
  engine::Text* text_error = nullptr;
  engine::Text* text_errorComment = nullptr;
  // By unit type - 1: coins, card gacha tickets, diamond pieces.
  std::array<engine::SpritePtr, 3> spUnit;
  std::array<std::string, 3> costFormat;
  std::array<std::string, 2> lotMsg;
  std::array<std::string, 3> errorFormat;
  std::array<std::string, 3> errorCommentFormat;
  OnFinish onFinish;
  bool isFinish = false;

  GachaConfirm();

  void ShowConfirm(int count, int cost, int lot, int unitType, OnFinish onFinish);
  void ShowError(int unitType);
  void OnOK();
  void OnCancel();
  void OnClose();
};

// "obj_confirm" (texts, "btnOK", "btnCancel"), "obj_error" (texts,
// "btnClose").
engine::Template<GachaConfirm> GachaConfirmTemplate();
