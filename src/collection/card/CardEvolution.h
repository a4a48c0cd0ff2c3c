#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class Common_Card_Base;
namespace engine {
class AudioClip;
class Node;
}  // namespace engine

// One card turning into its evolved card: both pictures load, the content
// (whose animation shows the change) is revealed, and 3 s later the before
// card's member says the evolution line (voice 33) and the device vibrates
// when the player allows it. OK answers once; the opener (the card-get
// popup, the match result) destroys the popup in its onFinish.
class CardEvolution : public AbstractPopup {
 public:
  using OnFinish = std::function<void()>;
  enum PHASE { HALT = 0, WAIT_CARD_READY = 1, PLAY = 2, FINISH = 3 };

  static constexpr int voiceId = 33;
  static constexpr float kVoiceAt = 3.0f;
  // A picture not there this long after Show counts as loaded.
  static constexpr float kLoadLimit = 5.0f;

  engine::Ref<Common_Card_Base> card_before;
  engine::Ref<Common_Card_Base> card_after;
  engine::Ref<engine::Node> content;
  bool ready_card_before = false;
  bool ready_card_after = false;
  OnFinish onFinish;
  bool finished = false;
  bool changed = false;
  float timer = 0;
  std::shared_ptr<engine::AudioClip> voice;
  std::string assetBundleName;
  PHASE phase = HALT;

  void Show(int befCardId, int aftCradId, OnFinish onFinish);
  void OnOK();

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ReleaseVoice();
  engine::Routine LoadLimit();
};

// "CardEvolution": "content" (the animation, with "card_before",
// "card_after" and the flash "flash"), "btnOK".
engine::Template<CardEvolution> CardEvolutionTemplate();
