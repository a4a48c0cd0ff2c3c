/*
 * Fills a popup with one card's details, then answers the opener once and closes. Show looks up
 * the card's master records, draws the picture, texts and buttons, and must run before the
 * handlers, which rely on the two records it stores. The deck buttons go through Answer and the
 * close button through OnClose, both guarded by answered_. The movie runs as a chain: OnPlayMovie
 * asks for an address, OnGetIdolMovieUrl hands it to the player, and the player's events move
 * movieWaiting_ on to moviePlaying_ and back. OnDestroy releases whatever sound, voice and movie
 * are still held.
 */
#include "collection/card/CardInformation.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "api/Client.h"
#include "api/Reply.h"
#include "api/protocol/changeHomeLockCard.h"
#include "api/protocol/getIdolMovieUrl.h"
#include "collection/card/CardMovie.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolCardLevelUp.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/video/FfmpegVideoPlayer.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/ConstDefine.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"
#include "ui/card/CardPctgText.h"

namespace {

// Null both when the master data is not loaded and when the lookup finds no card, so callers test
// the result before using it.
std::shared_ptr<MstIdolCard> FindCard(int cardId) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIdolCardList) return nullptr;
  return master->mstIdolCardList->FindByCardId(cardId);
}

std::shared_ptr<MstIdolMember> FindMember(int memberId) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIdolMemberList) return nullptr;
  return master->mstIdolMemberList->FindById(memberId);
}

void ButtonSE() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// This helper and the ones below skip a Ref that points at nothing, so a template without one of
// the nodes still works and just lacks that part.
void SetActive(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* p = n.get()) p->SetActive(on);
}
void SetActive(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* p = b.get()) p->node().SetActive(on);
}
bool IsActive(const engine::Ref<engine::Button>& b) {
  engine::Button* p = b.get();
  return p && p->node().activeSelf();
}
void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* p = b.get()) p->SetInteractable(on);
}
void SetText(const engine::Ref<engine::Text>& t, std::string text) {
  if (engine::Text* p = t.get()) p->text = std::move(text);
}
void SetColor(const engine::Ref<engine::Text>& t, engine::Color c) {
  if (engine::Text* p = t.get()) p->SetColor(c);
}

