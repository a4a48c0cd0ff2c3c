/*
 * Builds and fills the two lottery popups, which share a frame, a ticket row and the count text.
 * The ticket popup writes the period and the unmarked numbers. The result popup works out whether
 * a held ticket won, then either speaks at once or starts the effect, whose clip event speaks
 * later. GameData's enableLotteryEffect outlives the popup: ShowResult reads it and OnClose may
 * switch it off. The templates wire the nodes and buttons, so a popup must come from one before
 * its show method has anything to fill.
 */
#include "home/lottery/Lottery.h"

#include <string>
#include <utility>

#include "data/GameData.h"
#include "data/model/EventRecords.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "home/lottery/LotteryLayout.h"
#include "home/notice/EventNoticeInfo.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"

namespace {

constexpr int kVoiceLottery = 74;

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

void MemberVoice(int id) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMemberVoice(id);
}

// Appends one row per ticket and clears nothing first. A null ticket is skipped without using up
// an index, so {A, null, B} gives two rows numbered 0 and 1. With `marked` false a winning ticket
// looks like the others, which keeps the ticket popup from giving the result away.
void AddTickets(engine::Node* parent, const engine::Template<LotteryItem>& prefab,
                const lotteryInfo& info, bool marked) {
  if (!parent || !info.lotteryList) return;
  int i = 0;
  for (const auto& ticket : *info.lotteryList) {
    if (!ticket) continue;
    LotteryItem& item = engine::Instantiate(prefab, *parent);
    item.node().SetName(ui::ItemName(i++));
    item.SetData(ticket->lotteryId, marked && ticket->isWin);
  }
}

std::string Period(const lotteryInfo& info) {
  return "イベント期間：<color=#FBFF8E>" + info.openDt + "</color>";
}

}  // namespace

std::string LotteryCountText(const lotteryInfo& info) {
  return mallowfen::Format("あなたの持っている番号　{0}/{1}", info.holdLotteryCnt,
                           info.maxLotteryCnt);
}

// The voice plays even when there is no info; the texts and rows then stay as the template made
// them. The leading :: is needed because the member lotteryInfo hides the class of that name.
void Lottery::ShowLottery(std::shared_ptr<::lotteryInfo> info) {
  if (playVoice) playVoice(kVoiceLottery);
  if (!info) return;
  lotteryInfo = std::move(info);
  const ::lotteryInfo& i = *lotteryInfo;
  // With 3 days left a second line announces 3日; at 0 or below only the period is shown.
  if (txtDetails)
    txtDetails->text = i.remainDayCnt <= 0
                           ? Period(i)
                           : mallowfen::Format(
                                 "イベント期間：<color=#FBFF8E>{0}</color>\n当選発表まで "
                                 "<color=#FBFF8E>{1}日</color>",
                                 i.openDt, i.remainDayCnt);
  if (txtLotteryCount) txtLotteryCount->text = LotteryCountText(i);
  AddTickets(goParent.get(), prefabLotteryItem, i, false);
}

void Lottery::OnLotteryInfo() {
  ButtonSound();
  if (lotteryInfo) EventNoticeInfo::Open(lotteryInfo->noticeId, true);
}

void Lottery::OnClose() {
  ButtonSound();
  Close();
}

// The effect is hidden before anything can return early, since its button spans the screen and
// would cover the info and close buttons.
void LotteryResult::ShowResult(std::shared_ptr<::lotteryInfo> info) {
  if (goFx) goFx->SetActive(false);
  if (!info) return;
  lotteryInfo = std::move(info);
  const ::lotteryInfo& i = *lotteryInfo;
  if (txtDetails) txtDetails->text = Period(i);
  if (txtLotteryCount) txtLotteryCount->text = LotteryCountText(i);
  // Without tickets there is no draw to show: one voice, no effect and no rows.
  if (i.holdLotteryCnt <= 0) {
    if (playVoice) playVoice(kVoiceNoTicket);
    return;
  }
  // One winning ticket is enough: misses around it do not change the voice or the plate.
  bool won = false;
  if (i.lotteryList)
    for (const auto& ticket : *i.lotteryList)
      won = won || (ticket && ticket->isWin);
  const int voice = won ? voiceIds[0] : voiceIds[1];
  // The effect needs the record's flag, the run's switch and the animation; if one is missing the
  // voice plays at once. Otherwise the voice waits for the clip event, about 1.2 s in: 0.8 s of
  // draw and 0.4 s of the result clip. The Ref covers a popup closed before then.
  if (i.isWinEffect && GameData::Instance().enableLotteryEffect && lotteryAnimation)
    lotteryAnimation->PlayAnimator(won, [self = engine::Ref<LotteryResult>(this), voice] {
      if (self && self->playVoice) self->playVoice(voice);
    });
  else if (playVoice)
    playVoice(voice);
  // The rows are made while the effect is still running, so they are already in place when it is
  // dismissed.
  AddTickets(goParent.get(), prefabLotteryItem, i, true);
}

void LotteryResult::OnLotteryInfo() {
  ButtonSound();
  if (lotteryInfo) EventNoticeInfo::Open(lotteryInfo->noticeId, true);
}

void LotteryResult::OnClose() {
  ButtonSound();
  // The effect stays on for the run only while it was left undismissed.
  GameData& game = GameData::Instance();
  // The guard makes this one-way: once the switch is off, closing a later popup cannot turn it on
  // again.
  if (game.enableLotteryEffect) game.enableLotteryEffect = goFx && goFx->activeSelf();
  Close();
}

