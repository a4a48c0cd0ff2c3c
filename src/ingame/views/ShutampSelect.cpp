/*
 * Runs a row of five places that holds either stamps or cyalumes, with a button that swaps the two
 * sets. Init binds the decks to the cells, whose callbacks come back here and are passed on to the
 * scene. A swap is a routine that sends one set out and then brings the other in, with isBusy
 * blocking the button meanwhile. Tapping a stamp starts a timer that Update counts down before the
 * stamps can be tapped again. The template builds both sets at the same positions and connects the
 * controls.
 */
#include "ingame/views/ShutampSelect.h"

#include <memory>
#include <string>

#include "data/GameData.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "ingame/DaifugoScene.h"
#include "ingame/views/CyalumeSelectItem.h"
#include "ingame/views/FxBadge.h"
#include "ingame/views/ShutampSelectItem.h"
#include "match/Game.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/input/TouchInput.h"

namespace mallowfen::daifugo {

namespace {

void ButtonSE() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// Switches a node on or off and does nothing if the reference is empty.
void Show(engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* node = n.get()) node->SetActive(on);
}

}  // namespace

// Returns the selector to stamp mode and binds both decks; it can be called again with new decks,
// as leftover state is reset first.
void ShutampSelect::Init(DaifugoScene* s, const std::optional<std::array<int, 5>>& shutampDeck,
                         const std::vector<CyalumeInfo>& cyalumeDeck) {
  scene = s;
  disableTimer = 0;
  mode = Mode::SHUTAMP;
  isBusy = false;
  // Hiding all stamps first means that cells without a deck entry do not keep showing an earlier
  // one.
  for (auto& item : ShutampSelectItems)
    if (ShutampSelectItem* i = item.get()) i->SetActive(false);
  // A missing deck counts as zero stamps, so the loop never reads the empty optional.
  const std::size_t stamps = shutampDeck ? shutampDeck->size() : 0;
  for (std::size_t k = 0; k < stamps && k < ShutampSelectItems.size(); ++k) {
    ShutampSelectItem* item = ShutampSelectItems[k].get();
    if (!item) continue;
    // The callback holds a Ref and checks it on each tap, so it does nothing once the selector is
    // gone.
    item->Init((*shutampDeck)[k], [self = engine::Ref<ShutampSelect>(this)](int id) {
      if (ShutampSelect* me = self.get()) me->OnTapShutamp(id);
    });
    item->SetActive(true);
  }
  for (auto& item : CyalumeSelectItems)
    if (CyalumeSelectItem* i = item.get()) i->SetActive(false);
  for (std::size_t k = 0; k < cyalumeDeck.size() && k < CyalumeSelectItems.size(); ++k) {
    CyalumeSelectItem* item = CyalumeSelectItems[k].get();
    if (!item) continue;
    engine::Ref<ShutampSelect> self(this);
    // The cell gets its place in the deck as its index; OnUpdateInfo later uses that number to
    // find the cell's count.
    item->Init(
        static_cast<int>(k), &cyalumeDeck[k],
        [self](int index, int id, bool on) {
          if (ShutampSelect* me = self.get()) me->OnSwitchCyalume(index, id, on);
        },
        [self](int index, int id) {
          if (ShutampSelect* me = self.get()) me->onShakeCyalume(index, id);
        });
    // Prepared but kept hidden, because the row starts with the stamps; ToCyalume brings these
    // cells in.
    item->SetActive(false);
  }
  // The first hint appears only while its flag in GameData is still set.
  Show(helpSyalume1, GameData::Instance().dispCyalumeHelp1);
  Show(helpSyalume2, false);
}

void ShutampSelect::EnableShutamps(bool enable) {
  for (auto& item : ShutampSelectItems)
    if (ShutampSelectItem* i = item.get()) i->SetEnable(enable);
}

