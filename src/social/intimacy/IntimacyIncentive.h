#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "social/intimacy/IntimacyIncentiveItem.h"
#include "ui/AbstractPopup.h"

class Intimacy;

// The intimacy rewards of one member: a row per level of the master table,
// locked above the player's level, the current level and the experience
// still missing, and the member's voices: a greeting once they have loaded,
// an unlocked voice reward's voice when its row is tapped.
//
// The popup holds the voice package only from its arrival: it releases that
// one reference when it closes (or is destroyed), never a reference it did
// not get; a package that arrives after it closed is given back by the
// loader at once.
class IntimacyIncentive : public AbstractPopup {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  // A uniform integer in [lo, hi], both included.
  using RandomRange = std::function<int(int lo, int hi)>;

  const std::vector<int> voiceIds = {35, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};
  engine::Ref<engine::Node> goParent;
  engine::Template<IntimacyIncentiveItem> prefabIntimacyIncentiveItem =
      IntimacyIncentiveItemTemplate();
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Text> txtExp;
  Clip clip;
  std::map<int, Clip> dicClip;
  bool isLoaded = false;
  // The voice package this popup holds a reference to; "" while it holds none.
  std::string assetBundleName;
  // The source of the random greeting of voice index 0 (MatchRandom::Shared()
  // unless a test gives its own).
  RandomRange randomRange;

  // intimacy: none reads as level 1 without experience.
  void ShowIntimacyIncentive(std::shared_ptr<Intimacy> intimacy, int memberId);
  void LoadVice(int memberId);
  void PlayVoice(int num);
  void OnClickVoice(int index);
  void OnClose();
  void Close() override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Release();
  int memberId_ = 0;
};

// Nodes "txtTitle", "txtLevel", "txtExp", "scroll" (rows "item{n}" under
// "scroll/content", the goParent), "btnClose".
engine::Template<IntimacyIncentive> IntimacyIncentiveTemplate();
