#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "api/ClientBase.h"
#include "app/MenuPanels.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/AdArea.h"
#include "home/ItemSelect.h"
#include "home/ModeSelect.h"
#include "home/introduction/Tutorial.h"
#include "ui/DialogHeartNothing.h"
#include "ui/header/UseHeartItemConfirm.h"

class Common_Card;
class ImageNumber;
class btn_adv;
class MenuPopup;
namespace mallowfen::protocol {
class getMultiBasicEventInfo;
class getMultiSpecialEventInfo;
class getPictureMatchInfo;
class getPresentBoxInfo;
class getSnsFriendInviteInfo;
class playVideo;
class useHeartItem;
}  // namespace mallowfen::protocol

// The home tab of the menu scene: the favourite member's card with the
// intimacy level, the badges of the present box, mission and friend
// buttons, one button per timed event the server flags, the rewarded-ad
// heart button and the game start. While it is shown it plays the home
// music, answers taps on the member, schedules the local reminders, picks
// up a deep-link invitation and runs one step of the start-up dialog queue
// every frame.
class Home : public engine::Component, public HomePanel {
 public:
  enum TapActionType { Tap_None = -1, Tap_ShakePosition = 0, Tap_PunchScale = 1 };
  struct TapAction {
    bool isAction = false;
    int type = 0;
  };
  struct TweenPunchScale {
    float x = 0.12f, y = 0.12f, delay = 0, time = 0.4f;
  };
  struct TweenShakePosition {
    float x = 14, y = 0, time = 0.4f;
  };
  struct HomeGamePlay {
    engine::Ref<engine::Node> bonusTime;
    engine::Ref<engine::Node> firstNavi;
  };
  struct HomeEvent {
    engine::Ref<engine::Node> btn;
  };
  struct HomeEventLockBox : HomeEvent {
    engine::Ref<engine::Image> imgButton;
    std::vector<engine::SpritePtr> spIcon;
    engine::Ref<engine::Node> goFx;
    engine::Ref<engine::Animator> animator;
  };
  struct HomeEventPelmanism : HomeEvent {
    engine::Ref<engine::Animator> animator;
  };

  // The animator states of the lock-box and picture-matching buttons.
  static constexpr const char* kLockboxMove = "icon_event_01_loop";
  static constexpr const char* kLockboxStop = "icon_event_01_stop";
  static constexpr const char* kPelmanismMove = "icon_event_04_loop 1";
  static constexpr const char* kPelmanismStop = "icon_event_04_stop";

  // Fields in the game's order.
  engine::Ref<Common_Card> common_card;
  engine::Ref<engine::Node> imgNewPresentIcon;
  engine::Ref<engine::Node> imgNewMissionIcon;
  engine::Ref<engine::Node> imgNewFriendIcon;
  engine::Template<ModeSelect> prefabModeSelect;
  engine::Template<UseHeartItemConfirm> prefabUseHeartConfirm;
  engine::Template<ItemSelect> prefabItemSelect;
  engine::Template<ItemSelectGBT> prefabItemSelectGBT;
  engine::Ref<btn_adv> btnAdv;
  engine::Ref<AdArea> adArea;
  engine::Template<Tutorial> prefabTutorial;
  HomeGamePlay homeGamePlay;
  HomeEventLockBox eventLockBox;
  HomeEvent eventChallenge;
  HomeEvent eventLottery;
  HomeEventPelmanism eventPelmanism;
  HomeEvent eventGrandPrix;
  HomeEvent eventHighAndLow;
  HomeEvent event13thSpecial;
  int hash_lockbox_move = 0;
  int hash_lockbox_stop = 0;
  int hash_pelmanism_move = 0;
  int hash_pelmanism_stop = 0;
  engine::Ref<engine::Node> btnIntimacy;
  engine::Ref<ImageNumber> imgIntimacy;
  int homeCardId = -1;
  engine::Template<DialogHeartNothing> prefabDialogHeartNothing;
  std::shared_ptr<TapAction> tapAction;
  TweenPunchScale punchScale;
  TweenShakePosition shakePosition;
  engine::Ref<engine::Node> debug;

