/*
 * Plays the change from one card to its evolved form and reports back when the player presses OK.
 * Show binds both pictures, requests the voice and enters WAIT_CARD_READY; the picture callbacks
 * set the ready flags, and LoadLimit sets them itself if they take too long. Update sees the
 * flags, reveals the content and moves to PLAY, where a timer triggers voice and vibration once.
 * OnOK and OnDestroy both call ReleaseVoice, so the voice bundle is given back whichever comes
 * first.
 */
#include "collection/card/CardEvolution.h"

#include <utility>

#include "collection/card/CardEvolutionAnimation.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "foundation/Utility.h"
#include "services/Option.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/card/Common_Card.h"

namespace {

std::shared_ptr<MstIdolCard> FindCard(int cardId) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIdolCardList) return nullptr;
  return master->mstIdolCardList->FindByCardId(cardId);
}

}  // namespace

void CardEvolution::Show(int befCardId, int aftCradId, OnFinish finish) {
  onFinish = std::move(finish);
  // Cleared before the cards are bound, so that a callback running inside SetCardData is not
  // undone.
  ready_card_before = false;
  ready_card_after = false;
  // The callbacks below hold this Ref, so one that arrives after the popup is destroyed finds
  // null.
  engine::Ref<CardEvolution> self(this);

  std::shared_ptr<MstIdolCard> before = FindCard(befCardId);
  if (Common_Card_Base* w = card_before.get()) {
    if (!before) Debug::LogWarning("CardEvolution: card ", befCardId, " is not in the master data");
    // A card missing from the table is bound to the placeholder, which counts
    // as its picture.
    w->SetCardData(
        before, nullptr,
        [self] {
          if (CardEvolution* e = self.get()) e->ready_card_before = true;
        },
        nullptr, false);
  }
  // The voice is that of the member on the card before evolution; without that card the popup runs
  // with no voice line.
  if (before) {
    if (AudioManager* audio = AudioManager::Instance()) {
      audio->LoadMemberVoiceOnce(
          before->memberId, voiceId, MemberVoiceSet::outGame,
          [self](AudioManager::Clip clip, const std::string& bundle) {
            CardEvolution* e = self.get();
            if (!e || e->finished) {
              // Arrived after OK: nobody will play it.
              if (AudioManager* a = AudioManager::Instance(); a && !bundle.empty())
                a->UnloadMemberVoiceOnce(bundle);
              return;
            }
            // Clip and bundle name are kept together, because ReleaseVoice needs the name to
            // unload what the clip came from.
            e->voice = std::move(clip);
            e->assetBundleName = bundle;
          },
          this);
    }
  }
  std::shared_ptr<MstIdolCard> after = FindCard(aftCradId);
  if (Common_Card_Base* w = card_after.get()) {
    if (!after) Debug::LogWarning("CardEvolution: card ", aftCradId, " is not in the master data");
    w->SetCardData(
        after, nullptr,
        [self] {
          if (CardEvolution* e = self.get()) e->ready_card_after = true;
        },
        nullptr, false);
  }
  phase = WAIT_CARD_READY;
  if (engine::Node* c = content.get()) c->SetActive(false);
  node().SetActive(true);
  StartRoutine(LoadLimit());
}

// Keeps a missing picture from holding the content back for good. If the before card arrives after
// 1 s and the after card never does, the phase is still WAIT_CARD_READY at 5 s, so both flags are
// set and the next Update reveals the content. The wait is unscaled, so the time scale does not
// stretch it.
engine::Routine CardEvolution::LoadLimit() {
  co_await engine::WaitUnscaled{kLoadLimit};
  if (phase != WAIT_CARD_READY) co_return;
  if (!ready_card_before || !ready_card_after)
    Debug::LogWarning("CardEvolution: a card picture did not arrive in ", kLoadLimit,
                      " s: shown without it");
  ready_card_before = true;
  ready_card_after = true;
}

void CardEvolution::OnEnable() {
  timer = 0;
  changed = false;
}

void CardEvolution::Update() {
  switch (phase) {
    case WAIT_CARD_READY: {
      // A card ref that is not set counts as ready, since no callback would come for it.
      const bool before = !card_before || ready_card_before;
      const bool after = !card_after || ready_card_after;
      if (!before || !after) return;
      if (engine::Node* c = content.get()) c->SetActive(true);
      phase = PLAY;
      // Counting starts at the reveal, so loading time is not part of the 3 s.
      timer = 0;
      return;
    }
    case PLAY:
      timer += engine::Time::deltaTime();
      // changed makes this a one-time step although the phase stays PLAY. A voice that has not
      // arrived by now is left out; the vibration does not depend on it.
      if (timer > kVoiceAt && !changed) {
        changed = true;
        if (voice) {
          if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(voice, false, 1, 0);
        }
        if (Option::Instance().vibe_active) mallowfen::Utility::Vibrate();
      }
      return;
    case HALT:
    case FINISH:
      return;
  }
}

