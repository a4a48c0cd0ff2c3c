#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/Rect.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class Common_Card;
class PlayerCard;
class SyougouUI;

// The common part of every friend row (and of the invitation's inviter
// panel): the name coloured by account type, rank, last play, favourite
// member, representative card, player icon and title. The row kinds add
// their buttons.
class FriendItemBase : public engine::Component {
 public:
  engine::Text* txtName = nullptr;
  engine::Text* txtLastPlaye = nullptr;
  engine::Text* txtRank = nullptr;
  engine::Text* txtOshimen = nullptr;
  engine::Image* imgIcon = nullptr;
  engine::Node* cardNode = nullptr;
  engine::Template<Common_Card> prefabCommon_Card;
  engine::Node* goSyougou = nullptr;
  engine::Template<SyougouUI> prefabSyougouUI;
  engine::Color nameColorUser;
  engine::Color nameColoridol;
  engine::Color nameColorGeininn;

  void SetFriendData(const std::string& name, int userType, int rank, int memberId,
                     const std::string& lastPlay);
  void SetCard(int cardId);
  void SetIcon(int iconId);
  void SetSyogo(int syogoId, int syogoCnt);
  // The four steps above with the record's fields.
  void SetPlayer(const PlayerCard& player);

  // The colour of a name for the account type (2 idol, 3 entertainer, any
  // other value an ordinary player).
  engine::Color NameColor(int userType) const;

  // The refusal an idol account meets at release, accept and request.
  static void ShowNoUse();

 private:
  int iconRequest_ = 0;
};

// Builds the common part into `root` (a row made by FriendRowRoot, or the
// invitation's panel) and fills `self`'s fields: icon and rank on the left,
// name, title, favourite member and last play in the middle, the card at
// `cardX`. The row kinds put their buttons to the right of it.
void BuildFriendRow(engine::Node& root, FriendItemBase& self, float cardX = 140);
// A "NEW" mark at `rect`, hidden; it lets taps through.
engine::Node& NewMark(engine::Node& root, std::string name, const ui::Rect& rect);
// Makes `root` a friend row: its size, the size a list lays it out at and
// its white background.
void FriendRowRoot(engine::Node& root);