void ShutampSelect::OnTapShutamp(int shutampId) {
  // Taps are dropped while the timer runs, and also when there is no scene to receive them.
  if (disableTimer > 0 || !scene) return;
  ButtonSE();
  Note("shutamp " + std::to_string(shutampId));
  // The timer is set and the cells disabled before the scene is told, so a further tap is already
  // blocked during that call.
  disableTimer = 0.3f;
  EnableShutamps(false);
  scene->OnSelectShutamp(shutampId);
}

void ShutampSelect::Update() {
  if (disableTimer > 0) {
    // Counts down by frame time: at 60 frames a second, 0.3 lasts about 18 frames. The cells are
    // enabled once, on the frame where the timer runs out.
    disableTimer -= engine::Time::deltaTime();
    if (disableTimer <= 0) {
      disableTimer = 0;
      EnableShutamps(true);
    }
  }
}

void ShutampSelect::OnButtonMode() {
  if (isBusy) return;
  ButtonSE();
  if (mode == Mode::SHUTAMP)
    StartRoutine(ToCyalume());
  else
    StartRoutine(ToShutamp());
}

// Swaps the stamps for the cyalumes in about 0.3 seconds, the sum of its two waits, and then
// decides whether to show the long-press hint.
engine::Routine ShutampSelect::ToCyalume() {
  mode = Mode::CYALUME;
  isBusy = true;
  for (auto& item : ShutampSelectItems)
    if (ShutampSelectItem* i = item.get()) i->Out();
  // Equals the length of the "out" clip made by InOut, so the stamps have shrunk away before the
  // cyalumes appear in the same places.
  co_await engine::Wait{0.1f};
  for (auto& item : CyalumeSelectItems)
    if (CyalumeSelectItem* i = item.get()) i->In();
  // The player has now found the mode button, so the first hint is turned off for later Init calls
  // too.
  GameData::Instance().dispCyalumeHelp1 = false;
  Show(helpSyalume1, false);
  co_await engine::Wait{0.2f};
  Show(helpSyalume2, false);
  // Waits until the cyalumes are in. Cells with id 0 or without a usable cyalume are passed over,
  // and if no other is left the hint stays hidden.
  if (engine::Node* hint = helpSyalume2.get(); hint && GameData::Instance().dispCyalumeHelp2) {
    for (auto& item : CyalumeSelectItems) {
      CyalumeSelectItem* i = item.get();
      if (!i || i->cyalumeId == 0 || !i->Usable()) continue;
      // Cell and hint share the same parent, so the x position can be copied directly; the hint
      // keeps its own height above the row.
      hint->rect().anchoredPosition.x = i->node().rect().anchoredPosition.x;
      hint->SetActive(true);
    }
  }
  isBusy = false;
}

// The same swap the other way round, with the same waits; both hints are hidden, as they concern
// the cyalumes.
engine::Routine ShutampSelect::ToShutamp() {
  mode = Mode::SHUTAMP;
  isBusy = true;
  for (auto& item : CyalumeSelectItems)
    if (CyalumeSelectItem* i = item.get()) i->Out();
  co_await engine::Wait{0.1f};
  for (auto& item : ShutampSelectItems)
    if (ShutampSelectItem* i = item.get()) i->In();
  Show(helpSyalume1, false);
  Show(helpSyalume2, false);
  co_await engine::Wait{0.2f};
  isBusy = false;
}

void ShutampSelect::OnSwitchCyalume(int index, int cyalumeId, bool on) {
  Note("switch " + std::to_string(index) + (on ? " on" : " off"));
  (void)cyalumeId;
  // Once a cyalume has been switched, the long-press hint is no longer needed and its flag stays
  // off.
  GameData::Instance().dispCyalumeHelp2 = false;
  Show(helpSyalume2, false);
  // The scene is given the deck index and the new state, not the cyalume's id.
  if (scene) scene->OnSwitchCyalume(index, on);
}

void ShutampSelect::onShakeCyalume(int index, int cyalumeId) {
  Note("shake " + std::to_string(index));
  (void)cyalumeId;
  if (scene) scene->OnShakeCyalume();
}