engine::Template<Lottery> LotteryTemplate() {
  return {"Lottery", [](engine::Node& root) -> Lottery& {
            auto& self = root.AddComponent<Lottery>();
            self.playVoice = MemberVoice;
            lotteryui::Frame f = lotteryui::BuildFrame(
                root, "くじ引き", [&self] { self.OnLotteryInfo(); }, [&self] { self.OnClose(); });
            self.txtDetails = f.txtDetails;
            self.txtLotteryCount = f.txtLotteryCount;
            self.goParent = f.goParent;
            self.prefabLotteryItem = LotteryItemTemplate();
            return self;
          }};
}

namespace {

// The effect: a draw (0.8 s), then the win or miss plate by "atari", its
// voice at 0.4 s and the dismissal allowed at 1.0 s.
void BuildEffect(engine::Node& fx, LotteryAnimation& animation) {
  ui::Image(fx, "dark", ui::Fill(), nullptr, engine::Color{0, 0, 0, 0.6f});
  ui::Label(fx, "draw", {.pos = {0, 0}, .size = {560, 120}}, 56, "抽選中…");
  auto& win = ui::Label(fx, "win", {.pos = {0, 60}, .size = {560, 140}}, 72,
                        "<color=#FFD840>当選！</color>");
  auto& lose = ui::Label(fx, "lose", {.pos = {0, 60}, .size = {560, 140}}, 64, "はずれ…");
  ui::Label(fx, "hint", {.pos = {0, -200}, .size = {560, 60}}, 26, "タップで閉じる");
  win.node().SetActive(false);
  lose.node().SetActive(false);
  auto& animator = fx.AddComponent<engine::Animator>();
  animator.AddBool(LotteryAnimation::kAtari);
  // The draw clip also switches the plates and the hint off at time 0, so a replay does not start
  // with the last result on show.
  auto drawing = std::make_shared<engine::AnimationClip>(LotteryAnimation::kState, 0.8f);
  drawing->Active("draw", {{0, true}})
      .Active("win", {{0, false}})
      .Active("lose", {{0, false}})
      .Active("hint", {{0, false}})
      .Scale("draw", {{0, {0.6f, 0.6f, 1}}, {0.8f, {1, 1, 1}}});
  // Both outcomes share this clip and differ only in its name and the plate shown. The plate grows
  // from 0.4 to full size in 0.4 s, just as the voice event fires. The hint appears at 1.0 s
  // together with the event that permits the tap, so it never invites a tap that would be ignored.
  auto result = [](const char* name, const char* shown) {
    auto clip = std::make_shared<engine::AnimationClip>(name, 1.0f);
    clip->Active("draw", {{0, false}})
        .Active(shown, {{0, true}})
        .Active("hint", {{0, false}, {1.0f, true}})
        .Scale(shown, {{0, {0.4f, 0.4f, 1}}, {0.4f, {1, 1, 1}}});
    clip->Event(0.4f, "OnPlayVoice");
    clip->Event(1.0f, "OnEnableTapEffect");
    return clip;
  };
  animator.AddState(LotteryAnimation::kState, drawing);
  animator.AddState("fx_lottery_atari", result("fx_lottery_atari", "win"));
  animator.AddState("fx_lottery_hazure", result("fx_lottery_hazure", "lose"));
  // The two transitions test the same bool in opposite senses, so exactly one applies. exitTime 1
  // holds both back until the draw clip has run through.
  animator.AddTransition({.from = LotteryAnimation::kState,
                          .to = "fx_lottery_atari",
                          .conditions = {{LotteryAnimation::kAtari}},
                          .exitTime = 1});
  animator.AddTransition(
      {.from = LotteryAnimation::kState,
       .to = "fx_lottery_hazure",
       .conditions = {{LotteryAnimation::kAtari, engine::Animator::ConditionMode::IfNot}},
       .exitTime = 1});
  animator.SetKeepStateOnDisable(true);
  // Capturing by reference works because the animator and the animation are components of the same
  // node.
  animator.OnEvent("OnPlayVoice", [&animation] { animation.OnPlayVoice(); });
  animator.OnEvent("OnEnableTapEffect", [&animation] { animation.OnEnableTapEffect(); });
  animation.animator = animator;
}

}  // namespace

engine::Template<LotteryResult> LotteryResultTemplate() {
  return {"LotteryResult", [](engine::Node& root) -> LotteryResult& {
            auto& self = root.AddComponent<LotteryResult>();
            self.playVoice = MemberVoice;
            lotteryui::Frame f = lotteryui::BuildFrame(
                root, "くじ引き 当選発表", [&self] { self.OnLotteryInfo(); },
                [&self] { self.OnClose(); });
            self.txtDetails = f.txtDetails;
            self.txtLotteryCount = f.txtLotteryCount;
            self.goParent = f.goParent;
            self.prefabLotteryItem = LotteryItemTemplate();
            // The effect over the whole screen, tapped to dismiss it.
            engine::Button& fx = ui::Button(root, "goFx", {.size = {640, 1136}}, nullptr);
            // The button's own image is almost clear; the visible dimming comes from the "dark"
            // child added by BuildEffect.
            if (auto* image = fx.node().GetComponent<engine::Image>())
              image->SetColor(engine::Color{0, 0, 0, 0.01f});
            auto& animation = fx.node().AddComponent<LotteryAnimation>();
            // The same node as goFx below: a dismissing tap hides it through the animation, and
            // LotteryResult::OnClose reads that state to tell whether the effect was dismissed.
            animation.goParent = fx.node();
            BuildEffect(fx.node(), animation);
            fx.onClick.AddListener([&animation] { animation.OnDisableEffect(); });
            self.goFx = fx.node();
            self.lotteryAnimation = animation;
            fx.node().SetActive(false);
            return self;
          }};
}
