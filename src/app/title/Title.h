#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "app/MenuPanels.h"
#include "app/title/TitlePopups.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Text;
class VideoPlayer;
}  // namespace engine
class DownLoadBundleManager;
namespace mallowfen::daifugo {
class MatchRandom;
}
namespace mallowfen::protocol {
class clearAccount;
class createDeviceKey;
class createUser;
class distEventReward;
class gacha;
class getMasterData;
class login;
class selectOshiMember;
}  // namespace mallowfen::protocol

// The title panel of the menu scene: the title movie, music and a member's
// title call, the version and the player's id, and on a tap the start-up and
// login chain: device key, consent to the terms and the privacy policy, name
// and user, login, master data group by group, event rewards, the asset
// update, then for a new player the favourite member, the prologue and the
// first draw, else Home.
class Title : public engine::Component, public TitlePanel {
 public:
  enum title_errorcode {
    err_CreateDeviceKey = -1001,
    err_Riyoukiyaku_Instance = -1002,
    err_Riyoukiyaku_Api = -1003,
    err_NameInput_Instance = -1004,
    err_CreateUser = -1005,
    err_OshimenSelect_Instance = -1007,
    err_OshimenSelect_Api = -1008,
    err_Prologue_Instance = -1009,
    err_FirstGacha = -1010,
    err_UserData = -1011,
    err_Login = -1012,
    err_Login_Base = -1013,
    err_Login_Unknown = -1014,
    err_distEventReward = -1015,
    err_accountClear = -1016,
  };

  // A failing movie is prepared again no more often than this.
  static constexpr float kMoviePrepareInterval = 5.0f;

  std::string appFormat = "Ver : {0}";
  std::string bgm = "BGM_01";
  // Copied from the popup registry when the title is made (empty when the
  // kind is not registered).
  PopupEntry<TitlePopups::PlayerNameInput> prefabPlayerNameInput;
  PopupEntry<TitlePopups::OshimenSelect> prefabOshimenSelect;
  PopupEntry<TitlePopups::Prologue> prefabPrologue;
  engine::Ref<engine::Node> title_btn_group;
  engine::Ref<engine::Text> text_app_ver;
  engine::Ref<engine::Text> text_userid;
  engine::Ref<engine::Node> goUserId;
  engine::Ref<engine::Node> btnAccountClear;
  // The asset update; the chain goes on at once without one.
  DownLoadBundleManager* downLoadBundle = nullptr;
  engine::Ref<engine::Node> panel_loadtime;
  engine::Ref<engine::Image> imgBg;
  engine::Color bgColor = engine::Color::white();
  engine::VideoPlayer* videoPlayer = nullptr;
  std::vector<int> defaultTitleCall;
  bool isDuringLoggoin = false;
  bool hasUserId = false;

  Title();
  ~Title() override;

  void Show(bool active, bool autoLogin) override;
  void OnTouchTitle();
  void Login();
  void OnAccountTrans();
  void OnClearCache();
  void OnAccountClear();
  // The second confirmation, then clearAccount; the wipe once it succeeded.
  void AccountClearConfirm();
  void RefreshLogin();
  void ShowErrorMsg(title_errorcode errorcode, ClientBase::RESULTTYPE result,
                    ClientBase::ProtocolPtr protocol);
  void ShowErrorMsg(const std::string& msg, ClientBase::RESULTTYPE result,
                    ClientBase::ProtocolPtr protocol);

  // The chain's steps.
  void CreateDeviceKey();
  void ShowRiyoukiyaku(bool createUser);
  void ShowPrivacyPolicy(bool createUser);
  void CreateUser();
  engine::Routine GetMasterData(std::vector<int> masterGroupIdList);
  void DistEventReward();
  void BundleDownLoad();
  engine::Routine WaitDownLoad();
  void SelectOshimen();
  void OnOshimenSelect(int id);
  void ShowPrologue();
  void FirstGacha();
  engine::Routine MoveSplashScene();

  // The movie: subscribes to its notifications (and drops them when the
  // title goes or another movie is set).
  void SetVideoPlayer(engine::VideoPlayer* player);
  void PrepareCompleted(engine::VideoPlayer& player);
  void StartedVideo(engine::VideoPlayer& player);
  void SetValue(float alpha);
  void OnCompletedDisabeBg();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void SendCreateUser(const std::string& name);
  // The chain's replies.
  void OnLoginResult(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::login> message);
  void OnDeviceKey(ClientBase::RESULTTYPE result,
                   std::shared_ptr<mallowfen::protocol::createDeviceKey> message);
  void OnCreateUser(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::createUser> message);
  // `rest`: the groups still to fetch after this one.
  void OnMasterData(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::getMasterData> message,
                    std::vector<int> rest);
  void OnDistEventReward(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::distEventReward> message);
  void OnSelectOshiMember(ClientBase::RESULTTYPE result,
                          std::shared_ptr<mallowfen::protocol::selectOshiMember> message);
  void OnFirstGacha(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::gacha> message);
  void OnClearAccount(ClientBase::RESULTTYPE result,
                      std::shared_ptr<mallowfen::protocol::clearAccount> message);
  void RestoreBackground();
  void UpdateUserIdRow();
  void PrepareMovie();
  void Unsubscribe();
  engine::Routine FadeOutBackground();
  engine::Routine LoginAfter(float seconds);

  int preparedId_ = 0;
  int startedId_ = 0;
  float sincePrepare_ = 0;
  bool fading_ = false;
};

// The title's nodes, named as its fields: "imgBg", "title_btn_group" (the
// tap area "btnTouch", "goUserId" with "text_userid", "btnAccountTrans",
// "btnClearCache", "btnAccountClear"), "text_app_ver", "panel_loadtime".
engine::Template<Title> TitleTemplate();
