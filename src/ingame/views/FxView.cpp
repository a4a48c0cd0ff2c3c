/*
 * Plays the cut-ins of a match and holds the package with the guide member's pictures for them.
 * Init stores the member, hides what is showing and starts the load; the answers fill
 * spriteCutinMember as they arrive, and Cut takes a picture from it by index. Each load keeps the
 * value request_ had when it began, so answers for an earlier member are recognised and dropped.
 * The template at the end builds the layer with its marks and cut-ins, all inactive.
 */
#include "ingame/views/FxView.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ingame/views/FxBadge.h"
#include "ingame/views/FxCutinItem.h"
#include "services/assets/BundleManager.h"
#include "ui/Layout.h"

namespace mallowfen::daifugo {

namespace {

// A mark's entrance plays on activation, so one still on screen has to go off before it can play
// again.
void Restart(engine::Ref<engine::Node>& n) {
  if (engine::Node* node = n.get()) {
    node->SetActive(false);
    node->SetActive(true);
  }
}

}  // namespace

void FxView::Init(int id) {
  memberId = id;
  Clear();
  LoadResource();
  node().SetActive(true);
}

// holding_ is set when a package arrives and cleared here, so a second call gives nothing back
// twice. assetBundleName must still be the old name at this point, which is why LoadResource
// releases before it formats the new one.
void FxView::ReleasePackage() {
  if (holding_ && !assetBundleName.empty())
    BundleManager::Ensure().UnloadAssetBundle(assetBundleName);
  holding_ = false;
}

void FxView::LoadResource() {
  // A new member replaces the earlier one: its package is given back, and
  // an answer still on its way for it is dropped when it comes.
  ReleasePackage();
  // Fills the optional with empty slots. From here on Cut plays its cut-ins, without a picture
  // until one arrives.
  spriteCutinMember.emplace();
  // The package counts as one load. When it arrives that one is taken off and one is added per
  // picture.
  ++loadingCount;
  const int request = ++request_;
  assetBundleName = Format(kBundleFormat, memberId);
  const int id = memberId;
  BundleManager::Ensure().LoadAssetBundle(
      assetBundleName,
      [self = engine::Ref<FxView>(this), request, id,
       name = assetBundleName](DownloadedAssetBundlePtr bundle) {
        FxView* me = self.get();
        // A late package was still loaded under its own name, so it goes back by the captured
        // `name`; assetBundleName may already be that of the newer member. With the view gone
        // there is no counter left to lower.
        if (!me || request != me->request_) {
          if (bundle) BundleManager::Ensure().UnloadAssetBundle(name);
          if (me) --me->loadingCount;
          return;
        }
        --me->loadingCount;
        if (!bundle) return;
        me->holding_ = true;
        for (std::size_t i = 0; i < imageFileFormatList.size(); ++i) {
          ++me->loadingCount;
          BundleManager::Ensure().LoadAsset<engine::Sprite>(
              name, Format(imageFileFormatList[i], id),
              [self, request, i](engine::SpritePtr sprite) {
                FxView* v = self.get();
                if (!v) return;
                // Lowered before the request check, because asking for this picture raised the
                // count even if nobody wants the picture now.
                --v->loadingCount;
                if (request != v->request_ || !v->spriteCutinMember) return;
                (*v->spriteCutinMember)[i] = std::move(sprite);
              },
              me);
        }
      },
      this);
}

void FxView::OnDestroy() {
  ReleasePackage();
}

// Hides the marks and cut-ins but keeps the pictures and the package, so a cut-in can play again
// straight afterwards.
void FxView::Clear() {
  ++clears;
  for (engine::Ref<engine::Node>& b : fxGameStarts)
    if (engine::Node* n = b.get()) n->SetActive(false);
  for (engine::Ref<FxCutinItem>* c :
       {&cutinHachigiri, &cutinRevolution, &cutinRevoReturn, &cutinSupesanKaeshi, &cutinKaidan,
        &cutinShibari, &cutinGekisiba, &cutinHansoku, &cutinMiyako})
    if (FxCutinItem* item = c->get()) item->Hide();
  for (engine::Ref<engine::Node>* m : {&otherRevolution, &otherRevoReturn})
    if (engine::Node* n = m->get()) n->SetActive(false);
}

// An index out of range or an empty slot shows nothing, yet the caller is still told to wait 2 s.
float FxView::ShowStart(int index) {
  Note("ShowStart " + std::to_string(index));
  if (index >= 0 && index < static_cast<int>(fxGameStarts.size()))
    if (engine::Node* n = fxGameStarts[static_cast<std::size_t>(index)].get()) n->SetActive(true);
  return 2;
}

// 0 means nothing plays: the item is absent or LoadResource has not run yet. An empty picture slot
// still plays and answers the item's waitTime. `picture` is not checked here, so it must be a
// valid index of the picture array.
float FxView::Cut(const char* what, engine::Ref<FxCutinItem>& cutin, int picture) {
  Note(what);
  FxCutinItem* item = cutin.get();
  if (!item || !spriteCutinMember) return 0;
  return item->Show((*spriteCutinMember)[static_cast<std::size_t>(picture)]);
}

float FxView::ShowOtherRevolution() {
  Note("ShowOtherRevolution");
  Restart(otherRevolution);
  return 1.6f;
}

float FxView::ShowOtherRevoReturn() {
  Note("ShowOtherRevoReturn");
  Restart(otherRevoReturn);
  return 1.6f;
}

namespace {

using engine::Color;

// A cut-in: a frame across the screen that slides in, the member picture on
// it and the play's caption.
engine::Ref<FxCutinItem> Cutin(engine::Node& parent, const char* name, const char* caption,
                               float waitTime) {
  engine::Node& frame = ArtBox(parent, name, {.size = {640, 400}}, "ingame/cutin_frame",
                               Color::FromRGBA8(0x1C, 0x1C, 0x28, 0xC0));
  auto& item = frame.AddComponent<FxCutinItem>();
  item.waitTime = waitTime;
  item.spriteMember = ui::Image(frame, "spriteMember", {.size = {640, 360}}, nullptr);
  ui::Label(frame, "caption", {.pos = {0, -150}, .size = {600, 80}}, 56, caption);
  // 640 is the frame's own width, so the frame starts one whole width to the left and reaches its
  // place in 0.3 s.
  auto in = std::make_shared<engine::AnimationClip>("in", 0.3f);
  in->AnchoredPosition("", {{0, {-640, 0}}, {0.3f, {0, 0}, engine::Ease::OutCubic}});
  frame.AddComponent<engine::Animator>().AddState("in", in);
  frame.SetActive(false);
  return item;
}

}  // namespace

engine::Template<FxView> FxViewTemplate() {
  return {"FxView", [](engine::Node& root) -> FxView& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<FxView>();
            const char* starts[4] = {"あなたからスタート", "右の人からスタート",
                                     "向かいの人からスタート", "左の人からスタート"};
            // ShowStart looks marks up by this index, so slot, picture and caption must keep one
            // order: slot 2 is the player opposite.
            for (int i = 0; i < 4; ++i) {
              const std::string name = "fxGameStart" + std::to_string(i);
              const std::string art = "ingame/start_" + std::to_string(i);
              self.fxGameStarts[static_cast<std::size_t>(i)] =
                  FxBadge(root, name.c_str(), {.pos = {0, 60}, .size = {480, 120}}, art.c_str(),
                          Color::FromRGBA8(0xF2, 0x9E, 0xC4), starts[i]);
            }
            self.cutinHachigiri = Cutin(root, "cutinHachigiri", "8切り！", 1.2f);
            self.cutinRevolution = Cutin(root, "cutinRevolution", "革命！", 1.6f);
            self.cutinRevoReturn = Cutin(root, "cutinRevoReturn", "革命返し！", 1.6f);
            self.cutinSupesanKaeshi = Cutin(root, "cutinSupesanKaeshi", "スペ3返し！", 1.2f);
            self.cutinKaidan = Cutin(root, "cutinKaidan", "階段！", 1.2f);
            self.cutinShibari = Cutin(root, "cutinShibari", "しばり！", 1.2f);
            self.cutinGekisiba = Cutin(root, "cutinGekisiba", "激しば！", 1.2f);
            self.cutinHansoku = Cutin(root, "cutinHansoku", "反則上がり", 1.2f);
            self.cutinMiyako = Cutin(root, "cutinMiyako", "都落ち", 1.2f);
            self.otherRevolution =
                FxBadge(root, "otherRevolution", {.pos = {0, 60}, .size = {480, 160}},
                        "ingame/other_revolution", Color::FromRGBA8(0x6A, 0x1E, 0x2A), "革命");
            self.otherRevoReturn =
                FxBadge(root, "otherRevoReturn", {.pos = {0, 60}, .size = {480, 160}},
                        "ingame/other_revoReturn", Color::FromRGBA8(0x1E, 0x5A, 0x3C), "革命返し");
            return self;
          }};
}

}  // namespace mallowfen::daifugo