void ShutampSelect::OnUpdateInfo() {
  Note("OnUpdateInfo");
  const std::vector<CyalumeInfo>& deck = Game::Instance().cyalumeDeck;
  // Looks up each count by the index stored in the cell. An index outside the deck is skipped:
  // with three entries, index 3 leaves its cell as it was.
  for (auto& item : CyalumeSelectItems) {
    CyalumeSelectItem* i = item.get();
    if (!i || i->index < 0 || i->index >= static_cast<int>(deck.size())) continue;
    i->UpdateCount(deck[static_cast<std::size_t>(i->index)].cyalumeCnt);
  }
}

namespace {

using engine::Color;

// An animator that pops its node in when enabled and, on "out", shrinks it
// away and deactivates it.
engine::Animator& InOut(engine::Node& n) {
  auto in = std::make_shared<engine::AnimationClip>("in", 0.1f);
  in->Scale("", {{0, {0.5f, 0.5f, 1}}, {0.1f, {1, 1, 1}}});
  auto out = std::make_shared<engine::AnimationClip>("out", 0.1f);
  out->Scale("", {{0, {1, 1, 1}}, {0.1f, {0.5f, 0.5f, 1}}});
  // The last key switches the node off just as the shrinking ends at 0.1 seconds.
  out->Active("", {{0, true}, {0.1f, false}});
  auto& a = n.AddComponent<engine::Animator>();
  a.AddTrigger("out");
  a.AddState("in", in);
  a.AddState("out", out);
  a.AddTransition({.from = "", .to = "out", .conditions = {{.parameter = "out"}}});
  return a;
}

// Centres five places around zero: k = 0 gives -170, k = 2 gives 0 and k = 4 gives 170. The step
// of 85 leaves a gap of 1 between cells 84 wide.
float SlotX(int k) {
  return -170.0f + 85.0f * static_cast<float>(k);
}

}  // namespace