void CardEvolution::OnOK() {
  if (finished) return;
  // Blocks a second tap and tells a voice that is still loading to unload itself on arrival.
  finished = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  // Moved to a local and called last because the callback may destroy this popup; no member is
  // touched after it.
  OnFinish f = std::move(onFinish);
  onFinish = nullptr;
  ReleaseVoice();
  if (f) f();
}

// Can be called twice: the first call clears assetBundleName, so the one from OnDestroy after OnOK
// returns at once. The voice is stopped before its bundle is unloaded, so nothing is still playing
// from it.
void CardEvolution::ReleaseVoice() {
  if (assetBundleName.empty()) return;
  if (AudioManager* audio = AudioManager::Instance()) {
    if (voice) audio->StopVoice(voice);
    audio->UnloadMemberVoiceOnce(assetBundleName);
  }
  assetBundleName.clear();
  voice.reset();
}

void CardEvolution::OnDestroy() {
  onFinish = nullptr;
  ReleaseVoice();
}

engine::Template<CardEvolution> CardEvolutionTemplate() {
  return {"CardEvolution", [](engine::Node& root) -> CardEvolution& {
            ui::Fill().ApplyTo(root.rect());
            ui::Image(root, "back", ui::Fill(), nullptr, engine::Color::FromRGBA8(0, 0, 0, 0xD0));
            auto& self = root.AddComponent<CardEvolution>();
            engine::Node& content = ui::Box(root, "content", {.pos = {0, 60}, .size = {400, 700}});
            popupui::Text(content, "title", {.pos = {0, 320}, .size = {400, 60}}, 40, "進化！")
                .SetColor(engine::Color::white());
            // Both cards share one rectangle and so stand on the same spot. The clip's tracks find
            // them by the node names set below, so a rename has to be made in both places.
            const ui::Rect cardRect{.size = {320, 448}};
            Common_Card& before = engine::Instantiate(
                Common_CardTemplate(Common_Card_Base::card_middle, cardRect), content);
            before.node().SetName("card_before");
            Common_Card& after = engine::Instantiate(
                Common_CardTemplate(Common_Card_Base::card_middle, cardRect), content);
            after.node().SetName("card_after");
            // At 400 by 560 the flash is larger than either card at its largest scale: 320 x 1.15
            // = 368 wide and 448 x 1.15 = 515.2 high.
            engine::Image& flash =
                ui::Image(content, "flash", {.size = {400, 560}}, nullptr, engine::Color::white());

            // The before card glows white, the flash covers the change, the
            // evolved card stands.
            auto clip = std::make_shared<engine::AnimationClip>("evolution", 2.4f);
            // Everything meets at 1.4 s: the flash reaches full alpha, the cards swap and the
            // sound event fires, so that time has to be changed in all of these tracks at once.
            // The clip ends at 2.4 s, ahead of the voice at 3 s.
            clip->Active("card_before", {{0, true}, {1.4f, false}});
            clip->Active("card_after", {{0, false}, {1.4f, true}});
            clip->Scale("card_before", {{0, {1, 1, 1}}, {1.3f, {1.08f, 1.08f, 1}}});
            clip->Alpha("flash", {{0, 0.0f}, {0.9f, 0.0f}, {1.4f, 1.0f}, {2.2f, 0.0f}});
            clip->Scale("card_after", {{1.4f, {1.15f, 1.15f, 1}}, {2.2f, {1, 1, 1}}});
            clip->Event(1.4f, "PlayEvolutionSE");
            auto& anim = content.AddComponent<CardEvolutionAnimation>();
            auto& animator = content.AddComponent<engine::Animator>();
            animator.AddState("evolution", clip);
            animator.OnEvent("PlayEvolutionSE", [&anim] { anim.PlayEvolutionSE(); });
            flash.SetColor(engine::Color::FromRGBA8(255, 255, 255, 0));

            popupui::CaptionButton(root, "btnOK", {.pos = {0, -400}, .size = {240, 80}}, "OK")
                .onClick.AddListener([&self] { self.OnOK(); });
            self.content = content;
            self.card_before = before;
            self.card_after = after;
            content.SetActive(false);
            return self;
          }};
}
