/*
 * Runs a card game of guessing high or low, with the server deciding each result. ShowReady offers
 * the stakes, OnBet leads to ShowPlaying, and a guess goes through OnSelect, SetCard and
 * OpenedCard, then back to one of the two screens. highLowInfo holds the server's latest state,
 * while chipCnt and consecutiveWinCnt are local counts that OpenedCard compares with it to see
 * whether a streak was ended. Dialog and animation callbacks hold a Ref and do nothing once the
 * popup is gone.
 */
#include "home/highlow/HighAndLow.h"

#include <random>
#include <utility>

#include "api/Client.h"
#include "api/protocol/payBackHighLow.h"
#include "api/protocol/selectHighLow.h"
#include "app/MenuPanels.h"
#include "app/TitleScene.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/model/EventRecords.h"
#include "data/model/userData.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "home/notice/EventNoticeInfo.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"
#include "ui/number/ImageNumber.h"

namespace {

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

void Sound(const char* name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(name, 0);
}

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
  if (node) node->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

constexpr const char* kSuits[4] = {"スペード", "ハート", "クラブ", "ダイヤ"};

}  // namespace

// --- HighAndLow

int HighAndLow::FaceOf(int resultCardId) {
  // The id is suit * 100 + number, and each suit's 13 pictures start with number 12, then 13, then
  // 1 to 11. So 112 gives 13 + 0 - 13 = 0, 101 gives 2 and 411 gives 51. Anything outside suits 1
  // to 4 or numbers 1 to 13 gives -1.
  int suit = resultCardId / 100;
  int number = resultCardId % 100;
  if (resultCardId < 0 || suit < 1 || suit > 4 || number < 1 || number > 13) return -1;
  return suit * 13 + ((number + 1) % 13) - 13;
}

void HighAndLow::Awake() {
  if (TitleScene* scene = TitleScene::Instance()) home = scene->home;
  cards.clear();
  for (int n = 0; n < 52; ++n)
    cards.push_back(
        BuiltinResources::LoadSprite(mallowfen::Format("Trump/trump_face_01_sprite_{0}", n)));
  // A source set beforehand is kept. The generator sits behind a shared pointer, so copies of the
  // function draw from one sequence.
  if (!random) {
    random = [rng = std::make_shared<std::mt19937>(std::random_device{}())] {
      return std::uniform_int_distribution<int>(0, 99)(*rng);
    };
  }
  // Hidden until the member's pictures are in.
  node().SetActive(false);
}

int HighAndLow::Draw() {
  return random ? random() : 0;
}

void HighAndLow::Say(int id) {
  if (highAndLowSerif) highAndLowSerif->Serif(id);
}

void HighAndLow::ShowHighAndLow(std::shared_ptr<::highLowInfo> info) {
  SetText(ready.totalChip, "");
  SetActive(ready.parent, false);
  SetText(playing.totalChip, "");
  SetText(playing.getChip, "");
  SetActive(playing.parentWin, false);
  SetActive(playing.playingBG, false);
  SetActive(playing.parent, false);
  // An empty record replaces a null one, since the lines below read it unchecked.
  highLowInfo = info ? std::move(info) : std::make_shared<::highLowInfo>();
  engine::Ref<HighAndLow> self(this);
  auto shown = [self] {
    HighAndLow* me = self.get();
    if (!me) return;
    me->node().SetActive(true);
    me->ShowReady();
  };
  SetText(txtDetails, "イベント期間：<color=#FBFF8E>" + highLowInfo->openDt + "</color>");
  SetPlayData();
  if (highAndLowSerif)
    highAndLowSerif->SetSerif(shown);
  else
    shown();
}

void HighAndLow::SetPlayData() {
  if (!highLowInfo) return;
  SetText(playing.totalChip, mallowfen::Format("{0}", highLowInfo->chipCnt));
  SetText(playing.getChip, mallowfen::Format("{0}", highLowInfo->payBackCnt));
  // Shows the playing part only during a streak; ShowPlaying shows it also for a first guess, when
  // the count is 0.
  int streak = highLowInfo->consecutiveWinCnt;
  if (playing.winCount) playing.winCount->SetValue(streak);
  if (playing.winCountShadow) playing.winCountShadow->SetValue(streak);
  SetActive(playing.parentWin, streak > 0);
  SetActive(playing.playingBG, streak > 0);
  SetActive(playing.parent, streak > 0);
}