  // Draws a whole number in [lo, hi] (both included); uniform by default,
  // replaced by tests.
  std::function<int(int lo, int hi)> randomRange;

  // HomePanel
  void Show(bool active) override;
  void ResetBanner() override;
  void UpdateAds(MenuDate now, MenuDate lastDate) override;
  int homeCardMemberId() const override;

  // One step of the start-up dialog queue.
  void DispDialog();
  // Shows the lock-box button for the server's value (0 hides it).
  void ShowLockBox(int needDispLockbox);

  // Buttons.
  void OnWatchMovie();
  void OnTapMember();
  void OnCompletedTapAction();
  void OnMenu();
  void OnNotice();
  void OnEvent();
  void OnPresentBox();
  void OnProfile();
  void OnRanking();
  void OnMission();
  void OnFriend();
  void OnIntimacyIncentive();
  // The event buttons (HomeEvents.cpp): each asks for its event's state and
  // opens its popup; a reply without the event opens nothing.
  void On13thSpecial();
  void OnLottery();
  void OnGrandPrix();
  void OnChallenge();
  // The minigames' buttons: the event's state from the server, then its popup.
  void OnHighAndLow();
  void OnLockBox();
  void OnPelmanism();
  // The game start: the match choices reset, then the mode selection.
  void OnGameStart() override;
  void SelectGameMode();
  // The heart check: a heart to spend, else a heart item turned into
  // hearts, else the no-heart dialog.
  void StartGame(int useHeart, int heartBetCnt);
  void SelectItem(int heartBetCnt);

  // Re-plans the local reminders from the server's counters.
  void SetLocalNotification();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void UpdateBadges();
  void UpdateEvents();
  void UpdateCardImage();
  void ShowIntimacy();
  void CheckInvitation();
  void ShowFirstNavi();
  void PlayHomeBgm();
  void ReportVideo(int type);
  void OnInviteInfo(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::getSnsFriendInviteInfo> message);
  void OnPresentBoxInfo(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::getPresentBoxInfo> message);
  void OnBasicEventInfo(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::getMultiBasicEventInfo> message,
                        int eventType);
  void OnPictureMatchInfo(ClientBase::RESULTTYPE result,
                          std::shared_ptr<mallowfen::protocol::getPictureMatchInfo> message);
  void OnUseHeartItem(ClientBase::RESULTTYPE result,
                      std::shared_ptr<mallowfen::protocol::useHeartItem> message);
  void OnPlayVideo(ClientBase::RESULTTYPE result,
                   std::shared_ptr<mallowfen::protocol::playVideo> message);
  void OnLotteryInfo(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::getMultiBasicEventInfo> message);
  void OnGpInfo(ClientBase::RESULTTYPE result,
                std::shared_ptr<mallowfen::protocol::getMultiBasicEventInfo> message);
  void OnChallengeInfo(ClientBase::RESULTTYPE result,
                       std::shared_ptr<mallowfen::protocol::getMultiBasicEventInfo> message);
  void OnSpecialEventInfo(ClientBase::RESULTTYPE result,
                          std::shared_ptr<mallowfen::protocol::getMultiSpecialEventInfo> message);
  // Sets the start-up dialog flag and marks `open`'s popup as the queue's.
  void OpenQueued(MenuPopup& manager, const std::function<void()>& open);

  int pendingHeartBetCnt_ = 3;
  engine::Ref<ItemSelectBase> itemSelect_;
};

// The home tab: "Card" (the card picture, tap "Card/btnMember"),
// "btnIntimacy" (with "imgIntimacy"), the buttons "btnMenu", "btnNotice",
// "btnEvent", "btnPresent" ("imgNewPresentIcon"), "btnProfile",
// "btnRanking", "btnMission" ("imgNewMissionIcon"), "btnFriend"
// ("imgNewFriendIcon"), the event buttons "eventLockBox", "eventChallenge",
// "eventLottery", "eventPelmanism", "eventGrandPrix", "eventHighAndLow",
// "event13thSpecial", "btn_adv", "btnGameStart" with "bonusTime" and
// "firstNavi", "debug".
engine::Template<Home> HomeTemplate();
