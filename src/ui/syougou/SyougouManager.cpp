/*
 * Supplies the plates with shared pictures and styles. Awake loads the star pictures, which
 * GetStars picks by the grades from StarGrades; background pictures go through the image loader,
 * and the style table is loaded once, on request, into scriptable.
 */
#include "ui/syougou/SyougouManager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "services/BuiltinResources.h"
#include "services/assets/BundleManager.h"
#include "ui/syougou/ScriptableSyougou.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

void SyougouManager::Awake() {
  for (std::size_t i = 0; i < spStars.size(); ++i)
    spStars[i] = BuiltinResources::LoadSprite("ui/stars_" + std::to_string(i));
}

void SyougouManager::GetSyougouIcon(int syougouId, ImageLoder::OnLoadSprite onLoadSprite) {
  ImageLoder::Ensure().LoadSprite(folderSyougou, "syougou_icon_" + std::to_string(syougouId),
                                  std::move(onLoadSprite), true);
}

std::array<int, 5> SyougouManager::StarGrades(int cnt) {
  std::array<int, 5> grades{};
  for (int i = 0; i < 5; ++i) {
    if (cnt < 30) {
      grades[i] = 0;
    } else if (cnt > 320) {
      grades[i] = 6;
    } else {
      // Each further star starts 10 later and rises a grade every 50: a count of 100 gives 70, 60,
      // 50, 40, 30 and so grades 2, 2, 2, 1, 1.
      const int c = cnt - 30 - 10 * i;
      // At most grade 6: the star table has seven entries.
      grades[i] = c < 0 ? 0 : std::min(c / 50 + 1, 6);
    }
  }
  return grades;
}

void SyougouManager::GetStars(int cnt, std::array<engine::SpritePtr, 5>& sprites) const {
  const auto grades = StarGrades(cnt);
  for (std::size_t i = 0; i < sprites.size(); ++i)
    sprites[i] = spStars[static_cast<std::size_t>(grades[i])];
}

void SyougouManager::LoadScriptableSyougou() {
  if (loaded) return;
  // Set before the answer arrives so that further calls start no second load; scriptable tells
  // when the styles are there.
  loaded = true;
  BundleManager::Ensure().LoadAsset<std::vector<std::uint8_t>>(
      Lower(folderSyougou), fileScriptableSyougou,
      [this](std::shared_ptr<std::vector<std::uint8_t>> bytes) {
        std::shared_ptr<ScriptableSyougou> styles =
            bytes ? ScriptableSyougou::Parse(*bytes) : nullptr;
        // An empty table on failure lets waiting plates go on without a style.
        scriptable = styles ? styles : std::make_shared<ScriptableSyougou>();
      },
      this);
}
