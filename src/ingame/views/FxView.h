#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ingame/views/ViewLog.h"

namespace engine {
class Node;
}

namespace mallowfen::daifugo {

class FxCutinItem;

// The full-screen effects: the guide member's cut-ins for the local
// player's special plays, the marks of another player's revolution and its
// return, and the banner of the seat that opens play. Each show operation
// returns the seconds its caller waits (0 when it showed nothing). Init may
// be called again for another member (the content checker previews member
// after member): the earlier member's package is given back and its late
// pictures dropped. Each call is also noted in the view's log.
class FxView : public engine::Component, public ViewLog {
 public:
  static constexpr int IDX_CUTIN_8GIRI = 0;
  static constexpr int IDX_CUTIN_HANSOKU = 1;
  static constexpr int IDX_CUTIN_KAIDAN = 2;
  static constexpr int IDX_CUTIN_REVO = 3;
  static constexpr int IDX_CUTIN_REVORETURN = 4;
  static constexpr int IDX_CUTIN_SHIBARI = 5;
  static constexpr int IDX_CUTIN_SUPE3 = 6;
  static constexpr std::array<const char*, 7> imageFileFormatList = {
      "cutin_8giri_{0}",      "cutin_hansoku_{0}", "cutin_kaidan_{0}", "cutin_revo_{0}",
      "cutin_revoReturn_{0}", "cutin_shibari_{0}", "cutin_supe3_{0}"};
  static constexpr const char* kBundleFormat = "fxmember{0}";

  std::array<engine::Ref<engine::Node>, 4> fxGameStarts;
  engine::Ref<FxCutinItem> cutinHachigiri;
  engine::Ref<FxCutinItem> cutinRevolution;
  engine::Ref<FxCutinItem> cutinRevoReturn;
  engine::Ref<FxCutinItem> cutinSupesanKaeshi;
  engine::Ref<FxCutinItem> cutinKaidan;
  engine::Ref<FxCutinItem> cutinShibari;
  engine::Ref<FxCutinItem> cutinGekisiba;
  engine::Ref<FxCutinItem> cutinHansoku;
  engine::Ref<FxCutinItem> cutinMiyako;
  engine::Ref<engine::Node> otherRevolution;
  engine::Ref<engine::Node> otherRevoReturn;
  int memberId = 0;
  int loadingCount = 0;
  std::string assetBundleName;
  std::optional<std::array<engine::SpritePtr, 7>> spriteCutinMember;

  void Init(int memberId);
  void Clear();
  // The banner of the opening seat (screen seat); 2 s whatever it shows.
  float ShowStart(int index);
  float ShowCutinHachigiri() { return Cut("ShowCutinHachigiri", cutinHachigiri, IDX_CUTIN_8GIRI); }
  float ShowCutinHansoku() { return Cut("ShowCutinHansoku", cutinHansoku, IDX_CUTIN_HANSOKU); }
  float ShowCutinMiyako() { return Cut("ShowCutinMiyako", cutinMiyako, IDX_CUTIN_HANSOKU); }
  float ShowCutinKaidan() { return Cut("ShowCutinKaidan", cutinKaidan, IDX_CUTIN_KAIDAN); }
  float ShowCutinKakumei() { return Cut("ShowCutinKakumei", cutinRevolution, IDX_CUTIN_REVO); }
  float ShowCutinRevoReturn() {
    return Cut("ShowCutinRevoReturn", cutinRevoReturn, IDX_CUTIN_REVORETURN);
  }
  float ShowCutinShibari() { return Cut("ShowCutinShibari", cutinShibari, IDX_CUTIN_SHIBARI); }
  float ShowCutinGekishiba() { return Cut("ShowCutinGekishiba", cutinGekisiba, IDX_CUTIN_SHIBARI); }
  float ShowCutinSupesanKaeshi() {
    return Cut("ShowCutinSupesanKaeshi", cutinSupesanKaeshi, IDX_CUTIN_SUPE3);
  }
  float ShowOtherRevolution();
  float ShowOtherRevoReturn();

  int clears = 0;

 protected:
  void OnDestroy() override;

 private:
  float Cut(const char* what, engine::Ref<FxCutinItem>& cutin, int picture);
  void LoadResource();
  void ReleasePackage();

  int request_ = 0;       // numbers each Init's load; older answers are dropped
  bool holding_ = false;  // assetBundleName's package arrived and is held
};

// "FxView": the start banners "fxGameStart0".."3", the nine cut-ins and the
// two marks of another player's revolution.
engine::Template<FxView> FxViewTemplate();

}  // namespace mallowfen::daifugo
