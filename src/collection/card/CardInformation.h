#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "api/ClientBase.h"
#include "collection/card/CardView.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/card/Common_Card.h"

class MstIdolCard;
class userIdolCard;
namespace engine {
class AudioChannel;
class AudioClip;
class Button;
class Node;
class Text;
class VideoPlayer;
}  // namespace engine
namespace mallowfen::protocol {
class changeHomeLockCard;
class getIdolMovieUrl;
}  // namespace mallowfen::protocol

// The card detail popup: one card's picture, name, level, experience,
// special-attack rate and period, how it is obtained, and, as its opener
// allows, the deck buttons of the edited deck (GameData::changedCardDeck),
// the picture before evolution, the zoomed card, the home lock, the
// birthday voice and the card's movie.
class CardInformation : public AbstractPopup {
 public:
  // The card's serial after "set", 0 after "remove", -1 after "close".
  using OnFinish = std::function<void(int64_t id)>;

  static constexpr int birthDayLoginVoiceId = 34;
  // The movie's sound has a mixer group of its own, at the music volume.
  static constexpr int kMovieGroup = 3;
  // The longest a movie plays before it is stopped as if it had ended.
  static constexpr double kMovieCap = 600;

  // Fields in the game's order.
  engine::Ref<engine::Node> cardNode;
  engine::Template<Common_Card> prefabCommon_Card;
  engine::Ref<Common_Card> common_card;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Text> txtPctg;
  engine::Ref<engine::Text> txtTitlePctg;
  engine::Ref<engine::Text> txtExp;
  engine::Ref<engine::Text> txtCardGet;
  engine::Ref<engine::Text> txtTitleSkillPeriod;
  engine::Color normalColor = engine::Color::FromRGBA8(0x53, 0x37, 0x00);
  engine::Color superColor = engine::Color::FromRGBA8(0xFF, 0x36, 0x83);
  engine::Ref<engine::Text> txtSkillPeriod;
  engine::Color normalPeriodColor = engine::Color::FromRGBA8(0x8E, 0x75, 0x56);
  engine::Ref<engine::Node> nodeButton;
  engine::Ref<engine::Button> btnSet;
  engine::Ref<engine::Button> btnRemove;
  engine::Ref<engine::Button> btnBefore;
  engine::Ref<engine::Button> btnAfter;
  engine::Ref<engine::Node> btnHomeLock;
  engine::Ref<engine::Node> btnHomeUnLock;
  engine::Ref<engine::Node> btnVoice;
  engine::Ref<engine::Button> btnMovie;
  engine::Template<CardView> prefabCardView;
  engine::Ref<engine::Node> dark;
  engine::Vector2 vecBtnClose;
  engine::Ref<engine::Node> tfBtnClose;
  std::shared_ptr<::userIdolCard> userIdolCard;
  std::shared_ptr<MstIdolCard> mstIdolCard;
  OnFinish onFinish;
  bool isFinished = false;  // the zoomed view is open
  std::string assetBundleName;
  std::shared_ptr<engine::AudioClip> clip;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::AudioChannel* audioSource = nullptr;

  void Show(std::shared_ptr<::userIdolCard> card, bool isSetActive, OnFinish onFinish, bool isLock);

  // Handlers bound in the template.
  void OnSet();
  void OnRemove();
  void OnClose();
  void OnCardBefore();
  void OnCardAfter();
  void OnCardZoom();
  void OnBirthDayVoice();
  void OnHomeCard(bool unLock);
  void OnPlayMovie();

  void ChangeHomeLockCard(int64_t cardSerialNo, bool unLock);

  // Video events.
  void ErrorReceived(engine::VideoPlayer& player, const std::string& message);
  void PrepareCompleted(engine::VideoPlayer& player);
  void PlayStart(engine::VideoPlayer& player);
  void PlayEnd(engine::VideoPlayer& player);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void SetCardImg();
  void SetCardProfile();
  void SetExp();
  void SetVideo();
  void SetDeckButtons();
  void Answer(int64_t id, const char* message);
  void OnChangeHomeLockCard(ClientBase::RESULTTYPE result,
                            std::shared_ptr<mallowfen::protocol::changeHomeLockCard> message,
                            bool unLock);
  void OnGetIdolMovieUrl(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::getIdolMovieUrl> message);
  void StopMovie();
  void MovieFailed();
  static void PlayMenuBgm();

  bool voiceLoading_ = false;
  bool answered_ = false;
  bool moviePlaying_ = false;
  bool movieWaiting_ = false;  // a URL asked for, or a movie preparing, under the indicator
  double moviePlayed_ = 0;
};

// "CardInformation" (placeholder art): "txtName", "cardNode", "btnBefore",
// "btnAfter", "btnZoom", "btnVoice", "btnMovie", "txtLevel", "txtExp",
// "txtTitlePctg", "txtPctg", "txtTitleSkillPeriod", "txtSkillPeriod",
// "txtCardGet", "btnHomeLock", "btnHomeUnLock", "nodeButton" with "btnSet"
// and "btnRemove", "btnClose", "dark".
engine::Template<CardInformation> CardInformationTemplate();