void HighAndLow::ShowReady() {
  if (!highLowInfo) return;
  chipCnt = highLowInfo->chipCnt;
  consecutiveWinCnt = highLowInfo->consecutiveWinCnt;
  // Winnings not yet paid out mean an unfinished streak, so play resumes without a new stake.
  if (highLowInfo->payBackCnt > 0) {
    SetActive(btnGamePlay, false);
    betCnt = 0;
    ShowPlaying();
    return;
  }
  int line = 1;
  if (chipCnt <= 0) {
    SetActive(btnGamePlay, true);
    SetActive(bet.parent, false);
  } else {
    SetActive(btnGamePlay, false);
    SetActive(bet.parent, true);
    // Button i stakes 10^i chips, offered while the chips cover it.
    std::int64_t stake = 1;
    // With 250 chips the buttons for 1, 10 and 100 can be pressed, and one for 1000 could not.
    for (const auto& button : bet.btnBet) {
      if (button) button->SetInteractable(stake <= chipCnt);
      stake *= 10;
    }
    line = Draw() % 2 + 2;
  }
  SetText(ready.totalChip, mallowfen::Format("{0}", chipCnt));
  SetActive(ready.parent, true);
  Say(line);
}

void HighAndLow::ShowPlaying() {
  SetActive(ready.parent, false);
  Say(Draw() % 3 + 4);
  int streak = highLowInfo ? highLowInfo->consecutiveWinCnt : 0;
  if (playing.winCount) playing.winCount->SetValue(streak);
  if (playing.winCountShadow) playing.winCountShadow->SetValue(streak);
  SetActive(playing.parentWin, streak > 0);
  SetActive(playing.parent, true);
  SetActive(playing.playingBG, true);
  SetActive(bet.parent, false);
  SetActive(hal.parent, true);
  // Opens the next guess; OnHighAndLow locks it again at the first tap.
  isClickHL = false;
}

void HighAndLow::OnBet(int stake) {
  ButtonSound();
  engine::Ref<HighAndLow> self(this);
  MenuPopup::ShowDialogOKCancel(
      "", mallowfen::Format(ConstLanguage::betConf, stake),
      [self, stake](bool yes) {
        HighAndLow* me = self.get();
        if (!me || !yes) return;
        // Only noted here; the chips are taken off in OnSelect once the server has accepted the
        // guess.
        me->betCnt = stake;
        me->ShowPlaying();
      },
      false);
}

void HighAndLow::OnHighAndLow(bool high) {
  if (isClickHL) return;
  isClickHL = true;
  if (playing.btnPayOut) playing.btnPayOut->SetInteractable(false);
  ButtonSound();
  // A stake is sent only with the first guess of a streak; later guesses send 0. The same value
  // travels with the reply, so OnSelect takes off exactly what was sent.
  int stake = highLowInfo && highLowInfo->consecutiveWinCnt <= 0 ? betCnt : 0;
  Client* client = Client::Instance();
  if (client && client->SelectHighLow(stake, high ? 1 : 2,
                                      IndicatorReply(this, &HighAndLow::OnSelect, stake)))
    Indicator::Show(1.0f);
}

void HighAndLow::OnSelect(ClientBase::RESULTTYPE result,
                          std::shared_ptr<mallowfen::protocol::selectHighLow> message, int stake) {
  // A failed guess stays locked: the popup is reopened from the server's state.
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  if (message->highLowInfo) highLowInfo = message->highLowInfo;
  // Kept apart from the new record's chipCnt, because OpenedCard needs the count from before any
  // winnings: 500 chips less a stake of 100 leave 400, and a record of 3600 then means 3200 won.
  chipCnt -= stake;
  SetCard(message->resultCardId, message->isSuccess);
}

void HighAndLow::SetCard(int resultCardId, bool isSuccess) {
  int n = FaceOf(resultCardId);
  int suit = resultCardId / 100;
  // The number logged is the picture's place in its suit plus 1, so card 101 is logged as 3, not
  // 1.
  Debug::Log(mallowfen::Format("[resultCardId:{0}] [カード:{1} {2}] [fileNo : {3}]", resultCardId,
                               suit >= 1 && suit <= 4 ? kSuits[suit - 1] : "?",
                               n >= 0 ? n % 13 + 1 : 0, n));
  if (n >= 0 && card.imgCard) {
    const std::string name = mallowfen::Format("trump_face_01_sprite_{0}", n);
    // Sprite names may come with or without the folder. A card with no match keeps the old
    // picture, and the result is played all the same.
    for (const auto& sprite : cards) {
      if (sprite && (sprite->name == name || sprite->name == "Trump/" + name)) {
        card.imgCard->SetSprite(sprite);
        break;
      }
    }
  }
  engine::Ref<HighAndLow> self(this);
  auto opened = [self, isSuccess] {
    if (HighAndLow* me = self.get()) me->OpenedCard(isSuccess);
  };
  if (highAndLowCardOpenAnimation)
    highAndLowCardOpenAnimation->OpenCardAnimation(opened);
  else
    opened();
}

