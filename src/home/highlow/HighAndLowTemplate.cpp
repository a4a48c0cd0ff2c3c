/*
 * Builds the popup's node tree in code and connects it to HighAndLow. The component comes first,
 * then each group of nodes is made, its references are stored in the component's fields and its
 * buttons forward clicks to the On... methods. Animation ends travel from the clip's event through
 * the animator's listener to the animation component, which runs its pending callback. The groups
 * that depend on the stage of play and the win effect are switched off at the end, which leaves
 * the title, dealer, table and card showing.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "foundation/TextFormat.h"
#include "home/highlow/HighAndLow.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

namespace {

const engine::Color kTable = engine::Color::FromRGBA8(0x1E, 0x5A, 0x3C);
const engine::Color kHigh = engine::Color::FromRGBA8(0xE0, 0x50, 0x40);
const engine::Color kLow = engine::Color::FromRGBA8(0x40, 0x80, 0xE0);
const engine::Color kChip = engine::Color::FromRGBA8(0xF0, 0xC0, 0x40);
const engine::Color kBubble = engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF);
const engine::Color kShadow = engine::Color::FromRGBA8(0x30, 0x20, 0x00);

// The card's clips: the back turns away (open) or comes back (in); each
// ends in its event.
void CardClips(engine::Animator& animator) {
  // A state without a clip, for resting; the two clip states must keep the names that
  // HighAndLowCardOpenAnimation plays.
  animator.AddState("hl_card_stay", nullptr);
  auto open = std::make_shared<engine::AnimationClip>("hl_card_open", 0.4f);
  // The width shrinks to 0 at 0.2 s and grows back by 0.4 s, which reads as a turn about the
  // upright axis.
  open->Scale("", {{0, {1, 1, 1}}, {0.2f, {0, 1, 1}}, {0.4f, {1, 1, 1}}});
  // Switched exactly when the card has no width, so the change from back to face is not seen as a
  // jump.
  open->Active("back", {{0, true}, {0.2f, false}});
  // Placed at the clip's full length, so the callback waits until the card is wide again; the name
  // must equal the one given to OnEvent.
  open->Event(0.4f, "OpenedCard");
  animator.AddState("hl_card_open", open);
  auto in = std::make_shared<engine::AnimationClip>("hl_card_in", 0.4f);
  in->Scale("", {{0, {1, 1, 1}}, {0.2f, {0, 1, 1}}, {0.4f, {1, 1, 1}}});
  // The same turn in reverse: the back returns at the midpoint and hides the face again.
  in->Active("back", {{0, false}, {0.2f, true}});
  in->Event(0.4f, "ClosedCard");
  animator.AddState("hl_card_in", in);
}

void WinClip(engine::Animator& animator) {
  animator.AddState("hl_win_stay", nullptr);
  auto win = std::make_shared<engine::AnimationClip>("hl_win", 1.0f);
  // Grows from 0.3 to 1.15 of its size within 0.3 s, then settles to 1 over the remaining 0.7 s.
  win->Scale(
      "",
      {{0, {0.3f, 0.3f, 1}}, {0.3f, {1.15f, 1.15f, 1}, engine::Ease::OutBack}, {1.0f, {1, 1, 1}}});
  win->Event(1.0f, "EndWinAnim");
  animator.AddState("hl_win", win);
}

}  // namespace

engine::Template<HighAndLow> HighAndLowTemplate() {
  return {
      "HighAndLow", [](engine::Node& root) -> HighAndLow& {
        // Added before the children because the listeners below capture `self` by reference.
        auto& self = root.AddComponent<HighAndLow>();
        popupui::Panel(root, {600, 980});
        popupui::Text(root, "txtTitle", {.pos = {0, 445}, .size = {300, 50}}, 32, "HIGH＆LOW");
        self.txtDetails =
            popupui::Text(root, "txtDetails", {.pos = {0, 400}, .size = {540, 36}}, 22);

        // The dealer: face and line.
        engine::Node& serifNode = ui::Box(root, "serif", {.pos = {0, 290}, .size = {560, 170}});
        auto& serif = serifNode.AddComponent<HighAndLowSerif>();
        // Starts without a sprite; HighAndLowSerif::Serif puts the face in once pictures are
        // loaded.
        serif.imgMember = ui::Image(serifNode, "imgMember", {.pos = {-195, 0}, .size = {160, 160}},
                                    nullptr, engine::Color::white());
        ui::Image(serifNode, "bubble", {.pos = {85, 0}, .size = {380, 120}}, nullptr, kBubble);
        serif.txtSerif =
            popupui::Text(serifNode, "txtSerif", {.pos = {85, 0}, .size = {360, 110}}, 26);
        self.highAndLowSerif = serif;

        // The table with the card.
        ui::Image(root, "table", {.pos = {0, 20}, .size = {560, 340}}, nullptr, kTable);
        engine::Node& cardNode = ui::Box(root, "card", {.pos = {0, 40}, .size = {165, 255}});
        self.card.imgCard =
            ui::Image(cardNode, "imgCard", ui::Fill(), nullptr, engine::Color::white());
        // Made after imgCard so that it covers the face until the open clip switches it off.
        self.card.back = ui::Image(cardNode, "back", ui::Fill(),
                                   headerart::Load("highlow/card_back"), engine::Color::white())
                             .node();
        // The animator sits on the card node itself, so the turn scales face and back together.
        auto& cardAnimator = cardNode.AddComponent<engine::Animator>();
        CardClips(cardAnimator);
        auto& cardAnim = cardNode.AddComponent<HighAndLowCardOpenAnimation>();
        cardAnim.animator = cardAnimator;
        // These listeners are the link from clip to component: without them the clips would play,
        // but the stored callback would not be run at their end.
        cardAnimator.OnEvent("OpenedCard", [&cardAnim] { cardAnim.OpenedCard(); });
        cardAnimator.OnEvent("ClosedCard", [&cardAnim] { cardAnim.ClosedCard(); });
        self.highAndLowCardOpenAnimation = cardAnim;

        // The chips held before a stake.
        engine::Node& readyNode = ui::Box(root, "ready", {.pos = {0, -185}, .size = {540, 50}});
        popupui::Text(readyNode, "caption", {.pos = {-120, 0}, .size = {240, 44}}, 24,
                      "所持チップ");
        self.ready.totalChip =
            popupui::Text(readyNode, "totalChip", {.pos = {120, 0}, .size = {240, 44}}, 30);
        self.ready.parent = readyNode;

        // The stakes: button i stakes 10^i.
        engine::Node& betNode = ui::Box(root, "bet", {.pos = {0, -270}, .size = {560, 90}});
        int stake = 1;
        // `stake` is multiplied after each turn, giving 1, 10, 100 and 1000; the listener copies
        // the value, as the local is gone by the time of a click.
        for (int i = 0; i < HighAndLow::kBetButtons; ++i, stake *= 10) {
          // The centres fall at -204, -68, 68 and 204, symmetric about the middle; with a width of
          // 124 the gap between neighbours is 12.
          auto& b =
              ui::CaptionButton(betNode, mallowfen::Format("btnBet{0}", i),
                                {.pos = {-204.0f + 136.0f * i, 0}, .size = {124, 80}},
                                mallowfen::Format("{0}\nBET", stake), kChip, {.fontSize = 22});
          b.onClick.AddListener([&self, stake] { self.OnBet(stake); });
          self.bet.btnBet.emplace_back(b);
        }
        self.bet.parent = betNode;

        // The streak: chips, winnings at stake, wins, pay back.
        engine::Node& playNode = ui::Box(root, "playing", {.pos = {0, -195}, .size = {560, 120}});
        // Made first so that the captions and numbers lie over it; the colour tags turn the
        // captions white against this dark ground.
        self.playing.playingBG =
            ui::Image(playNode, "playingBG", ui::Fill(), nullptr, kShadow).node();
        popupui::Text(playNode, "captionTotal", {.pos = {-190, 30}, .size = {160, 36}}, 20,
                      "<color=#FFFFFF>所持チップ</color>");
        self.playing.totalChip =
            ui::Label(playNode, "totalChip", {.pos = {-190, -12}, .size = {160, 44}}, 28);
        popupui::Text(playNode, "captionGet", {.pos = {0, 30}, .size = {180, 36}}, 20,
                      "<color=#FFFFFF>獲得チップ</color>");
        self.playing.getChip =
            ui::Label(playNode, "getChip", {.pos = {0, -12}, .size = {180, 44}}, 28);
        engine::Node& winNode =
            ui::Box(playNode, "parentWin", {.pos = {190, 0}, .size = {160, 100}});
        auto digits = headerart::Digits();
        // Lies 2 to the right of and 2 below winCount and is made before it, so the dark copy
        // shows from behind. Both counters must be given the same number.
        auto& shadow = ui::Box(winNode, "winCountShadow", {.pos = {-12, 3}, .size = {70, 50}})
                           .AddComponent<ImageNumber>();
        shadow.spr_numbers = digits;
        shadow.SetColor(kShadow);
        auto& wins = ui::Box(winNode, "winCount", {.pos = {-14, 5}, .size = {70, 50}})
                         .AddComponent<ImageNumber>();
        wins.spr_numbers = digits;
        ui::Label(winNode, "unit", {.pos = {50, 0}, .size = {70, 40}}, 24, "連勝");
        self.playing.winCountShadow = shadow;
        self.playing.winCount = wins;
        self.playing.parentWin = winNode;
        self.playing.parent = playNode;
        // A child of the playing group, so it appears and vanishes with it. Its y of -220 counts
        // from the group's -195, which puts it at -415, below the guess buttons.
        auto& payOut = popupui::CaptionButton(playNode, "btnPayOut",
                                              {.pos = {0, -220}, .size = {300, 70}}, "払い戻し");
        payOut.onClick.AddListener([&self] { self.OnPayout(); });
        self.playing.btnPayOut = payOut;

        // The guess.
        engine::Node& halNode = ui::Box(root, "hal", {.pos = {0, -320}, .size = {560, 100}});
        auto& high = ui::CaptionButton(
            halNode, "btnHigh", {.pos = {-140, 0}, .size = {240, 90}}, "HIGH", kHigh,
            {.fontSize = 34, .sprite = headerart::Load("highlow/btn_high")});
        high.onClick.AddListener([&self] { self.OnHighAndLow(true); });
        auto& low =
            ui::CaptionButton(halNode, "btnLow", {.pos = {140, 0}, .size = {240, 90}}, "LOW", kLow,
                              {.fontSize = 34, .sprite = headerart::Load("highlow/btn_low")});
        low.onClick.AddListener([&self] { self.OnHighAndLow(false); });
        // Index 0 is high and index 1 is low.
        self.hal.btnHaL = {high.node(), low.node()};
        self.hal.parent = halNode;

        // Covers y from -340 to -260 and so overlaps the bet row, the guess row and btnAgain;
        // showing two of these together would stack buttons on each other.
        auto& play = popupui::CaptionButton(
            root, "btnGamePlay", {.pos = {0, -300}, .size = {320, 80}}, "対戦してチップを集める");
        play.onClick.AddListener([&self] { self.OnGamePlay(); });
        self.btnGamePlay = play.node();
        auto& again = popupui::CaptionButton(root, "btnAgain",
                                             {.pos = {0, -320}, .size = {300, 80}}, "もう一度");
        again.onClick.AddListener([&self] { self.OnAgain(); });
        self.btnAgain = again.node();

        auto& info =
            popupui::CaptionButton(root, "btnInfo", {.pos = {-220, 445}, .size = {120, 56}}, "詳細",
                                   popupui::kButtonQuiet);
        info.onClick.AddListener([&self] { self.OnHighAndLowInfo(); });
        auto& close =
            popupui::CaptionButton(root, "btnClose", {.pos = {220, 445}, .size = {120, 56}},
                                   "閉じる", popupui::kButtonQuiet);
        close.onClick.AddListener([&self] { self.OnClose(); });

        // The win effect, over everything.
        engine::Node& winFx = ui::Image(root, "win", {.pos = {0, 40}, .size = {420, 200}},
                                        headerart::Load("highlow/win"), kChip)
                                  .node();
        auto& winAnimator = winFx.AddComponent<engine::Animator>();
        WinClip(winAnimator);
        // Placed on the root and not on the effect's node, because that node is inactive whenever
        // no win is being shown.
        auto& winAnim = root.AddComponent<HighAndLowWinAnimation>();
        winAnim.goWin = winFx;
        winAnim.animator = winAnimator;
        winAnimator.OnEvent("EndWinAnim", [&winAnim] { winAnim.EndWinAnim(); });
        self.highAndLowWinAnimation = winAnim;

        // Hidden here, and again by EndWinAnim after each run; ShowWinAnimation is what switches
        // it on.
        winFx.SetActive(false);
        self.btnGamePlay->SetActive(false);
        self.btnAgain->SetActive(false);
        halNode.SetActive(false);
        betNode.SetActive(false);
        playNode.SetActive(false);
        readyNode.SetActive(false);
        return self;
      }};
}
