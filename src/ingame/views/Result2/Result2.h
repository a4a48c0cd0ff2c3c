#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "services/audio/SoundClip.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Button;
class ScrollView;
}  // namespace engine

namespace mallowfen::daifugo {

class GameResult;
class Result2_Element;
class Result2_Element_Battle;
class Result2_Element_Carddeck;
class Result2_Element_Hayauchi;
class Result2_Element_Oshimen;
class Result2_Element_Rensho;
class Result2_Element_Top;

// The second result screen: a scroll list of blocks presented one after
// the other (the card deck, the match's basic events in the result's order,
// the favourite-member events), the list gliding to its bottom meanwhile;
// then the OK button, which hands back to the match conductor once.
class Result2 : public AbstractPopup {
 public:
  using OnFinish = std::function<void()>;

  engine::Ref<Result2_Element_Carddeck> element_carddeck;
  engine::Ref<Result2_Element_Battle> element_basic_battle;
  engine::Ref<Result2_Element_Top> element_basic_top;
  engine::Ref<Result2_Element_Rensho> element_basic_rensho;
  engine::Ref<Result2_Element_Hayauchi> element_basic_hayauchi;
  engine::Ref<Result2_Element_Oshimen> element_oshimen;
  engine::Template<Result2_Element_Carddeck> prefab_element_carddeck;
  engine::Template<Result2_Element_Battle> prefab_element_basic_battle;
  engine::Template<Result2_Element_Top> prefab_element_basic_top;
  engine::Template<Result2_Element_Rensho> prefab_element_basic_rensho;
  engine::Template<Result2_Element_Hayauchi> prefab_element_basic_hayauchi;
  engine::Template<Result2_Element_Oshimen> prefab_element_oshimen;
  engine::Ref<engine::ScrollView> scroll_view;
  engine::Ref<engine::Button> btn_ok;
  engine::SpritePtr sprite_btn_next;
  std::vector<engine::Ref<Result2_Element>> basic_resuls_list;
  int basic_resuls_index = 0;
  SoundClip se_panel_in;
  std::shared_ptr<GameResult> result;
  OnFinish onFinish;
  bool finished = false;
  bool forceLockScroll = false;

  // Builds the blocks of the result and starts the presentation. No result
  // shows no block and the OK button at once.
  void Show(std::shared_ptr<GameResult> result, OnFinish onFinish);
  void OnOK();
  void Hide();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void HideBlocks();
  // The block, made under the scroll content when there is none yet; none
  // when its template is missing or fails.
  template <class T>
  T* Block(engine::Ref<T>& field, const engine::Template<T>& tmpl);
  engine::Routine Present();
};

// "Result2": the scroll list "scroll_view" (blocks under
// "scroll_view/content") and the OK button "btn_ok".
engine::Template<Result2> Result2Template();

}  // namespace mallowfen::daifugo
