/*
 * Asks whether to start a download and shows its size, rounded up to a tenth of a megabyte. The
 * base class supplies the two buttons; Show stores the callback, writes the size and makes the
 * popup visible.
 */
#include "ui/DialogDownLoadComf.h"

#include <utility>

#include "foundation/TextFormat.h"
#include "ui/PopupWidgets.h"

std::string DialogDownLoadComf::CapacityText(long long size) {
  constexpr std::int64_t kTenth = 100000;  // bytes in a tenth of a megabyte
  std::int64_t bytes = size < 0 ? 0 : static_cast<std::int64_t>(size);
  // Rounds up by the remainder instead of adding to bytes first, which could overflow near the top
  // of the range. 12,300,001 bytes give 123 tenths and 1 left over, so 124 and "(12.4MB)"; 1 byte
  // gives "(0.1MB)" and 0 gives "(0.0MB)".
  std::int64_t tenths = bytes / kTenth + (bytes % kTenth != 0 ? 1 : 0);
  return mallowfen::Format("({0}.{1}MB)", tenths / 10, tenths % 10);
}

void DialogDownLoadComf::Show(long long size, PopupOkCancelDelegate onOkCancel) {
  this->onOkCancel = std::move(onOkCancel);
  if (txtCapacity) txtCapacity->text = CapacityText(size);
  node().SetActive(true);
}

engine::Template<DialogDownLoadComf> DialogDownLoadComfTemplate() {
  return {"DialogDownLoadComf", [](engine::Node& root) -> DialogDownLoadComf& {
            popupui::Panel(root, {560, 420});
            auto& self = root.AddComponent<DialogDownLoadComf>();
            popupui::Text(root, "txtBody", {.pos = {0, 90}, .size = {500, 160}}, 24,
                          "追加データをダウンロードします。\nよろしいですか？");
            self.txtCapacity =
                popupui::Text(root, "txtCapacity", {.pos = {0, -10}, .size = {500, 50}}, 24, "");
            OkCancelPopup::AddButtons(root, self, -150, "OK", "キャンセル");
            return self;
          }};
}
