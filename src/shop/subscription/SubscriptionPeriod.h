#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The held subscription: its validity text, the renewal terms (URL 3006,
// hidden until they arrive) and, when asked, a restore button. It answers
// once: true from the restore button, false from the close button.
class SubscriptionPeriod : public AbstractPopup {
 public:
  engine::Ref<engine::Text> txtPeriod;
  engine::Ref<engine::Text> txtBody;
  engine::Ref<engine::Node> btnRestore;
  PopupOkCancelDelegate onOkCancel;

  void Show(const std::string& period, bool restore, PopupOkCancelDelegate onOkCancel);
  void OnRestore() { ClosePeriod(true); }
  void OnClose() { ClosePeriod(false); }
  void ClosePeriod(bool yes);

 private:
  engine::Routine DownloadText();
  bool answered_ = false;
};

// "SubscriptionPeriod": "txtTitle", "txtPeriod", "view/content/txtBody",
// "btnRestore", "btnClose".
engine::Template<SubscriptionPeriod> SubscriptionPeriodTemplate();
