#include "checker/in/CheckerDaifugoScene.h"

#include <utility>

#include "app/SceneChanger.h"
#include "checker/in/CheckerFxIntroHonnin.h"
#include "checker/in/CheckerInGameDaifugoMenu.h"
#include "checker/in/CheckerNavigationView.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "ingame/views/FxView.h"
#include "services/audio/AudioManager.h"
#include "services/image/ImageLoder.h"

namespace mallowfen::daifugo::InGameChecker {

void CheckerDaifugoScene::Start() {
  // 1. Free what the previous scene left: pictures are shared handles that
  //    go by themselves once nothing holds them; the image cache is emptied
  //    so that its pictures are no longer held.
  if (ImageLoder* loader = ImageLoder::Instance()) loader->UnloadChache();
  // 2. The curtain opens.
  if (SceneChanger* changer = SceneChanger::Instance()) changer->Open(false);
  // 3. The menu lists the members and makes the first one current.
  if (CheckerInGameDaifugoMenu* menu = checkerInGameDaifugogMenu.get()) menu->Initialize(this);
}

void CheckerDaifugoScene::OnDestroy() {
  // The team plates' package goes back with the scene; one still on its
  // way goes back when it comes.
  teamHold_.reset();
}

void CheckerDaifugoScene::SetMember(int memberId) {
  if (CheckerNavigationView* nav = navigationView.get()) nav->Init(this, memberId);
  if (FxView* fx = fxView.get()) fx->Init(memberId);
  if (CheckerNavigationView* nav = navigationView.get()) nav->SetGuide(0);
}

void CheckerDaifugoScene::ShowCutIn(int cutin) {
  switch (cutin) {
    case 0:
      StartRoutine(DoKakumei());
      break;
    case 1:
      StartRoutine(DoKakumeiKaeshi());
      break;
    case 2:
      StartRoutine(DoHachigiri());
      break;
    case 3:
      StartRoutine(DoSupesanKaeshi());
      break;
    case 4:
      StartRoutine(DoShibari(false));
      break;
    case 5:
      StartRoutine(DoShibari(true));
      break;
    case 6:
      StartRoutine(DoKaidan());
      break;
    case 7:
      StartRoutine(DoHansoku());
      break;
    case 8:
      StartRoutine(DoMiyakoOchi());
      break;
    default:
      break;
  }
}

engine::Routine CheckerDaifugoScene::Cutin(float (FxView::*show)()) {
  FxView* fx = fxView.get();
  if (!fx) co_return;
  const float seconds = (fx->*show)();
  if (seconds > 0) co_await engine::Wait{seconds};
  // Every effect of the view goes, a cut-in started later included.
  if (FxView* view = fxView.get()) view->Clear();
}

engine::Routine CheckerDaifugoScene::DoKakumei() {
  return Cutin(&FxView::ShowCutinKakumei);
}
engine::Routine CheckerDaifugoScene::DoKakumeiKaeshi() {
  return Cutin(&FxView::ShowCutinRevoReturn);
}
engine::Routine CheckerDaifugoScene::DoHachigiri() {
  return Cutin(&FxView::ShowCutinHachigiri);
}
engine::Routine CheckerDaifugoScene::DoSupesanKaeshi() {
  return Cutin(&FxView::ShowCutinSupesanKaeshi);
}
engine::Routine CheckerDaifugoScene::DoShibari(bool isGekishiba) {
  return Cutin(isGekishiba ? &FxView::ShowCutinGekishiba : &FxView::ShowCutinShibari);
}
engine::Routine CheckerDaifugoScene::DoKaidan() {
  return Cutin(&FxView::ShowCutinKaidan);
}
engine::Routine CheckerDaifugoScene::DoHansoku() {
  return Cutin(&FxView::ShowCutinHansoku);
}
engine::Routine CheckerDaifugoScene::DoMiyakoOchi() {
  return Cutin(&FxView::ShowCutinMiyako);
}

void CheckerDaifugoScene::ShowHonnin(int memberId) {
  // 1. The data and its loads.
  auto data = std::make_unique<HonninData>(memberId, teamHold_);
  data->LoadResource();
  // 2. The effect object, which owns the data from here on.
  engine::Node* parent = popup_node.get();
  if (!parent || !prefabCheckerFxIntroHonnin.build) {
    // The data goes now; what it asked for goes back when it comes.
    Debug::LogWarning("checker: no entrance effect to show for member ", memberId);
    return;
  }
  CheckerFxIntroHonnin& fx = engine::Instantiate(prefabCheckerFxIntroHonnin, *parent);
  fx.honninData = std::move(data);
  // 3. Shown once both packages are ready.
  StartRoutine(waitFxHonnin(kHonninWait, engine::Ref<CheckerFxIntroHonnin>(&fx)));
}

engine::Routine CheckerDaifugoScene::waitFxHonnin(float wait,
                                                  engine::Ref<CheckerFxIntroHonnin> fxHonnin) {
  if (!fxHonnin || !fxHonnin->honninData) co_return;
  // No finish callback yet: hiding now releases nothing.
  fxHonnin->Hide();
  // The predicate holds only a pointer into this frame: the compiler
  // destroys a co_await operand's temporaries twice, which a capture that
  // owns memory does not survive.
  const engine::Ref<CheckerFxIntroHonnin>* effect = &fxHonnin;
  co_await engine::WaitUntil{
      [effect] { return !*effect || (*effect)->honninData->loadingCnt == 0; }};
  if (!fxHonnin) co_return;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlaySE(fxHonnin->honninData->voice, kVoiceDelay);
  co_await engine::Wait{wait};
  CheckerFxIntroHonnin* fx = fxHonnin.get();
  if (!fx) co_return;
  HonninData& d = *fx->honninData;
  fx->Show(
      d.sprite_member, d.sprite_member_ef, d.sprite_member_tx, d.teamType,
      [fxHonnin] {
        // The member's package goes back (the team plates stay with the
        // scene) and the effect goes.
        CheckerFxIntroHonnin* me = fxHonnin.get();
        if (!me) return;
        if (me->honninData) me->honninData->UnloadResource();
        me->node().Destroy();
      },
      d.spr_team1, d.spr_team2, d.spr_team3, d.spr_team4);
}

}  // namespace mallowfen::daifugo::InGameChecker