void HighAndLow::OpenedCard(bool isSuccess) {
  SetActive(hal.parent, false);
  if (!highLowInfo) return;
  if (!isSuccess) {
    SetText(ready.totalChip, mallowfen::Format("{0}", highLowInfo->chipCnt));
    SetActive(ready.parent, true);
    SetText(playing.totalChip, mallowfen::Format("{0}", highLowInfo->chipCnt));
    SetText(playing.getChip, mallowfen::Format("{0}", highLowInfo->payBackCnt));
    if (playing.winCount) playing.winCount->SetValue(0);
    if (playing.winCountShadow) playing.winCountShadow->SetValue(0);
    SetActive(playing.parent, false);
    Sound("mf_lose");
    Say(Draw() % 2 + 9);
    SetActive(btnAgain, true);
    return;
  }
  int w = ++consecutiveWinCnt;
  int line = highLowInfo->consecutiveWinCnt < w ? 12 : (w == 5 ? 11 : Draw() % 2 + 7);
  Say(line);
  engine::Ref<HighAndLow> self(this);
  auto afterWin = [self, w] {
    HighAndLow* me = self.get();
    if (!me || !me->highLowInfo) return;
    if (me->playing.btnPayOut) me->playing.btnPayOut->SetInteractable(true);
    if (me->playing.winCount) me->playing.winCount->SetValue(w);
    if (me->playing.winCountShadow) me->playing.winCountShadow->SetValue(w);
    // Closes the card, then moves on: true leads to ShowReady, false to the next guess.
    auto closeThen = [self](bool ready) {
      HighAndLow* m = self.get();
      if (!m) return;
      m->SetPlayData();
      auto next = [self, ready] {
        HighAndLow* x = self.get();
        if (!x) return;
        if (ready)
          x->ShowReady();
        else
          x->ShowPlaying();
      };
      if (m->highAndLowCardOpenAnimation)
        m->highAndLowCardOpenAnimation->CloseCardAnimation(next);
      else
        next();
    };
    if (me->highLowInfo->consecutiveWinCnt >= w) return closeThen(false);
    // The server ended the streak at its cap and credited the winnings.
    MenuPopup::ShowDialogOK(
        "",
        mallowfen::Format(ConstLanguage::hlFinishMsg, w, me->highLowInfo->chipCnt - me->chipCnt),
        [closeThen] { closeThen(true); }, false);
  };
  if (highAndLowWinAnimation)
    highAndLowWinAnimation->ShowWinAnimation(afterWin);
  else
    afterWin();
}

// ShowReady must follow a loss, as it copies the record's count into consecutiveWinCnt. With an
// old count of 3 left in place, the next win would make 4 against the server's 1 and pass for an
// ended streak.
void HighAndLow::OnAgain() {
  ButtonSound();
  SetPlayData();
  SetActive(btnAgain, false);
  engine::Ref<HighAndLow> self(this);
  auto next = [self] {
    if (HighAndLow* me = self.get()) me->ShowReady();
  };
  if (highAndLowCardOpenAnimation)
    highAndLowCardOpenAnimation->CloseCardAnimation(next);
  else
    next();
}

void HighAndLow::OnPayout() {
  PayBack();
}

void HighAndLow::PayBack() {
  if (isClickPayBack) return;
  ButtonSound();
  if (!highLowInfo || highLowInfo->payBackCnt <= 0) return;
  // Locked before the dialog opens, so a second tap cannot open another. A "no" or an unsent
  // request unlocks it in the callback, a sent one in OnPayBack.
  isClickPayBack = true;
  engine::Ref<HighAndLow> self(this);
  MenuPopup::ShowDialogOKCancel(
      "", ConstLanguage::payBackConf,
      [self](bool yes) {
        HighAndLow* me = self.get();
        if (!me) return;
        Client* client = Client::Instance();
        if (!yes || !client ||
            !client->PayBackHighLow(IndicatorReply(me, &HighAndLow::OnPayBack))) {
          me->isClickPayBack = false;
          return;
        }
        Indicator::Show(1.0f);
      },
      false);
}

void HighAndLow::OnPayBack(ClientBase::RESULTTYPE result,
                           std::shared_ptr<mallowfen::protocol::payBackHighLow> message) {
  isClickPayBack = false;
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  if (message->highLowInfo) highLowInfo = message->highLowInfo;
  chipCnt = highLowInfo->chipCnt;
  consecutiveWinCnt = highLowInfo->consecutiveWinCnt;
  // ShowReady leaves hal.parent as it is, so it is hidden here.
  SetActive(hal.parent, false);
  SetPlayData();
  ShowReady();
}

void HighAndLow::OnGamePlay() {
  // Copied first, since the popup may be gone after Close.
  HomePanel* target = home;
  Close();
  if (target) target->OnGameStart();
}

void HighAndLow::OnHighAndLowInfo() {
  ButtonSound();
  if (highLowInfo) EventNoticeInfo::Open(highLowInfo->noticeId, true);
}

void HighAndLow::OnClose() {
  ButtonSound();
  Close();
}