engine::Template<ShutampSelect> ShutampSelectTemplate() {
  return {
      "ShutampSelect", [](engine::Node& root) -> ShutampSelect& {
        ui::Rect{.pos = {-100, -510}, .size = {430, 90}}.ApplyTo(root.rect());
        ArtBox(root, "bg", ui::Fill(), "ingame/selector_bg",
               Color::FromRGBA8(0x20, 0x18, 0x30, 0xD0));
        auto& self = root.AddComponent<ShutampSelect>();
        for (int k = 0; k < 5; ++k) {
          engine::Node& slot = ui::Box(root, "shutamp" + std::to_string(k),
                                       {.pos = {SlotX(k), 0}, .size = {84, 84}});
          auto& item = slot.AddComponent<ShutampSelectItem>();
          // A cell of its own under the stamp, so that a stamp whose
          // picture never comes leaves a dark cell, not a blank box.
          engine::Button& b = ui::Button(slot, "button", ui::Fill(),
                                         BuiltinResources::LoadSprite("ingame/stamp_cell"));
          item.button = b;
          // The cell's background is the image on the button's own node, which has to exist
          // because the result is dereferenced.
          item.bg = *b.node().GetComponent<engine::Image>();
          item.shutamp = ui::Image(b.node(), "shutamp", ui::Fill(6), nullptr);
          InOut(slot);
          self.ShutampSelectItems.push_back(item);
        }
        for (int k = 0; k < 5; ++k) {
          // Uses the same positions as the stamps, so only one of the two sets should be active at
          // a time outside a swap.
          engine::Node& slot = ui::Box(root, "cyalume" + std::to_string(k),
                                       {.pos = {SlotX(k), 0}, .size = {84, 84}});
          auto& item = slot.AddComponent<CyalumeSelectItem>();
          engine::Image& bg =
              ui::Image(slot, "button", ui::Fill(), nullptr, Color::FromRGBA8(0x30, 0x30, 0x3A));
          item.cyalume_bg = bg;
          item.touchInput = bg.node().AddComponent<TouchInput>();
          item.cyalume =
              ui::Image(bg.node(), "cyalume", {.pos = {0, 6}, .size = {24, 64}}, nullptr);
          item.cyalume_ef =
              ui::Image(bg.node(), "cyalume_ef", {.pos = {0, 6}, .size = {24, 64}}, nullptr);
          item.dark = ui::Image(bg.node(), "dark", ui::Fill(), nullptr, Color{0, 0, 0, 0});
          // The cover lies over the cell and would otherwise catch the touches meant for the
          // TouchInput on the background.
          item.dark->raycastTarget = false;
          item.text_count =
              ui::Label(bg.node(), "text_count", {.pos = {0, -32}, .size = {84, 24}}, 18);
          // The lit picture shows in "fx_cyalume_on" and not in "fx_cyalume_off".
          auto on = std::make_shared<engine::AnimationClip>("fx_cyalume_on", 0.2f);
          // The path is relative to the background node that carries this animator, so it has to
          // match the name of the lit picture's node.
          on->Active("cyalume_ef", {{0, true}});
          on->Scale("cyalume_ef", {{0, {1.4f, 1.4f, 1}}, {0.2f, {1, 1, 1}}});
          auto off = std::make_shared<engine::AnimationClip>("fx_cyalume_off", 0.1f);
          off->Active("cyalume_ef", {{0, false}});
          auto& main = bg.node().AddComponent<engine::Animator>();
          main.AddBool("Used");
          main.AddBool("Active");
          // The state names come from CyalumeSelectItem, which keeps them the same here and in
          // that class.
          main.AddState(CyalumeSelectItem::stateOff, off);
          main.AddState(CyalumeSelectItem::stateOn, on);
          main.AddTransition({.from = "",
                              .to = CyalumeSelectItem::stateOn,
                              .conditions = {{.parameter = "Active"}}});
          main.AddTransition({.from = "",
                              .to = CyalumeSelectItem::stateOff,
                              .conditions = {{.parameter = "Active",
                                              .mode = engine::Animator::ConditionMode::IfNot}}});
          // A cell switched off by a swap does not resume its old animation state when it comes
          // back.
          main.SetKeepStateOnDisable(false);
          item.mainAnimator = main;
          InOut(slot);
          slot.SetActive(false);
          self.CyalumeSelectItems.push_back(item);
        }
        engine::Button& mode =
            ui::Button(root, "btnMode", {.pos = {265, 0}, .size = {80, 80}}, nullptr);
        // The art covers the button, so it lets taps through to it.
        ArtBox(mode.node(), "art", ui::Fill(), "ingame/btn_mode",
               Color::FromRGBA8(0xF2, 0x9E, 0xC4), "切替")
            .GetComponent<engine::Image>()
            ->raycastTarget = false;
        mode.onClick.AddListener([s = engine::Ref<ShutampSelect>(self)] {
          if (ShutampSelect* me = s.get()) me->OnButtonMode();
        });
        // Beside the mode button, in the corner, clear of the hand.
        self.helpSyalume1 = ArtBox(root, "helpSyalume1", {.pos = {364, 0}, .size = {110, 56}},
                                   "ingame/help_cyalume1", Color::white(), "タップで切替");
        self.helpSyalume2 = ArtBox(root, "helpSyalume2", {.pos = {0, 80}, .size = {200, 56}},
                                   "ingame/help_cyalume2", Color::white(), "長押しで点灯");
        // The hints show over the buttons and let taps through.
        for (engine::Node* hint : {self.helpSyalume1.get(), self.helpSyalume2.get()}) {
          // Each hint needs an image on its node, since the result is used without a check.
          hint->GetComponent<engine::Image>()->raycastTarget = false;
          hint->SetActive(false);
        }
        return self;
      }};
}

}  // namespace mallowfen::daifugo