// A movie address the player may open: http or https only, so that no
// file, device or other protocol of the player's library is reached from
// a server's answer.
bool IsMovieAddress(const std::string& url) {
  auto starts = [&](std::string_view p) {
    if (url.size() <= p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  // The prefix alone is not enough: the video library must also class the address as a network
  // source.
  return (starts("http://") || starts("https://")) &&
         engine::ClassifyVideoSource(url) == engine::VideoSource::Network;
}

// The edited deck of the working copy, or none.
std::shared_ptr<userIdolCardDeck> EditedDeck() {
  const auto& changed = GameData::Instance().changedCardDeck;
  if (!changed || !changed->decks) return nullptr;
  return changed->decks->FindById(changed->deckId);
}

}  // namespace

// Stores the card, resolves its master card and member, and then fills the popup part by part. The
// steps after the check dereference userIdolCard, mstIdolCard and member freely, so nothing that
// needs them may move above it.
void CardInformation::Show(std::shared_ptr<::userIdolCard> card, bool isSetActive, OnFinish finish,
                           bool isLock) {
  onFinish = std::move(finish);
  userIdolCard = std::move(card);
  mstIdolCard = userIdolCard ? FindCard(userIdolCard->cardId) : nullptr;
  std::shared_ptr<MstIdolMember> member = mstIdolCard ? FindMember(mstIdolCard->memberId) : nullptr;
  if (!mstIdolCard || !member) {
    Debug::LogWarning("CardInformation: card ", userIdolCard ? userIdolCard->cardId : 0,
                      " or its member is not in the master data: closed");
    // Dropped before closing, so the opener gets no answer for a card that could not be shown.
    onFinish = nullptr;
    Close();
    return;
  }

  SetCardImg();
  SetCardProfile();
  SetActive(btnVoice, mstIdolCard->isBirthdayCard);
  SetVideo();

  // The earlier picture is offered for an even rarity with a card to go back to: rarity 10 with
  // beforeEvolveCardId 120 shows the button, rarity 9 or an id of 0 hides it.
  SetActive(btnBefore, mstIdolCard->rarityType % 2 == 0 && mstIdolCard->beforeEvolveCardId > 0);
  SetActive(btnAfter, false);

  // The deck buttons need both the opener's wish and a member who has not graduated. With them
  // shown, the close button moves to vecBtnClose; otherwise it stays where the template put it.
  const bool showDeck = isSetActive && !member->isGraduate;
  SetActive(nodeButton, showDeck);
  if (showDeck) {
    if (engine::Node* close = tfBtnClose.get()) close->rect().anchoredPosition = vecBtnClose;
  }

  // At most one of the two home buttons is visible: neither for a graduate or when the opener
  // passes isLock as false, otherwise the one that fits the present state.
  if (member->isGraduate || !isLock) {
    SetActive(btnHomeLock, false);
    SetActive(btnHomeUnLock, false);
  } else {
    const auto& data = GameData::Instance()._userData;
    const bool home =
        data && data->oshiIdolCardHome && data->oshiIdolCardHome->cardId == userIdolCard->cardId;
    SetActive(btnHomeLock, !home);
    SetActive(btnHomeUnLock, home);
  }

  SetDeckButtons();
}

void CardInformation::SetCardImg() {
  engine::Node* at = cardNode.get();
  if (!at || !prefabCommon_Card.build) return;
  Common_Card& card = engine::Instantiate(prefabCommon_Card, *at);
  card.SetCardData(mstIdolCard, nullptr, nullptr, nullptr, false);
  // Kept so that OnCardBefore and OnCardAfter can swap the picture on this same widget.
  common_card = card;
}

void CardInformation::SetCardProfile() {
  SetText(txtName, mstIdolCard->cardName);
  SetExp();
  SetText(txtLevel, mallowfen::Format("{0}", userIdolCard->level));
  const int pctg = userIdolCard->suicidePctgNum;
  // A rate of zero or less is shown as a dash instead of a percentage.
  SetText(txtPctg, pctg > 0 ? CardPctgText(pctg) + "％" : std::string("ー"));
  std::string way = mstIdolCard->takingWay;
  // The text is shown without its line breaks: remove_if moves the kept characters forward and
  // erase cuts off the leftover tail, so "a\r\nb" becomes "ab".
  way.erase(std::remove_if(way.begin(), way.end(), [](char c) { return c == '\n' || c == '\r'; }),
            way.end());
  SetText(txtCardGet, std::move(way));

  // The super look needs both the owned card's status and the master card's flag. Each branch sets
  // all four colours, so the result does not depend on what was shown before.
  if (userIdolCard->boostStatus == 2 && mstIdolCard->isSuperBoostCard) {
    SetText(txtTitlePctg, "超特攻");
    SetText(txtTitleSkillPeriod, "超特攻期間");
    SetText(txtSkillPeriod, mstIdolCard->superBoostPeriod);
    for (const auto* t : {&txtTitlePctg, &txtTitleSkillPeriod, &txtSkillPeriod, &txtPctg})
      SetColor(*t, superColor);
  } else {
    SetText(txtTitlePctg, "特攻");
    SetText(txtTitleSkillPeriod, "特攻期間");
    SetText(txtSkillPeriod, mstIdolCard->sucidePeriod);
    SetColor(txtTitlePctg, normalColor);
    SetColor(txtTitleSkillPeriod, normalColor);
    SetColor(txtSkillPeriod, normalPeriodColor);
    SetColor(txtPctg, normalPeriodColor);
  }
}

// Finds the exp limit of the card's present level on the curve named by its levelUpType. Without a
// curve, or without an entry for that level, maxExp stays 0 and an exp of 50 reads "50 / 0".
void CardInformation::SetExp() {
  int maxExp = 0;
  MasterData* master = MasterData::Instance();
  if (master && master->mstIdolCardLevelUpList) {
    if (auto curve = master->mstIdolCardLevelUpList->FindByType(mstIdolCard->levelUpType);
        curve && curve->levelList) {
      for (const auto& l : *curve->levelList) {
        if (l && l->level == userIdolCard->level) {
          maxExp = l->maxExp;
          break;
        }
      }
    }
  }
  SetText(txtExp, mallowfen::Format("<color=#533700FF>{0}</color> <color=#8E7556FF>/ {1}</color>",
                                    userIdolCard->exp, maxExp));
}

void CardInformation::SetVideo() {
  // Needs an owned card, that is one with a serial, whose master record has a movie. Without a
  // movie no player is made, and videoPlayer stays empty, which OnPlayMovie checks.
  const bool movie = userIdolCard->cardSerialNo > 0 && mstIdolCard->hasMovie;
  SetActive(btnMovie, movie);
  SetInteractable(btnMovie, movie);
  if (!movie) return;
  engine::VideoPlayer& player = CardMovie::MakePlayer(node());
  videoPlayer = player;
  player.SetRenderOverScreen(true);
  if (engine::AudioMixer* mixer = engine::AudioMixer::Current()) {
    // The channel belongs to this popup: OnDestroy gives it back to the mixer. Without a mixer
    // audioSource stays null and the player gets no output set here.
    audioSource = &mixer->CreateChannel(kMovieGroup);
    if (AudioManager* audio = AudioManager::Instance()) audioSource->SetVolume(audio->BGMVolume);
    player.SetAudioOutput(audioSource);
  }
  // The handlers hold a Ref and look the popup up at the time of the event, so an event that
  // arrives after the popup is gone does nothing.
  engine::Ref<CardInformation> self(this);
  player.error.Add([self](engine::VideoPlayer& p, const std::string& m) {
    if (CardInformation* c = self.get()) c->ErrorReceived(p, m);
  });
  player.prepared.Add([self](engine::VideoPlayer& p) {
    if (CardInformation* c = self.get()) c->PrepareCompleted(p);
  });
  player.started.Add([self](engine::VideoPlayer& p) {
    if (CardInformation* c = self.get()) c->PlayStart(p);
  });
  player.ended.Add([self](engine::VideoPlayer& p) {
    if (CardInformation* c = self.get()) c->PlayEnd(p);
  });
  // The player stays disabled until OnGetIdolMovieUrl has an address for it.
  player.SetEnabled(false);
}

void CardInformation::SetDeckButtons() {
  const auto& changed = GameData::Instance().changedCardDeck;
  std::shared_ptr<userIdolCardDeck> deck = EditedDeck();
  if (!changed || !changed->decks || changed->decks->empty() || !deck) {
    // No working copy, or its edited deck is not there: nothing to set into.
    SetActive(btnSet, false);
    SetActive(btnRemove, false);
    return;
  }
  int n = 0;
  bool holds = false;
  if (deck->userIdolCardList) {
    for (const auto& c : *deck->userIdolCardList) {
      // Empty slots, a null entry or serial 0, count neither towards n nor as a match.
      if (!c || c->cardSerialNo == 0) continue;
      ++n;
      if (c->cardSerialNo == userIdolCard->cardSerialNo) holds = true;
    }
  }
  if (holds) {
    SetActive(btnSet, false);
    SetActive(btnRemove, true);
    // A card can be removed if another one stays in the deck and it is not the deck's oshi card.
    // In a deck of serials 11 and 12 with oshi 11, card 12 can be removed and card 11 cannot; a
    // deck of 12 alone keeps it.
    SetInteractable(btnRemove, n >= 2 && userIdolCard->cardSerialNo != deck->oshiCardSerialNo);
  } else {
    SetActive(btnSet, true);
    SetActive(btnRemove, false);
    // A secondary deck takes only rarity 9 and 10; the copy being edited says
    // which kind of deck it is.
    SetInteractable(btnSet, mstIdolCard->rarityType == 9 || mstIdolCard->rarityType == 10 ||
                                deck->deckType == 1);
  }
}

// Reports the choice to the opener at once, then confirms it in a dialog whose OK closes the
// popup. Taps are ignored while the zoomed view is open or after an answer was given; without an
// opener to tell, the popup closes with no dialog.
void CardInformation::Answer(int64_t id, const char* message) {
  if (isFinished || answered_) return;
  ButtonSE();
  if (!onFinish) {
    answered_ = true;
    Close();
    return;
  }
  answered_ = true;
  // Calls a copy, so the function being run stays alive even if onFinish is reset during the call.
  OnFinish f = onFinish;
  f(id);
  engine::Ref<CardInformation> self(this);
  MenuPopup::ShowDialogOK(
      "", message,
      [self] {
        if (CardInformation* c = self.get()) c->Close();
      },
      false);
}

void CardInformation::OnSet() {
  Answer(userIdolCard ? userIdolCard->cardSerialNo : 0, "デッキにセットしました。");
}

void CardInformation::OnRemove() {
  Answer(0, "デッキから解除しました。");
}

void CardInformation::OnClose() {
  if (isFinished || answered_) return;
  answered_ = true;
  ButtonSE();
  if (!assetBundleName.empty()) {
    if (AudioManager* audio = AudioManager::Instance()) {
      // The clip is stopped before the bundle it came from is unloaded. Clearing the name
      // afterwards keeps OnDestroy from unloading the same bundle a second time.
      if (clip) audio->StopVoice(clip);
      audio->UnloadMemberVoiceOnce(assetBundleName);
    }
    assetBundleName.clear();
  }
  // Copied before Close because OnDestroy empties onFinish; the opener is told last, from the
  // local copy.
  OnFinish f = onFinish;
  Close();
  if (f) f(-1);
}

void CardInformation::OnCardBefore() {
  if (!mstIdolCard) return;
  ButtonSE();
  SetActive(btnBefore, false);
  // An active btnAfter also serves as the mark that the earlier picture is showing; OnCardZoom
  // reads it to choose the card to enlarge.
  SetActive(btnAfter, true);
  if (Common_Card* c = common_card.get())
    c->ChangeCardImage(mstIdolCard->beforeEvolveCardId, nullptr, false);
}

void CardInformation::OnCardAfter() {
  if (!mstIdolCard) return;
  ButtonSE();
  SetActive(btnAfter, false);
  SetActive(btnBefore, true);
  if (Common_Card* c = common_card.get()) c->ChangeCardImage(mstIdolCard->cardId, nullptr, false);
}

void CardInformation::OnCardZoom() {
  if (isFinished || !mstIdolCard) return;
  ButtonSE();
  std::shared_ptr<MstIdolCard> target = mstIdolCard;
  if (IsActive(btnAfter)) target = FindCard(mstIdolCard->beforeEvolveCardId);
  if (!target) return;
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  CardView* view = manager->AddPlaced(prefabCardView, PopupPlace::unstacked, "CardView");
  if (!view) return;
  // Only a view that exists holds the buttons back; it gives them back when
  // it closes or is destroyed.
  isFinished = true;
  engine::Ref<CardInformation> self(this);
  // The first callback lifts the dark cover and lets the buttons work again by clearing
  // isFinished; the second puts the cover up.
  view->SetCardData(
      target,
      [self] {
        if (CardInformation* c = self.get()) {
          SetActive(c->dark, false);
          c->isFinished = false;
        }
      },
      [self] {
        if (CardInformation* c = self.get()) SetActive(c->dark, true);
      });
}

void CardInformation::OnBirthDayVoice() {
  if (!mstIdolCard || !mstIdolCard->isBirthdayCard) return;
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  // One load per popup; later taps replay the clip it brought.
  if (clip) {
    // Stopped first, so a repeated tap starts the voice over.
    audio->StopVoice(clip);
    audio->PlayVoice(clip, false, 1, 0);
    return;
  }
  if (voiceLoading_) return;
  voiceLoading_ = true;
  engine::Ref<CardInformation> self(this);
  audio->LoadMemberVoiceOnce(
      mstIdolCard->memberId, birthDayLoginVoiceId, MemberVoiceSet::outGame,
      [self](AudioManager::Clip c, const std::string& bundle) {
        CardInformation* info = self.get();
        AudioManager* a = AudioManager::Instance();
        // The popup went away during the load. Nobody is left to release the bundle later, so it
        // is unloaded here.
        if (!info) {
          if (a && !bundle.empty()) a->UnloadMemberVoiceOnce(bundle);
          return;
        }
        // Cleared even when no clip came, so the next tap may try the load again.
        info->voiceLoading_ = false;
        info->clip = std::move(c);
        info->assetBundleName = bundle;
        if (a && info->clip) a->PlayVoice(info->clip, false, 1, 0);
      },
      this);
}

void CardInformation::OnHomeCard(bool unLock) {
  if (!userIdolCard) return;
  ButtonSE();
  // Serial 0 stands for no locked card, which is how an unlock is requested.
  const int64_t serial = unLock ? 0 : userIdolCard->cardSerialNo;
  engine::Ref<CardInformation> self(this);
  MenuPopup::ShowDialogOKCancel(
      "", unLock ? "ロック設定を解除しますか？" : "ホーム画面にロック設定しますか？",
      [self, serial, unLock](bool yes) {
        if (CardInformation* c = self.get(); c && yes) c->ChangeHomeLockCard(serial, unLock);
      },
      false);
}

void CardInformation::ChangeHomeLockCard(int64_t cardSerialNo, bool unLock) {
  Client* client = Client::Instance();
  if (!client) return;
  // The indicator goes up only if the client accepted the request.
  if (client->ChangeHomeLockCard(
          cardSerialNo, IndicatorReply(this, &CardInformation::OnChangeHomeLockCard, unLock)))
    Indicator::Show(1.0f);
}

void CardInformation::OnChangeHomeLockCard(
    ClientBase::RESULTTYPE result, std::shared_ptr<mallowfen::protocol::changeHomeLockCard> message,
    bool unLock) {
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  GameData& data = GameData::Instance();
  if (data._userData) {
    // The voice to load follows the home card, or oshiCard when no home card with a valid id is
    // set. The member is taken from the master card where there is one, otherwise from the owned
    // card itself.
    std::shared_ptr<::userIdolCard> home = data._userData->oshiIdolCardHome;
    if (!home || home->cardId <= 0) home = data._userData->oshiCard;
    if (home) {
      int memberId = home->memberId;
      if (auto m = FindCard(home->cardId)) memberId = m->memberId;
      if (AudioManager* audio = AudioManager::Instance()) audio->LoadMemberVoice(memberId);
    }
  }
  // After an unlock the lock button is offered, and after a lock the unlock button.
  SetActive(btnHomeLock, unLock);
  SetActive(btnHomeUnLock, !unLock);
  data.Save();
}

void CardInformation::OnPlayMovie() {
  ButtonSE();
  Client* client = Client::Instance();
  // One movie at a time: a tap while an address is awaited, a movie prepares or one plays is
  // ignored after its sound.
  if (!videoPlayer || !client || !userIdolCard || movieWaiting_ || moviePlaying_) return;
  if (client->GetIdolMovieUrl(userIdolCard->cardSerialNo,
                              Reply(this, &CardInformation::OnGetIdolMovieUrl))) {
    movieWaiting_ = true;
    Indicator::Show(1.0f);
  }
}

void CardInformation::OnGetIdolMovieUrl(ClientBase::RESULTTYPE result,
                                        std::shared_ptr<mallowfen::protocol::getIdolMovieUrl> m) {
  engine::VideoPlayer* player = videoPlayer.get();
  if (result != ClientBase::SUCCESS || !m || !player) {
    movieWaiting_ = false;
    Indicator::Hide();
    // A failed request gets the API dialog. A successful one with no message, or with the player
    // gone, just ends the wait.
    if (result != ClientBase::SUCCESS) MenuPopup::ShowAPIErrorDialog(result, m, nullptr, false);
    return;
  }
  if (!IsMovieAddress(m->movieUrl)) {
    Debug::LogWarning("CardInformation: a movie address that is not http or https: refused");
    movieWaiting_ = false;
    return MovieFailed();
  }
  player->SetEnabled(true);
  // The same address again: played as it is, not set and prepared anew.
  if (player->url() == m->movieUrl) {
    player->Play();
    return;
  }
  player->SetUrl(m->movieUrl);
  // Playback does not start here: the prepared event leads to PrepareCompleted, which calls Play.
  player->Prepare();
}

void CardInformation::PrepareCompleted(engine::VideoPlayer& player) {
  // StopMovie clears the flag, so a preparation that finishes after a failure or teardown does not
  // start the movie.
  if (movieWaiting_) player.Play();
}

// Ends the waiting stage: the indicator goes, the popup's voice and the music stop so they do not
// sound over the movie, and the time count for Update starts from zero.
void CardInformation::PlayStart(engine::VideoPlayer&) {
  movieWaiting_ = false;
  moviePlaying_ = true;
  moviePlayed_ = 0;
  Indicator::Hide();
  if (AudioManager* audio = AudioManager::Instance()) {
    if (clip) audio->StopVoice(clip);
    audio->StopBGM();
  }
  SetActive(dark, true);
}

// Reached from the player's ended event and from Update at the time limit.
void CardInformation::PlayEnd(engine::VideoPlayer&) {
  SetActive(dark, false);
  PlayMenuBgm();
  StopMovie();
}

void CardInformation::ErrorReceived(engine::VideoPlayer&, const std::string& message) {
  Debug::LogWarning("CardInformation: the movie could not be played: ", message);
  MovieFailed();
}

// Shared by a refused address and a player error. It may run before any playback began, so it
// restores the cover, the music and the flags whatever stage was reached.
void CardInformation::MovieFailed() {
  Indicator::Hide();
  SetActive(dark, false);
  PlayMenuBgm();
  StopMovie();
  MenuPopup::ShowDialogOK("", ConstDefine::TXT_NetworkError, nullptr, false);
}

void CardInformation::StopMovie() {
  movieWaiting_ = false;
  moviePlaying_ = false;
  if (engine::VideoPlayer* p = videoPlayer.get()) {
    // Stopping keeps the prepared source, so the same address plays again
    // without preparing.
    if (p->isPlaying()) p->Stop();
    p->SetEnabled(false);
  }
}

void CardInformation::PlayMenuBgm() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayBGM("BGM_01", GameData::Instance().enableBgmIntro);
}

