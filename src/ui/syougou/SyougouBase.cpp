/*
 * Binds a plate to a title and waits for its styles. SetData clears the drawn state; Update then
 * asks the manager to load and, once title and styles are there, looks up the style and calls the
 * derived SetSyougouData once per binding, which can fetch its picture through RequestBackground.
 */
#include "ui/syougou/SyougouBase.h"

#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstSyogo.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "ui/syougou/SyougouManager.h"

int SyougouBase::GradeOf(int achieveCnt) {
  if (achieveCnt < 5) return 0;
  if (achieveCnt < 7) return 1;
  if (achieveCnt < 10) return 2;
  if (achieveCnt < 15) return 3;
  return 4;
}

int SyougouBase::BackgroundId() const {
  if (!mstSyogo) return 0;
  // A graded title with bgId 100 and a count of 8 has grade 2, so its picture is 102.
  return mstSyogo->bgId + (mstSyogo->syogoType == kTypeGraded ? GetIndex() : 0);
}

void SyougouBase::SetData(int id, int cnt) {
  scriptableInfo.reset();
  setting = false;
  achieveCnt = cnt;
  // Makes a picture still under way for the old title count as outdated.
  ++requestNumber_;
  MasterData* master = MasterData::Instance();
  mstSyogo = master && master->mstSyogoList ? master->mstSyogoList->FindById(id) : nullptr;
}

void SyougouBase::SetActive(bool active) {
  node().SetActive(active);
}

void SyougouBase::Update() {
  if (setting) return;
  SyougouManager& manager = SyougouManager::Ensure();
  if (!manager.loaded) {
    manager.LoadScriptableSyougou();
    return;
  }
  if (!mstSyogo || !manager.scriptable) return;
  setting = true;
  scriptableInfo.reset();
  // Styles go by the plain bgId, without the grade.
  if (const auto* info = manager.scriptable->Find(mstSyogo->bgId)) scriptableInfo = *info;
  SetSyougouData();
}

void SyougouBase::RequestBackground(std::function<void(engine::SpritePtr)> onPicture) {
  const int number = ++requestNumber_;
  engine::Ref<SyougouBase> self(this);
  SyougouManager::Ensure().GetSyougouIcon(
      BackgroundId(), [self, number, onPicture = std::move(onPicture)](engine::SpritePtr sp) {
        if (!self || self->destroying() || self->requestNumber_ != number) return;
        onPicture(std::move(sp));
      });
}
