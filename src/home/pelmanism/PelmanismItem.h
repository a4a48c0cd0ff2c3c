#pragma once

#include <functional>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class pictureCard;
class PelmanismBase;

// One place of the picture-matching board: a card face down or up (the
// animator's "card_open_new", "card_open_already", "card_stay" and bool
// "isNew"), or the empty centre.
class PelmanismItem : public engine::Component {
 public:
  using OnOpen = std::function<void(int index, std::shared_ptr<pictureCard> anser)>;

  engine::Ref<engine::Image> imgItem;
  engine::Ref<engine::Image> imgBack;
  engine::Ref<engine::Animator> animator;
  engine::Ref<PelmanismBase> pelmanismBase;
  int index = -1;
  bool isCenter = false;
  bool isOpen = false;
  std::shared_ptr<pictureCard> anser;
  OnOpen onOpen;

  void SetItem(PelmanismBase* board, int cardIndex, std::shared_ptr<pictureCard> card,
               OnOpen callback);
  void SetCenter();
  void OpenItem(std::shared_ptr<pictureCard> card);
  void OpenItem();
  void CloseItem();
  bool IsOpenAnimation() const;
  void OnItemClick();

 private:
  void DrawReward();
};
