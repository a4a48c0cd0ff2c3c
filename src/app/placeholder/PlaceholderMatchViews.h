#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {
class Text;
}

// Stand-ins for the match screen's matching and rejoin views, drawn plainly
// over the popup layer of the loaded scene until the real views land.
//
// "MatchingView": "txtEntry" shows "N / 4", "btnCancel" runs the cancel.
class PlaceholderMatchingView : public engine::Component {
 public:
  engine::Text* txtEntry = nullptr;
  engine::Node* btnCancel = nullptr;
  std::function<void()> onCancel;

  // Made under the loaded popup manager's top layer, else nullptr.
  static PlaceholderMatchingView* Create();
  void SetEntry(int entryCur, int entryMax);
  void MachingComplete();
};

// "OchimodoriView": "txtMessage" with the rejoin text, "btnOK" shown after
// the time-out, running onFinish once.
class PlaceholderOchimodoriView : public engine::Component {
 public:
  static constexpr const char* kRejoining = "対戦中のデータがあります。\nゲームに復帰します。";
  static constexpr const char* kFailed = "復帰できませんでした";

  engine::Text* txtMessage = nullptr;
  engine::Node* btnOK = nullptr;
  float timeout = 0;
  std::function<void()> onFinish;

  static PlaceholderOchimodoriView* Create(float timeout, std::function<void()> onFinish);
  void OnOK();

 protected:
  void Update() override;

 private:
  float elapsed_ = 0;
  bool timedOut_ = false;
};
