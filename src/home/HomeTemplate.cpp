/*
 * Builds the Home panel's node tree and hands the parts that change later to the Home component on
 * its root. Buttons call Home's methods through listeners, while the references stored in Home let
 * it show, hide or animate the parts. Parts that depend on the player's state or on running events
 * start inactive. Where a button's picture does not load, a caption takes its place, so the panel
 * stays usable without its art. Nodes made later are added after their siblings, so the order of
 * the blocks matters wherever parts overlap.
 */
#include <string>

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "home/AdArea.h"
#include "home/Home.h"
#include "home/btn_adv.h"
#include "ui/DialogHeartNothing.h"
#include "ui/Layout.h"
#include "ui/card/Common_Card.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

namespace {

const engine::Color kPage = engine::Color::FromRGBA8(0xF6, 0xE7, 0xEE);
// HomeButton uses the button and event colours only for caption buttons; a button with its picture
// ignores them.
const engine::Color kButton = engine::Color::FromRGBA8(0xC8, 0x5A, 0x9A);
const engine::Color kEvent = engine::Color::FromRGBA8(0xE8, 0x90, 0x30);
const engine::Color kBadge = engine::Color::FromRGBA8(0xE0, 0x20, 0x30);

// A button with its picture from "ui/home/<art>", a caption where the
// picture is missing.
engine::Button& HomeButton(engine::Node& parent, const std::string& name, const ui::Rect& rect,
                           const std::string& art, const char* caption, engine::Color color) {
  // The art name is completed here: "btn_menu" asks for "home/btn_menu", and a null sprite selects
  // the caption button.
  engine::SpritePtr sprite = headerart::Load("home/" + art);
  if (sprite) return ui::Button(parent, name, rect, sprite);
  return ui::CaptionButton(parent, name, rect, caption, color, {.fontSize = 20, .textName = "txt"});
}

// The red "NEW" mark at a button's top-right corner, hidden at first.
engine::Node& Badge(engine::Node& button, const char* name) {
  // Anchor and pivot are both the top-right corner, so the offset of -4, -4 puts the mark 4 units
  // inside the button's right and top edges.
  engine::Node& badge =
      ui::Image(
          button, name,
          {.pos = {-4, -4}, .size = {44, 28}, .anchor = ui::kTopRight, .pivot = ui::kTopRight},
          headerart::Load("home/badge_new"), kBadge)
          .node();
  ui::Label(badge, "txt", ui::Fill(), 16, "NEW");
  badge.SetActive(false);
  return badge;
}

// An animator with the loop and stop states of an event button.
engine::Animator& EventAnimator(engine::Node& button, const char* loop, const char* stop) {
  // The state names come from the caller, which passes Home's own constants, so that the animator
  // and Home agree on them.
  auto& animator = button.AddComponent<engine::Animator>();
  animator.AddState(loop, nullptr);
  animator.AddState(stop, nullptr);
  return animator;
}

}  // namespace

