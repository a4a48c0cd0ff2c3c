/*
 * Declares a tile that remembers its member and whether it is marked. A tap never marks the tile
 * by itself: the owner decides, by calling ActiveSelected on the tile to mark and on the one to
 * clear.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class MstIdolMember;
namespace engine {
class Image;
class Text;
}  // namespace engine

// One member tile of the favourite-member selection.
class OshimenItem : public engine::Component {
 public:
  using OnClickDelegate = std::function<void(std::shared_ptr<MstIdolMember>)>;

  engine::Ref<engine::Image> imgMember;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtRomajiName;
  engine::Ref<engine::Image> imgSelect;
  // Matches the visibility of imgSelect as long as it is changed through ActiveSelected; OnClick
  // reads it to drop taps on a marked tile.
  bool isSelected = false;
  OnClickDelegate onClick;

  const std::shared_ptr<MstIdolMember>& mstIdolMember() const { return mstIdolMember_; }

  void SetMemberData(std::shared_ptr<MstIdolMember> member, OnClickDelegate onClick);
  void ActiveSelected(bool b);
  void OnClick();

 private:
  std::shared_ptr<MstIdolMember> mstIdolMember_;
};

// Nodes "imgMember", "txtName", "txtRomajiName", "imgSelect"; the tile is
// the button.
engine::Template<OshimenItem> OshimenItemTemplate();