void CardInformation::Update() {
  if (!moviePlaying_) return;
  // Unscaled time, so slowing or pausing the game's clock does not stretch the limit. At 60 frames
  // a second the 600 s are reached after about 36000 frames; PlayEnd then clears moviePlaying_, so
  // this runs once per movie.
  moviePlayed_ += engine::Time::unscaledDeltaTime();
  if (moviePlayed_ < kMovieCap) return;
  Debug::LogWarning("CardInformation: the movie played ", kMovieCap, " s: stopped");
  if (engine::VideoPlayer* p = videoPlayer.get()) PlayEnd(*p);
}

void CardInformation::OnDestroy() {
  onFinish = nullptr;
  if (moviePlaying_ || movieWaiting_) {
    // Closed (or the scene left) mid-movie: the music and the screen come back.
    Indicator::Hide();
    SetActive(dark, false);
    StopMovie();
    PlayMenuBgm();
  }
  // The player lets go of the channel before the mixer destroys it; in the other order it would
  // hold a pointer to a destroyed channel.
  if (engine::VideoPlayer* p = videoPlayer.get()) p->SetAudioOutput(nullptr);
  if (audioSource) {
    if (engine::AudioMixer* mixer = engine::AudioMixer::Current())
      mixer->DestroyChannel(*audioSource);
    audioSource = nullptr;
  }
  // Covers the ways out that skip OnClose, such as the OK after setting or removing a card.
  if (!assetBundleName.empty()) {
    if (AudioManager* audio = AudioManager::Instance()) {
      if (clip) audio->StopVoice(clip);
      audio->UnloadMemberVoiceOnce(assetBundleName);
    }
    assetBundleName.clear();
  }
}
