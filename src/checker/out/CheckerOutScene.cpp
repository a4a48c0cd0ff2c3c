/*
 * Builds the checker's scene and, at its start, brings the package index in line with the files on
 * the device before filling the menu. BuildCheckerOutScene sets the picture and menu references
 * that the methods later read, and each use tolerates an empty one. Start then works in a fixed
 * order: package index, menu visibility, member list. isShowMenu is the one state the menu button
 * flips, and a card reaches the large picture through LoadMemberImage.
 */
#include "checker/out/CheckerOutScene.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/SceneChanger.h"
#include "checker/out/CheckerOutGameMenu.h"
#include "checker/out/CheckerUsage.h"
#include "data/master/MstIdolCard.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/Utility.h"
#include "services/assets/AssetBundleHashDataList.h"
#include "services/assets/AssetBundleUtility.h"
#include "ui/Layout.h"
#include "ui/PopupLayer.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/card/Common_Card.h"

namespace OutGameChecker {

void CheckerOutScene::Start() {
  if (SceneChanger* changer = SceneChanger::Instance()) {
    changer->Close(true);
    changer->Open(false);
  }
  // Set before IsShowMenu, so the first tap on the menu button hides the panel.
  isShowMenu = true;
  LocalAssetVerssionLoad();
  if (CheckerOutGameMenu* menu = checkerOutGameMenu.get()) {
    // The menu gets its way back to the scene before its member list is built, so a selection made
    // during that build can already use it.
    menu->checkerOutScene = this;
    menu->IsShowMenu(isShowMenu);
    menu->SetMemberList();
  }
}

void CheckerOutScene::OnShowMenu() {
  popupsound::Button();
  isShowMenu = !isShowMenu;
  if (CheckerOutGameMenu* menu = checkerOutGameMenu.get()) menu->IsShowMenu(isShowMenu);
}

void CheckerOutScene::LoadMemberImage(const std::shared_ptr<MstIdolCard>& mstIdolCard) {
  // A null card leaves the picture shown so far in place.
  if (!mstIdolCard || !common_card) return;
  common_card->SetCardData(mstIdolCard, nullptr, nullptr, nullptr, false);
}

void CheckerOutScene::LocalAssetVerssionLoad() {
  namespace fs = std::filesystem;
  const std::string path = AssetBundleUtility::LocalStorageFilePath(assetVerssionFile);
  std::error_code ec;
  // symlink_status does not follow links, so a link fails this test just as a missing file does;
  // the error_code overload reports failures without throwing.
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) {
    engine::Log::Info("CheckerOutScene: no asset version list; the package index stays");
    return;
  }
  const std::uintmax_t bytes = fs::file_size(path, ec);
  // The size is tested before the file is loaded. The limit is 8 << 20 = 8388608 bytes, and a file
  // of exactly that size still passes.
  if (ec || bytes > kMaxVersionFileBytes) {
    engine::Log::Warning(
        "CheckerOutScene: the asset version list is unreadable or too large; "
        "the package index stays");
    return;
  }
  const std::optional<std::string> text = mallowfen::Utility::LoadCFile(path, true);
  if (!text || text->empty()) {
    engine::Log::Warning(
        "CheckerOutScene: the asset version list does not decrypt; the package "
        "index stays");
    return;
  }
  // Hash -> size the present files are held to (none: any size).
  std::map<std::string, std::optional<std::int64_t>> listed;
  // A parsed list replaces the name map and gives each hash its size; otherwise the known hashes
  // are used with no size to check.
  if (std::optional<AssetBundleHashDataList> list = AssetBundleHashDataList::Parse(*text)) {
    AssetBundleUtility::SetBundlDictionaries(*list);
    for (const auto& d : list->assetBundleHashDatas)
      listed.emplace(d.assetBundleHash, d.assetBundleSize);
  } else {
    engine::Log::Warning(
        "CheckerOutScene: the asset version list does not parse; the name map "
        "stays, the files present are counted again");
    // With no name map either, `listed` stays empty and no file counts as present.
    if (AssetBundleUtility::dicBundlHash)
      for (const auto& [name, hash] : *AssetBundleUtility::dicBundlHash)
        listed.emplace(hash, std::nullopt);
  }
  std::vector<std::string> present;
  for (const std::string& file : mallowfen::Utility::GetFiles(AssetBundleUtility::CacheFolder())) {
    const std::string name = mallowfen::Utility::GetFileName(file);
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) continue;
    if (name.ends_with(".part")) continue;
    auto it = listed.find(name);
    if (it == listed.end()) continue;
    // A file listed with 1000 bytes but holding 999 is left out; a hash without a size accepts any
    // length.
    if (it->second) {
      const std::uintmax_t size = fs::file_size(file, ec);
      if (ec || static_cast<std::int64_t>(size) != *it->second) continue;
    }
    present.push_back(name);
  }
  AssetBundleUtility::AddFileExists(present);
}

// Later children lie over earlier ones: the usage note goes in after the picture and menu, and the
// popup layer and curtain follow the whole root on the canvas.
void BuildCheckerOutScene(engine::Node& canvas) {
  engine::Node& root = ui::Stretch(canvas, "CheckerOut");
  auto& self = root.AddComponent<CheckerOutScene>();
  self.common_card = &engine::Instantiate(
      Common_CardTemplate(Common_Card_Base::card_large, {.pos = {0, 290}, .size = {380, 532}}),
      root);
  self.common_card->node().SetName("common_card");
  popupui::CaptionButton(root, "btnMenu", {.pos = {255, 520}, .size = {110, 64}}, "メニュー")
      .onClick.AddListener([&self] { self.OnShowMenu(); });
  CheckerOutGameMenu& menu = engine::Instantiate(CheckerOutGameMenuTemplate(), root);
  ui::Rect{.pos = {0, -300}, .size = {640, 520}}.ApplyTo(menu.node().rect());
  self.checkerOutGameMenu = &menu;
  engine::Instantiate(CheckerUsageTemplate(), root);
  PopupLayer::Build(canvas);
  engine::Instantiate(SceneChangerTemplate(), canvas);
}

}  // namespace OutGameChecker
