/*
 * Introduces the players before a match: their panels appear, special accounts get a full-screen
 * entrance, the scores count up and the panels leave. Init reads the players and starts the loads,
 * isReady tells when those have settled, and Show runs Sequence, which ends by giving the packages
 * back and calling the finish callback. honninData and members are both indexed by the seat
 * counted from the own player. The builders at the end make the four panels and the view's
 * template.
 */
#include "ingame/views/Introduction/IntroductionView.h"

#include <algorithm>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "ingame/media/IngameSound.h"
#include "ingame/views/FxBadge.h"
#include "ingame/views/Introduction/FxIntroGeinin.h"
#include "ingame/views/Introduction/FxIntroHonnin.h"
#include "ingame/views/Introduction/GeininData.h"
#include "ingame/views/Introduction/HonninData.h"
#include "ingame/views/Introduction/IntroductionViewItem.h"
#include "match/Game.h"
#include "match/Player.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"
#include "ui/card/Common_Card.h"
#include "ui/number/ImageNumber.h"
#include "ui/number/ImageNumber_fx.h"
#include "ui/syougou/SyougouUI.h"

namespace mallowfen::daifugo {

IntroductionView::IntroductionView() = default;
IntroductionView::~IntroductionView() = default;

// Must run before Show, since Sequence relies on isMultiplay, maxSp and the loads begun here. With
// isOchimodori set no player is read, and Show will skip the introduction.
void IntroductionView::Init() {
  Game& game = Game::Instance();
  maxSp = 0;
  isMultiplay = game.isOnlineMulti;
  if (!game.isOchimodori) {
    for (int i = 0; i < static_cast<int>(members.size()); ++i) {
      const auto at = static_cast<std::size_t>(i);
      // Drops data from an earlier Init first; its destructor gives back a package it still holds.
      honninData[at].reset();
      Player* player = game.PlayerFromMe(i);
      if (!player) continue;
      // An idol's own account carries her member id as its user type.
      if (player->UserType() == Player::USERTYPE::HONNIN) {
        honninData[at] = std::make_unique<HonninData>(player->userType);
        honninData[at]->LoadResource();
      }
      maxSp = std::max(maxSp, player->issuiRyoku);
      const int c = static_cast<int>(player->currentClass);
      // Classes 1 to 5 are used as the index directly, and other values become 0, the empty entry.
      // The size check below covers a shorter list.
      const int index = c >= 1 && c <= 5 ? c : 0;
      engine::SpritePtr sprite = index < static_cast<int>(sprite_classes.size())
                                     ? sprite_classes[static_cast<std::size_t>(index)]
                                     : nullptr;
      if (IntroductionViewItem* item = members[at].get()) item->Init(player, sprite);
    }
  }
  node().SetActive(false);
}

// Meant to be polled between Init and Show. Empty slots count as ready, and so does an idol's data
// whose loads failed, since failures lower loadingCnt too.
bool IntroductionView::isReady() const {
  for (const auto& h : honninData)
    if (h && h->loadingCnt > 0) return false;
  for (const auto& m : members)
    if (const IntroductionViewItem* item = m.get(); item && item->loadingCnt > 0) return false;
  return true;
}

// With isOchimodori set the callback runs inside this call; otherwise it runs at the end of
// Sequence. A caller must cope with both.
void IntroductionView::Show(OnFinish finish) {
  if (Game::Instance().isOchimodori) {
    isBusy = false;
    if (finish) finish();
    return;
  }
  onFinish = std::move(finish);
  // Set before the routine starts, so whoever polls isBusy sees the introduction running at once.
  isBusy = true;
  node().SetActive(true);
  StartRoutine(Sequence());
}

void IntroductionView::UnloadResource() {
  for (auto& h : honninData)
    if (h) h->UnloadResource();
}

void IntroductionView::OnDestroy() {
  UnloadResource();
}

engine::Routine IntroductionView::Sequence() {
  Game& game = Game::Instance();
  if (!isMultiplay) {
    for (auto& m : members)
      if (IntroductionViewItem* item = m.get()) item->Show();
    co_await engine::Wait{1};
  } else {
    for (int a = 0; a < 4; ++a) {
      // Turns a match index into a seat from the own player; the + 4 keeps the remainder from
      // going negative. With myPlayerIndex 1, a = 0, 1, 2, 3 gives seats 3, 0, 1, 2, so the order
      // follows the match index whatever the own seat is.
      const int v = (a - game.myPlayerIndex + 4) % 4;
      const auto at = static_cast<std::size_t>(v);
      if (IntroductionViewItem* item = members[at].get()) item->Show();
      co_await engine::Wait{0.5f};
      engine::Node* parent = node().parent();
      // The entrance is made beside this view, under its parent. Without data, a template or a
      // parent it is skipped together with its wait.
      if (honninData[at] && prefabFxIntroHonnin.build && parent) {
        FxIntroHonnin& fx = engine::Instantiate(prefabFxIntroHonnin, *parent);
        fx.Show(*honninData[at]);
        // The node may be gone by the end of the wait, so it is held by reference and looked up
        // again before it is destroyed.
        engine::Ref<engine::Node> made(fx.node());
        co_await engine::Wait{4};
        if (engine::Node* n = made.get()) n->Destroy();
      }
      if (geininData[at] && prefabFxIntroGeinin.build && parent) {
        FxIntroGeinin& fx = engine::Instantiate(prefabFxIntroGeinin, *parent);
        fx.Show(*geininData[at]);
        engine::Ref<engine::Node> made(fx.node());
        co_await engine::Wait{3};
        if (engine::Node* n = made.get()) n->Destroy();
      }
    }
    co_await engine::Wait{0.3f};
  }
  // With no score above 0 there is nothing to count, and the sequence goes straight to the closing
  // wait.
  if (maxSp > 0) {
    for (auto& m : members)
      if (IntroductionViewItem* item = m.get()) item->ShowIssuiRyoku(0);
    for (;;) {
      bool counting = false;
      const float dt = engine::Time::deltaTime();
      for (auto& m : members) {
        IntroductionViewItem* item = m.get();
        if (!item || !item->isBusy) continue;
        counting = true;
        // All panels count at the same speed, maxSp per second, so the highest score takes about 1
        // s and lower ones less: with maxSp 8000 a score of 2000 is reached in about 0.25 s.
        item->AddSp(maxSp * dt);
      }
      // Leaves the loop in the first frame in which no panel is busy; a panel that never cleared
      // isBusy would hold the introduction here.
      if (!counting) break;
      co_await engine::NextFrame{};
    }
  }
  co_await engine::Wait{1};
  for (auto& m : members)
    if (IntroductionViewItem* item = m.get()) item->Out();
  // Longer than the 0.5 s "out" clip built in Item, so the panels have time to shrink away before
  // the callback runs.
  co_await engine::Wait{0.6f};
  isBusy = false;
  UnloadResource();
  if (onFinish) {
    // Moved out and cleared before the call, so the callback may itself call Show: the new
    // callback it stores is not wiped afterwards.
    OnFinish finish = std::move(onFinish);
    onFinish = nullptr;
    finish();
  }
}

namespace {

using engine::Color;

// Indexed by seat from the own player, like members: seat 0 is at y -330 and seat 2 opposite it,
// with 1 and 3 to the sides.
const engine::Vector2 kItemPos[4] = {{0, -330}, {150, 0}, {0, 330}, {-150, 0}};

void Digits(ImageNumber& n, const char* style) {
  for (int i = 0; i < 10; ++i)
    n.spr_numbers[static_cast<std::size_t>(i)] =
        BuiltinResources::LoadSprite(std::string("ui/number_") + style + "_" + std::to_string(i));
  // The pitch follows the width of the digit 0: a sprite 40 wide gives 34. Without sprites it is
  // 24.
  n.pitch = n.spr_numbers[0] ? n.spr_numbers[0]->rect.width * 0.85f : 24;
  n.SetValue(0);
}

IntroductionViewItem& Item(engine::Node& parent, int seat) {
  engine::Node& root = ArtBox(parent, ("item" + std::to_string(seat)).c_str(),
                              {.pos = kItemPos[seat], .size = {300, 240}}, "ingame/intro_item",
                              Color::FromRGBA8(0x20, 0x18, 0x30, 0xE0));
  auto& self = root.AddComponent<IntroductionViewItem>();
  self.color_name_normal = Color::white();
  self.color_name_honnin = Color::FromRGBA8(0xFF, 0x8A, 0xC0);
  self.color_name_geinin = Color::FromRGBA8(0x8A, 0xD0, 0xFF);
  self.node_icon = ui::Box(root, "node_icon", {.pos = {-100, 60}, .size = {80, 80}});
  self.icon_face = ui::Image(*self.node_icon, "icon_face", ui::Fill(), nullptr);
  self.text_name = ui::PlainLabel(root, "text_name", {.pos = {30, 90}, .size = {220, 40}}, 24);
  engine::Node& cardPlace = ui::Box(root, "node_card", {.pos = {100, 30}, .size = {60, 84}});
  self.instanceCard = engine::Instantiate(
      Common_CardTemplate(Common_Card_Base::card_small, {.size = {60, 84}}), cardPlace);
  engine::Node& plate = ui::Box(root, "node_syougou", {.pos = {-10, 20}, .size = {190, 40}});
  SyougouUI& syougou = engine::Instantiate(SyougouUITemplate(), plate);
  syougou.node().transform().localScale = {0.6f, 0.6f, 1};
  self.instanceSyougou = syougou;
  self.icon_class = ui::Image(root, "icon_class", {.pos = {-90, -30}, .size = {100, 36}}, nullptr);
  // The silver, gold and flash numbers share one position and size, so they lie exactly over each
  // other.
  for (const char* style : {"silver", "gold"}) {
    auto& n =
        ui::Box(root, std::string("number_ichioshi_") + style, {.pos = {0, -80}, .size = {220, 48}})
            .AddComponent<ImageNumber>();
    Digits(n, style);
    (std::string(style) == "silver" ? self.number_ichioshi_silver : self.number_ichioshi_gold)
        .push_back(n);
  }
  auto& flash = ui::Box(root, "number_ichioshi_flash", {.pos = {0, -80}, .size = {220, 48}})
                    .AddComponent<ImageNumber_fx>();
  Digits(flash, "gold");
  self.number_ichioshi_flash = flash;
  self.icon_crown = ArtBox(root, "icon_crown", {.pos = {115, -80}, .size = {64, 48}},
                           "ingame/crown", Color::FromRGBA8(0xF0, 0xC0, 0x40), "王冠");
  if (IngameSound* sound = IngameSound::Instance()) {
    self.se_issuiryoku = sound->se_issuiryoku;
    self.se_crown = sound->se_crown;
  }
  auto in = std::make_shared<engine::AnimationClip>("in", 0.25f);
  in->Scale("", {{0, {0.3f, 0.3f, 1}}, {0.25f, {1, 1, 1}, engine::Ease::OutBack}});
  auto out = std::make_shared<engine::AnimationClip>("out", 0.5f);
  out->Scale("", {{0, {1, 1, 1}}, {0.5f, {0.1f, 0.1f, 1}}});
  // Switches the panel off in the same moment the shrinking ends; otherwise it would stay on
  // screen at a tenth of its size.
  out->Active("", {{0, true}, {0.5f, false}});
  auto& a = root.AddComponent<engine::Animator>();
  a.AddTrigger("out");
  a.AddState("in", in);
  a.AddState("out", out);
  a.AddTransition({.from = "", .to = "out", .conditions = {{.parameter = "out"}}});
  root.SetActive(false);
  return self;
}

}  // namespace

engine::Template<IntroductionView> IntroductionViewTemplate() {
  return {"IntroductionView", [](engine::Node& root) -> IntroductionView& {
            ui::Fill().ApplyTo(root.rect());
            ui::Image(root, "bg", ui::Fill(), nullptr, Color::FromRGBA8(0, 0, 0, 0x90));
            auto& self = root.AddComponent<IntroductionView>();
            for (int i = 0; i < 4; ++i)
              self.members[static_cast<std::size_t>(i)] = Item(root, i);
            self.prefabFxIntroHonnin = FxIntroHonninTemplate();
            self.prefabFxIntroGeinin = FxIntroGeininTemplate();
            // Entry 0 stays empty for players without a class, so classes 1 to 5 sit at their own
            // number, as Init expects.
            self.sprite_classes.push_back(nullptr);
            for (int c = 1; c <= 5; ++c)
              self.sprite_classes.push_back(
                  BuiltinResources::LoadSprite("ui/class_" + std::to_string(c)));
            return self;
          }};
}

}  // namespace mallowfen::daifugo
