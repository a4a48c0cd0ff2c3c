#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Node;
class Text;
class InputField;
}  // namespace engine

// The desktop stand-ins' windows, drawn over every scene on a canvas of their
// own: the store's purchase dialog "購入（開発用）" ("購入", "キャンセル",
// "失敗") while the desktop store waits for an answer, and the ad
// placeholder "広告（開発用）" with its countdown and "×" while a stand-in
// video shows, and the sign-in window of the LINE and Apple stand-ins (an
// account name, "ログイン", "キャンセル") while one waits for a person. It
// also polls the two sign-in services each frame, so their answers reach
// the game on the main thread. Nothing shows for a scripted store that answers by itself.
class DesktopOverlays : public engine::Singleton<DesktopOverlays> {
 public:
  static constexpr int kSortingOrder = 30000;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Build();

  engine::Node* storeDialog_ = nullptr;
  engine::Text* storeProduct_ = nullptr;
  engine::Node* adOverlay_ = nullptr;
  engine::Text* adCountdown_ = nullptr;
  engine::Node* signInDialog_ = nullptr;
  engine::Text* signInTitle_ = nullptr;
  engine::InputField* signInAccount_ = nullptr;
};
