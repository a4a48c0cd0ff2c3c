#pragma once

#include <string>
#include <utility>

#include "engine/render/Sprite.h"
#include "services/image/ImageLoder.h"

// Player, stamp and glowstick icons by id (through the image loader), and
// the built-in pictures of everyday items by type. With package downloads
// switched off, icons that would come from packages are built-in
// placeholders. Static; main thread only.
class IconManager {
 public:
  IconManager() = delete;

  enum ItemType : int {
    heart = 1,
    coin = 2,
    gticket = 3,
    cticket = 4,
    syogo = 5,
    oshimen_pt = 10,
    mystery = 11,
    chip = 12,
  };

  // Folder of the item pictures and of the placeholders (spelled so).
  static constexpr const char* kItemFolder = "iconItem";
  static constexpr const char* kPlaceholderFolder = "defalut";
  static constexpr const char* kCyalumeFolder = "cyalume";

  // Package and picture of a player icon: "iconFace{0:D04}" with id / 10000,
  // "icon_{0}" with the id. A member's face is the icon id member id +
  // 10000000.
  static std::pair<std::string, std::string> PlayerIconName(int iconId);
  static int MemberFaceIconId(int memberId) { return memberId + 10000000; }

  static void GetPlayerIcon(int iconId, ImageLoder::OnLoadSprite onLoadSprite);
  static void GetShutampIcon(int shutampId, ImageLoder::OnLoadSprite onLoadSprite);
  static void GetCyalumeIcon(int cyalumeId, ImageLoder::OnLoadSprite onLoadSprite);

  // The path under the built-in resources that GetItemIcon loads.
  static std::string ItemIconPath(ItemType type, int id, int size, bool off);
  static engine::SpritePtr GetItemIcon(ItemType type, int id, int size, bool off);
};
