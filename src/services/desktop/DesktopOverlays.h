#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The desktop stand-ins' windows, drawn over every scene on a canvas of their
// own: the store's purchase dialog "購入（開発用）" ("購入", "キャンセル",
// "失敗") while the desktop store waits for an answer, and the ad
// placeholder "広告（開発用）" with its countdown and "×" while a stand-in
// video shows. Nothing shows for a scripted store that answers by itself.
class DesktopOverlays : public engine::Component {
 public:
  static constexpr int kSortingOrder = 30000;

  // Makes the overlay root once (it survives scene loads).
  static DesktopOverlays& Ensure();
  static DesktopOverlays* Instance();

  ~DesktopOverlays() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Build();

  engine::Node* storeDialog_ = nullptr;
  engine::Text* storeProduct_ = nullptr;
  engine::Node* adOverlay_ = nullptr;
  engine::Text* adCountdown_ = nullptr;
};
