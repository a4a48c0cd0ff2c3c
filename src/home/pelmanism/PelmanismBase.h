#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/pelmanism/PelmanismAnserEffect.h"
#include "home/pelmanism/PelmanismItem.h"
#include "ui/AbstractPopup.h"
#include "ui/DialogOK.h"
#include "ui/PopupArgs.h"

class pictureCard;
class pictureCardList;
class MatchingReward;
namespace mallowfen::protocol {
class openPictureMatchCard;
}

// Picture matching: a board of 8 cards round an empty centre (3 x 3) or 24
// (5 x 5). The player turns cards through the server, which decides what
// they show, whether a pair matches and how many turns remain.
class PelmanismBase : public AbstractPopup {
 public:
  enum class PelmanismSize { None = -1, Small = 0, Large = 1 };

  virtual void ShowPelmanism(int remainDayCnt, int noticeId, int remainOpenCnt,
                             std::shared_ptr<pictureCardList> list) = 0;
  virtual void ChangeUntil() = 0;

  // Fields in the game's order.
  engine::Ref<engine::Node> boardParent;
  engine::Template<PelmanismItem> prefabPelmanismItem;
  std::vector<engine::Ref<PelmanismItem>> pelmanismItems;
  engine::Template<PelmanismAnserEffect> prefabGoodEffect;
  engine::Ref<PelmanismAnserEffect> goodEffect;
  engine::Template<PelmanismAnserEffect> prefabBadEffect;
  engine::Ref<PelmanismAnserEffect> badEffect;
  engine::Ref<engine::Text> txtUntil;
  PelmanismSize pelmanismSize = PelmanismSize::None;
  int remainDayCnt = 0;
  int noticeId = 0;
  int remainOpenCnt = 0;
  std::shared_ptr<::pictureCardList> pictureCardList;
  int pelmanismSizeCount = 0;
  std::vector<int> indexs;
  bool isClicked = false;
  bool isSuccess = false;
  engine::Ref<engine::Node> goDark;
  engine::Template<DialogOK> prefabDialogOK;

  // The cards of a board of this size: its places less the centre.
  int CardCount() const { return pelmanismSizeCount - 1; }

  void OpenItem(int index, std::shared_ptr<pictureCard> anser);
  void PlayResult(std::shared_ptr<MatchingReward> reward);
  void EndResultAnimation();
  void ShowMessage(const std::string& msg, PopupOkDelegate onOk);

  // Buttons.
  void OnPelmanismInfo();
  void OnClose();

 protected:
  // Keeps the four values and builds the board of `size`.
  void Keep(PelmanismSize size, int days, int notice, int turns,
            std::shared_ptr<::pictureCardList> list);
  void SetPelmanism();
  void Update() override;

 private:
  void OnOpen(ClientBase::RESULTTYPE result,
              std::shared_ptr<mallowfen::protocol::openPictureMatchCard> message, int index);
  float resultWait_ = -1;
  std::shared_ptr<MatchingReward> pendingReward_;
};

// The 3 x 3 board: 8 cards.
class PelmanismSmall : public PelmanismBase {
 public:
  void ShowPelmanism(int days, int notice, int turns,
                     std::shared_ptr<::pictureCardList> list) override;
  void ChangeUntil() override;
};

// The 5 x 5 board: 24 cards, with the days left.
class PelmanismLarge : public PelmanismBase {
 public:
  void ShowPelmanism(int days, int notice, int turns,
                     std::shared_ptr<::pictureCardList> list) override;
  void ChangeUntil() override;
};

// The popups "PelmanismSmall" and "PelmanismLarge": "txtUntil",
// "boardParent" (places "item0".. with "imgItem", "imgBack", "btn"),
// "btnInfo", "btnClose", the effects "goodEffect" and "badEffect", "goDark"
// and, while one shows, "DialogOK".
engine::Template<PelmanismSmall> PelmanismSmallTemplate();
engine::Template<PelmanismLarge> PelmanismLargeTemplate();
