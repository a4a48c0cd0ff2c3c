#pragma once

#include <cstdint>
#include <string>

#include "engine/canvas/Text.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/OkCancelPopup.h"
#include "ui/PopupArgs.h"

// Asks before an asset download of `size` bytes.
class DialogDownLoadComf : public OkCancelPopup {
 public:
  engine::Ref<engine::Text> txtCapacity;

  void Show(long long size, PopupOkCancelDelegate onOkCancel);

  // "(12.3MB)": the size in megabytes of 1,000,000 bytes, raised to the next
  // tenth. Counted in whole tenths so that every byte counts at any size;
  // negative sizes count as 0.
  static std::string CapacityText(long long size);
};

// Nodes "txtCapacity", "btnOK", "btnCancel".
engine::Template<DialogDownLoadComf> DialogDownLoadComfTemplate();
