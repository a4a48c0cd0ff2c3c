#include "boot/StartUp.h"

#include <memory>
#include <string>

#include "api/ApiErrorDialogService.h"
#include "api/Client.h"
#include "app/Main.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Utility.h"
#include "platform/AppleSignIn.h"
#include "platform/LineLogin.h"
#include "platform/UrlOpener.h"
#include "services/IndicatorService.h"
#include "services/ads/AdsManager.h"
#include "services/audio/AudioManager.h"
#include "services/desktop/DesktopOverlays.h"
#include "services/notification/LocalNotification.h"
#include "services/purchase/PurchaseManager.h"
#include "services/review/ReviewManager.h"
#include "services/scheme/SchemeManager.h"
#include "ui/MenuPopupErrorDialogs.h"
#include "ui/PopupIndicatorService.h"

namespace startup {
namespace {

constexpr const char* kApplicationIdentifier = "jp.velt36.daifugo";

template <class T>
void MakeOnItsOwnRoot(const char* name) {
  engine::SceneManager::CreateRoot(name).AddComponent<T>();
}

}  // namespace

CoreServices::Result InstallCoreServices(std::span<const std::string_view> args) {
  return CoreServices::Install(args, /*operatorRequired=*/false);
}

void InstallGameServices() {
  mallowfen::Utility::SetApplicationIdentifier(kApplicationIdentifier);
  // Web addresses the game opens (Utility::OpenWeb) go through the platform's
  // opener, which opens http and https only, without a shell; store links
  // go to the store page.
  platform::UrlOpener::Install(std::make_unique<platform::DesktopUrlOpener>());
  // LINE and Apple sign-in through the reference server's sign-in page,
  // after a person names the account in the overlay's window.
  platform::LineLogin::Install(std::make_unique<platform::DesktopLineLogin>());
  platform::AppleSignIn::Install(std::make_unique<platform::DesktopAppleSignIn>());
  // The seams the core calls upwards, lent for the whole run.
  static MenuPopupErrorDialogs errorDialogs;
  ApiErrorDialogService::Register(&errorDialogs);
  static PopupIndicatorService indicator;
  IndicatorService::Register(&indicator);
}

// A reload of the splash makes them again, and each second one removes
// itself.
void MakeSurvivors() {
  MakeOnItsOwnRoot<Main>("Main");
  MakeOnItsOwnRoot<Client>("Client");
  MakeOnItsOwnRoot<AudioManager>("AudioManager");
  MakeOnItsOwnRoot<PurchaseManager>("PurchaseManager");
  MakeOnItsOwnRoot<AdsManager>("AdsManager");
  MakeOnItsOwnRoot<LocalNotification>("LocalNotification");
  LocalNotification::Initialize();
  MakeOnItsOwnRoot<scheme::SchemeManager>("SchemeManager");
  MakeOnItsOwnRoot<ReviewManager>("ReviewManager");
  DesktopOverlays::Ensure();
}

}  // namespace startup
