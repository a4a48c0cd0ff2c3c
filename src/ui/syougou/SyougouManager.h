#pragma once

#include <array>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Singleton.h"
#include "services/image/ImageLoder.h"

class ScriptableSyougou;

// The player-title service: loads the titles' styles once a run, hands out
// the plates' background pictures and works out the rows of stars. Survives
// scene changes; a second one removes itself.
//
// A style load that fails (downloads off, package or asset missing, bad
// data) leaves an empty style list, so plates still draw their names and
// pictures, without colours, rather than wait for the rest of the run.
class SyougouManager : public engine::Singleton<SyougouManager> {
 public:
  static constexpr const char* folderSyougou = "iconSyougou";
  static constexpr const char* fileScriptableSyougou = "ScriptableSyougou";

  // Index 0 a star not reached yet, 1 to 6 the star grades.
  std::array<engine::SpritePtr, 7> spStars;
  // Loading has started.
  bool loaded = false;
  // The styles once they are there.
  std::shared_ptr<ScriptableSyougou> scriptable;

  // "syougou_icon_{id}" of the title package, cached.
  void GetSyougouIcon(int syougouId, ImageLoder::OnLoadSprite onLoadSprite);
  // Five star pictures for an achieve count.
  void GetStars(int cnt, std::array<engine::SpritePtr, 5>& sprites) const;
  // The grade of each of the five stars (the index into spStars).
  static std::array<int, 5> StarGrades(int cnt);
  void LoadScriptableSyougou();

 protected:
  // The built-in star pictures.
  void Awake() override;
};
