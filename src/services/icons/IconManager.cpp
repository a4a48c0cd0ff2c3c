/*
 * Turns ids and item types into picture names and passes the loading on. Player, stamp and
 * glowstick icons go to the image loader with the caller's callback, and the download switch, read
 * anew at each request, picks between the real picture and a placeholder. Item pictures skip both
 * the switch and the callback: their path is built and the sprite is returned directly.
 */
#include "services/icons/IconManager.h"

#include "data/GameData.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"

using mallowfen::Format;

namespace {

bool DownloadsOn() {
  return GameData::Instance().enableDownloadBundle;
}

}  // namespace

// Integer division groups 10000 icons into one package: id 20123 gives "iconFace0002" and
// "icon_20123", and an id below 10000 gives "iconFace0000".
std::pair<std::string, std::string> IconManager::PlayerIconName(int iconId) {
  return {Format("iconFace{0:D04}", iconId / 10000), Format("icon_{0}", iconId)};
}

void IconManager::GetPlayerIcon(int iconId, ImageLoder::OnLoadSprite onLoadSprite) {
  if (DownloadsOn()) {
    auto [package, picture] = PlayerIconName(iconId);
    // Package icons are requested without caching, while the built-in placeholder, the same for
    // every id, is kept.
    ImageLoder::Ensure().LoadSprite(package, picture, std::move(onLoadSprite), false);
  } else {
    ImageLoder::Ensure().LoadLocalSprite(kPlaceholderFolder, "icon_dummy", std::move(onLoadSprite),
                                         true);
  }
}

void IconManager::GetShutampIcon(int shutampId, ImageLoder::OnLoadSprite onLoadSprite) {
  if (DownloadsOn())
    ImageLoder::Ensure().LoadSprite("iconshutamp", Format("icon_shutamp_{0}", shutampId),
                                    std::move(onLoadSprite), false);
  else
    ImageLoder::Ensure().LoadLocalSprite(kPlaceholderFolder, "icon_shutamp_dummy",
                                         std::move(onLoadSprite), true);
}

void IconManager::GetCyalumeIcon(int cyalumeId, ImageLoder::OnLoadSprite onLoadSprite) {
  // Glowstick icons are built in, yet follow the download switch as the
  // other icons do.
  if (DownloadsOn())
    ImageLoder::Ensure().LoadLocalSprite(kCyalumeFolder, Format("cyalume_{0}", cyalumeId),
                                         std::move(onLoadSprite), true);
  else
    ImageLoder::Ensure().LoadLocalSprite(kPlaceholderFolder, "icon_shutamp_dummy",
                                         std::move(onLoadSprite), true);
}

// Heart of size 2 with off set gives "iconItem/icon_heart_02_off"; gticket with id 3 and size 1
// gives "iconItem/icon_gticket_3_01". The id counts only for the two ticket types.
std::string IconManager::ItemIconPath(ItemType type, int id, int size, bool off) {
  const std::string folder = std::string(kItemFolder) + "/";
  std::string name;
  switch (type) {
    case heart:
      name = Format("icon_heart_{0:D02}", size);
      break;
    case coin:
      name = Format("icon_coin_{0:D02}", size);
      break;
    case syogo:
      name = Format("icon_syougou_{0:D02}", size);
      break;
    case gticket:
      name = Format("icon_gticket_{0}_{1:D02}", id, size);
      break;
    case cticket:
      name = Format("icon_cticket_{0}_{1:D02}", id, size);
      break;
    case oshimen_pt:
      name = "icon_oshimenPt";
      break;
    case mystery:
      // Returns early, as chip does below, so these two never get the "_off" ending.
      return folder + "icon_mystery_01";
    case chip:
      return folder + "icon_chips";
    default:
      break;  // names no picture
  }
  return folder + name + (off ? "_off" : "");
}

engine::SpritePtr IconManager::GetItemIcon(ItemType type, int id, int size, bool off) {
  return BuiltinResources::LoadSprite(ItemIconPath(type, id, size, off));
}
