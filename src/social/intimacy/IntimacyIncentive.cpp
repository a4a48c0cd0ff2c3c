/*
 * Lists the rewards of a member's intimacy levels and plays that member's voices from an asset
 * bundle. ShowIntimacyIncentive starts the load and builds the rows; the loader's answer fills
 * dicClip and raises isLoaded, which Update consumes to play the greeting. Taps on rows arrive in
 * OnClickVoice, which turns a voice index into a clip number for PlayVoice. Release hands the
 * bundle back, and LoadVice, Close and OnDestroy all go through it.
 */
#include "social/intimacy/IntimacyIncentive.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstIdolIntimacyLv.h"
#include "data/model/Intimacy.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/scene/Log.h"
#include "match/MatchRandom.h"
#include "services/assets/BundleManager.h"
#include "services/audio/AudioManager.h"
#include "services/audio/MemberVoiceSet.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void IntimacyIncentive::ShowIntimacyIncentive(std::shared_ptr<Intimacy> intimacy, int memberId) {
  LoadVice(memberId);
  const int level = intimacy ? intimacy->level : 1;
  // Clamped so that experience beyond maxExp shows 0: 120 of 200 gives "80 Exp", 210 of 200 gives
  // "0 Exp".
  const int missing = intimacy ? std::max(0, intimacy->maxExp - intimacy->exp) : 0;
  MasterData* master = MasterData::Instance();
  if (master && master->mstIdolIntimacyLvList && goParent) {
    engine::Ref<IntimacyIncentive> self(this);
    int index = 0;
    for (const auto& row : *master->mstIdolIntimacyLvList) {
      if (!row) continue;
      // Works on a copy, so the row's name does not alter the prefab. Null records are skipped
      // before the index advances, which keeps the names consecutive.
      engine::Template<IntimacyIncentiveItem> named = prefabIntimacyIncentiveItem;
      named.name = ui::ItemName(index++);
      IntimacyIncentiveItem& item = engine::Instantiate(named, *goParent);
      item.SetData(row, level, [self](int voiceIndex) {
        if (self) self->OnClickVoice(voiceIndex);
      });
    }
  }
  if (txtLevel) txtLevel->text = "Lv." + std::to_string(level);
  if (txtExp) txtExp->text = std::to_string(missing) + " Exp";
}

void IntimacyIncentive::LoadVice(int memberId) {
  // A second load lets go of what the first one got.
  Release();
  memberId_ = memberId;
  const std::string name = MemberVoiceSet::BundleName(memberId, MemberVoiceSet::outGame);
  engine::Ref<IntimacyIncentive> self(this);
  // The loader drops the answer of a popup already closing and releases
  // the package itself.
  BundleManager::Ensure().LoadAssetBundle(
      name,
      [self, name](DownloadedAssetBundlePtr bundle) {
        if (!bundle) return;  // no package: the popup stays silent
        // One reference is held at a time: an answer to an earlier load, or
        // one for a popup already gone, goes back at once.
        if (!self || !self->assetBundleName.empty()) {
          BundleManager::Ensure().UnloadAssetBundle(name);
          return;
        }
        // From here on Release knows there is a reference to give back.
        self->assetBundleName = name;
        // A voice missing from the bundle gets no entry in dicClip, and PlayVoice stays silent for
        // it.
        for (int v : self->voiceIds)
          if (auto voice =
                  MemberVoiceSet::LoadVoiceFromAssetBundle(bundle->assetBundle, self->memberId_, v))
            self->dicClip[v] = std::move(voice);
        self->isLoaded = true;
      },
      this);
}

// The flag is lowered before playing, so the greeting sounds once per load and not every frame.
void IntimacyIncentive::Update() {
  if (!isLoaded) return;
  isLoaded = false;
  PlayVoice(35);
}

// The clip is remembered in the member so that Release can stop it.
void IntimacyIncentive::PlayVoice(int num) {
  auto it = dicClip.find(num);
  if (it == dicClip.end() || !it->second) return;
  clip = it->second;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(clip, false, 1, 0);
}

// Indices above 0 map to fixed clips: 1 plays 43 and 5 plays 47, the last in voiceIds, so a higher
// index finds nothing and is silent. 0 or less picks one of 37 to 42.
void IntimacyIncentive::OnClickVoice(int index) {
  if (index > 0) return PlayVoice(42 + index);
  if (!randomRange) {
    randomRange = [](int lo, int hi) {
      // RandomRange includes hi, hence the + 1: for 37 to 42 the call is Range(37, 43), so that 42
      // can come up.
      return mallowfen::daifugo::MatchRandom::Shared().Range(lo, hi + 1);
    };
  }
  PlayVoice(randomRange(37, 42));
}

void IntimacyIncentive::OnClose() {
  popupsound::Button();
  Close();
}

void IntimacyIncentive::Close() {
  Release();
  AbstractPopup::Close();
}

void IntimacyIncentive::OnDestroy() {
  // Closed by CloseAll or a scene change, which do not call Close.
  Release();
}

// May run more than once, as when OnDestroy follows Close: the clip and the name are emptied as
// they are handled, so a second run stops and unloads nothing. The voice is stopped before the
// bundle it came from is unloaded.
void IntimacyIncentive::Release() {
  if (clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->StopVoice(clip);
    clip.reset();
  }
  if (!assetBundleName.empty()) {
    const std::string name = std::exchange(assetBundleName, std::string());
    // Tests Instance for null, so a loader that no longer exists at teardown is simply skipped.
    if (BundleManager* loader = BundleManager::Instance()) loader->UnloadAssetBundle(name);
  }
  dicClip.clear();
}

engine::Template<IntimacyIncentive> IntimacyIncentiveTemplate() {
  return {
      "IntimacyIncentive", [](engine::Node& root) -> IntimacyIncentive& {
        popupui::Panel(root, {600, 980});
        auto& self = root.AddComponent<IntimacyIncentive>();
        popupui::Text(root, "txtTitle", {.pos = {0, 444}, .size = {440, 56}}, 34, "親密度ごほうび");
        self.txtLevel =
            &popupui::Text(root, "txtLevel", {.pos = {-140, 380}, .size = {240, 48}}, 32);
        self.txtExp = &popupui::Text(root, "txtExp", {.pos = {140, 380}, .size = {240, 48}}, 26);
        popupui::Text(root, "txtNext", {.pos = {140, 346}, .size = {240, 28}}, 18,
                      "次のレベルまで");
        ui::ScrollList list =
            ui::VerticalScrollView(root, "scroll", {.pos = {0, -20}, .size = {560, 700}});
        list.frame.SetColor(engine::Color::FromRGBA8(0xF4, 0xE8, 0xD8));
        auto& column = list.content.AddComponent<engine::VerticalLayoutGroup>();
        // With control and expansion off, the column only places the rows; they keep the 520 by 96
        // that their own template sets.
        column.childControlHeight = false;
        column.childControlWidth = false;
        column.childForceExpandHeight = false;
        column.childForceExpandWidth = false;
        column.childAlignment = engine::TextAnchor::UpperCenter;
        column.spacing = 6;
        column.padding.top = 6;
        column.padding.bottom = 6;
        engine::Node& content = list.content;
        self.goParent = &content;
        popupui::CaptionButton(root, "btnClose", {.pos = {0, -430}, .size = {220, 56}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