engine::Template<Home> HomeTemplate() {
  return {
      "Home", [](engine::Node& root) -> Home& {
        // The listeners below capture this component by reference. That holds because their
        // buttons sit under the same root as the component.
        auto& self = root.AddComponent<Home>();
        // Only templates are stored here; none of these popups is built together with the panel.
        self.prefabModeSelect = ModeSelectTemplate();
        self.prefabUseHeartConfirm = UseHeartItemConfirmTemplate();
        self.prefabItemSelect = ItemSelectTemplate();
        self.prefabItemSelectGBT = ItemSelectGBTTemplate();
        self.prefabDialogHeartNothing = DialogHeartNothingTemplate();
        self.prefabTutorial = TutorialTemplate();
        ui::Image(root, "bg", ui::Fill(), headerart::Load("home/bg"), kPage);

        // The favourite member's card, tapped for a voice: between the side
        // buttons, under the banner and over the start button, so that
        // nothing lies on its plate or its name.
        engine::Node& holder = ui::Box(root, "CardHolder", {.pos = {0, 60}, .size = {0, 0}});
        // The card is built at 400 by 560 and scaled by 0.95 below, so it covers 380 by 532. It
        // reaches 190 units to each side of the centre, while the side buttons at x 260 with width
        // 100 begin at 210.
        auto& card = engine::Instantiate(
            Common_CardTemplate(Common_Card_Base::card_large, {.size = {400, 560}}), holder);
        card.node().SetName("Card");
        card.node().transform().localPosition = {0, -40, 0};
        card.node().transform().localScale = {0.95f, 0.95f, 1};
        self.common_card = card;
        engine::Button& member = ui::Button(card.node(), "btnMember", ui::Fill(), nullptr);
        // The button has no picture and serves only as a tap area; alpha 0 keeps its blank image
        // from covering the card.
        if (auto* image = member.node().GetComponent<engine::Image>())
          image->SetColor(engine::Color{1, 1, 1, 0});
        member.onClick.AddListener([&self] { self.OnTapMember(); });

        engine::Button& intimacy =
            HomeButton(root, "btnIntimacy", {.pos = {140, 250}, .size = {120, 60}}, "btn_intimacy",
                       "親密度", kButton);
        intimacy.onClick.AddListener([&self] { self.OnIntimacyIncentive(); });
        // Home keeps the node rather than the button, since the node is what gets shown or hidden.
        self.btnIntimacy = intimacy.node();
        auto& level = ui::Box(intimacy.node(), "imgIntimacy", {.pos = {30, -18}, .size = {60, 30}})
                          .AddComponent<ImageNumber>();
        // The number needs its digit pictures before it can draw a level.
        level.spr_numbers = headerart::Digits();
        self.imgIntimacy = level;
        // Hidden until Home activates it; the level number is a child and is hidden with it.
        intimacy.node().SetActive(false);

        // The side buttons, top to bottom.
        struct Side {
          const char* name;
          const char* art;
          const char* caption;
          // A pointer to a Home method, so that one loop can wire every row of the table.
          void (Home::*handler)();
          float x, y;
        };
        const Side sides[] = {
            {"btnMenu", "btn_menu", "メニュー", &Home::OnMenu, -260, 330},
            {"btnNotice", "btn_notice", "お知らせ", &Home::OnNotice, -260, 230},
            {"btnEvent", "btn_event", "イベント", &Home::OnEvent, -260, 130},
            {"btnPresent", "btn_present", "プレゼント", &Home::OnPresentBox, 260, 330},
            {"btnMission", "btn_mission", "ミッション", &Home::OnMission, 260, 230},
            {"btnFriend", "btn_friend", "フレンド", &Home::OnFriend, 260, 130},
            {"btnProfile", "btn_profile", "プロフィール", &Home::OnProfile, 260, 30},
            {"btnRanking", "btn_ranking", "ランキング", &Home::OnRanking, 260, -70},
        };
        for (const Side& s : sides) {
          engine::Button& b = HomeButton(root, s.name, {.pos = {s.x, s.y}, .size = {100, 84}},
                                         s.art, s.caption, kButton);
          // The method pointer is copied into h, because the table is a local that is gone when a
          // tap comes; capturing s by reference would leave it dangling.
          b.onClick.AddListener([&self, h = s.handler] { (self.*h)(); });
          // Turned into a std::string so that == compares the text and not the addresses. The
          // match is on the node name: renaming one of these three rows would drop its badge and
          // leave Home's reference unset.
          const std::string name = s.name;
          if (name == "btnPresent") self.imgNewPresentIcon = Badge(b.node(), "imgNewPresentIcon");
          if (name == "btnMission") self.imgNewMissionIcon = Badge(b.node(), "imgNewMissionIcon");
          if (name == "btnFriend") self.imgNewFriendIcon = Badge(b.node(), "imgNewFriendIcon");
        }

        // The event buttons, shown by the server's flags; their
        // handlers come with their events.
        auto eventButton = [&root](const char* name, const char* art, const char* caption, float x,
                                   float y) -> engine::Node& {
          engine::Node& n =
              HomeButton(root, name, {.pos = {x, y}, .size = {100, 84}}, art, caption, kEvent)
                  .node();
          // Every event button starts hidden, so an event that is not running shows nothing.
          n.SetActive(false);
          return n;
        };
        // The left column goes on below btnEvent with event buttons at y 20, -80 and -180. At 84
        // units high and 100 apart they leave gaps of 16.
        engine::Node& lockBox = eventButton("eventLockBox", "event_lockbox_1", "宝箱", -260, 20);
        self.eventLockBox.btn = lockBox;
        self.eventLockBox.imgButton = lockBox.GetComponent<engine::Image>();
        // Both lock box pictures are loaded up front, so Home can swap the button's image without
        // loading; the first is the one the button starts with.
        self.eventLockBox.spIcon = {headerart::Load("home/event_lockbox_1"),
                                    headerart::Load("home/event_lockbox_2")};
        self.eventLockBox.goFx =
            ui::Image(lockBox, "goFx", ui::Fill(), headerart::Load("home/event_fx"),
                      engine::Color::FromRGBA8(0xFF, 0xF0, 0x80, 0x60))
                .node();
        // The glow is a child of the button with an active state of its own, so showing the button
        // does not show the glow.
        self.eventLockBox.goFx->SetActive(false);
        self.eventLockBox.animator = EventAnimator(lockBox, Home::kLockboxMove, Home::kLockboxStop);
        // The node came from HomeButton, which returns an engine::Button on both of its paths, so
        // the component is there.
        lockBox.GetComponent<engine::Button>()->onClick.AddListener([&self] { self.OnLockBox(); });
        self.eventChallenge.btn =
            eventButton("eventChallenge", "event_challenge", "チャレンジ", -260, -80);
        if (auto* b = self.eventChallenge.btn->GetComponent<engine::Button>())
          b->onClick.AddListener([&self] { self.OnChallenge(); });
        self.eventLottery.btn = eventButton("eventLottery", "event_lottery", "くじ", -260, -180);
        if (auto* b = self.eventLottery.btn->GetComponent<engine::Button>())
          b->onClick.AddListener([&self] { self.OnLottery(); });
        engine::Node& pelmanism =
            eventButton("eventPelmanism", "event_pelmanism", "神経衰弱", -150, -80);
        self.eventPelmanism.btn = pelmanism;
        // Only the lock box and this button get an animator; each has its own pair of state names.
        self.eventPelmanism.animator =
            EventAnimator(pelmanism, Home::kPelmanismMove, Home::kPelmanismStop);
        pelmanism.GetComponent<engine::Button>()->onClick.AddListener(
            [&self] { self.OnPelmanism(); });
        self.eventGrandPrix.btn =
            eventButton("eventGrandPrix", "event_grandprix", "グランプリ", 150, -80);
        if (auto* b = self.eventGrandPrix.btn->GetComponent<engine::Button>())
          b->onClick.AddListener([&self] { self.OnGrandPrix(); });
        engine::Node& highAndLow =
            eventButton("eventHighAndLow", "event_highlow", "ハイ&ロー", 260, -180);
        highAndLow.GetComponent<engine::Button>()->onClick.AddListener(
            [&self] { self.OnHighAndLow(); });
        // Home gets the node itself, as for the other events, so one way of showing and hiding
        // fits them all.
        self.eventHighAndLow.btn = highAndLow;
        self.event13thSpecial.btn =
            eventButton("event13thSpecial", "event_special", "特別", 260, -280);
        if (auto* b = self.event13thSpecial.btn->GetComponent<engine::Button>())
          b->onClick.AddListener([&self] { self.On13thSpecial(); });

        // The rewarded-ad heart button.
        engine::Button& adv =
            ui::Button(root, "btn_adv", {.pos = {-240, -290}, .size = {130, 90}}, nullptr);
        // As on the member card, this button is only an invisible tap area; the visible part is
        // the btn_adv child made next.
        if (auto* image = adv.node().GetComponent<engine::Image>())
          image->SetColor(engine::Color{1, 1, 1, 0});
        auto& advSelf = engine::Instantiate(btn_advTemplate(), adv.node());
        // Stretches the child over the whole button, so that what the player sees matches what can
        // be tapped.
        ui::Fill().ApplyTo(advSelf.node().rect());
        adv.onClick.AddListener([&self] { self.OnWatchMovie(); });
        // This reference is to the child's component, while the node hidden below is the outer
        // button. Showing the ad button again therefore means activating the outer node.
        self.btnAdv = advSelf;
        adv.node().SetActive(false);

        // The game start with the bonus-time mark and the first-play hint.
        engine::Button& start =
            HomeButton(root, "btnGameStart", {.pos = {60, -320}, .size = {320, 110}},
                       "btn_gamestart", "ゲームスタート", kButton);
        start.onClick.AddListener([&self] { self.OnGameStart(); });
        // The sprite is kept in a variable because it is needed twice: for the image, and to
        // decide whether a text label must replace it.
        engine::SpritePtr bonusArt = headerart::Load("home/bonus_time");
        self.homeGamePlay.bonusTime =
            ui::Image(start.node(), "bonusTime", {.pos = {0, 70}, .size = {200, 36}}, bonusArt,
                      kEvent)
                .node();
        if (!bonusArt)
          ui::Label(*self.homeGamePlay.bonusTime, "txt", ui::Fill(), 20, "ボーナスタイム");
        // Home switches the bonus mark and the first-play hint separately; both hang on the start
        // button and move with it.
        self.homeGamePlay.bonusTime->SetActive(false);
        engine::SpritePtr naviArt = headerart::Load("home/first_navi");
        self.homeGamePlay.firstNavi =
            ui::Image(start.node(), "firstNavi", {.pos = {0, -85}, .size = {260, 44}}, naviArt,
                      engine::Color::white())
                .node();
        // Without art the hint is a white box, so its label gets a dark colour to stay readable.
        if (!naviArt)
          ui::Label(*self.homeGamePlay.firstNavi, "txt", ui::Fill(), 20, "ここをタップ！")
              .SetColor(engine::Color::FromRGBA8(0x30, 0x20, 0x30));
        self.homeGamePlay.firstNavi->SetActive(false);

        // The banner carousel just under the header's 150 pixels.
        AdArea& ads = engine::Instantiate(AdAreaTemplate(300, 90), root);
        // At 90 units high and centred on y 365 the banner spans 320 to 410, which leaves the
        // card's top edge at 286 clear.
        ads.node().rect().anchoredPosition = {0, 365};
        self.adArea = ads;

        // An empty box without an image, so it draws nothing itself.
        self.debug = ui::Box(root, "debug", {.pos = {0, 0}, .size = {10, 10}});
        return self;
      }};
}
