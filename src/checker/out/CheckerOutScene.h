#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Node;
}
class Common_Card;
class MstIdolCard;

namespace OutGameChecker {

class CheckerOutGameMenu;

// The scene component of "Checker_Out": the large card picture, the menu
// panel shown or hidden by the menu button, and, at the start, the package
// index rebuilt from what the device holds, so that the checkers load the
// packages found there instead of downloading them.
class CheckerOutScene : public engine::Component {
 public:
  // The asset version list is read up to this size.
  static constexpr std::uintmax_t kMaxVersionFileBytes = 8u << 20;

  std::string assetVerssionFile = "AssetVersion.json";
  engine::Ref<CheckerOutGameMenu> checkerOutGameMenu;
  engine::Ref<Common_Card> common_card;
  bool isShowMenu = false;

  void OnShowMenu();
  void LoadMemberImage(const std::shared_ptr<MstIdolCard>& mstIdolCard);
  // The stored version list's names and hashes (when it decrypts and parses
  // as a list of safe names) and the package files present in the cache
  // folder: plain files, not links, directly in it, named by a listed hash,
  // of the listed size when the list was read now.
  void LocalAssetVerssionLoad();

 protected:
  void Start() override;
};

// Builds "Checker_Out" on `canvas`: "CheckerOut" with "common_card",
// "btnMenu" and the menu panel, the usage overlay, then the popup layer and
// the curtain.
void BuildCheckerOutScene(engine::Node& canvas);

}  // namespace OutGameChecker
