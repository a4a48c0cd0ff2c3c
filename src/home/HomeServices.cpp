#include "home/HomeServices.h"

#include "platform/Reachability.h"

// The ads, reminder and deep-link services are long-lived singletons of the
// services floor; a build without one leaves its function empty.
#if __has_include("services/ads/AdsManager.h")
#include "services/ads/AdsManager.h"
#define HOME_HAS_ADS 1
#endif
#if __has_include("services/notification/LocalNotification.h")
#include "services/notification/LocalNotification.h"
#define HOME_HAS_NOTIFICATIONS 1
#endif
#if __has_include("services/scheme/SchemeManager.h")
#include "services/scheme/SchemeManager.h"
#define HOME_HAS_SCHEME 1
#endif

namespace {

HomeServices BuildServices() {
  HomeServices s;
#ifdef HOME_HAS_ADS
  s.showRewardedAd = [](float timeOut, std::function<void(HomeServices::AdsResult)> onResult) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
      if (onResult) onResult(HomeServices::AdsResult::Failed);
      return;
    }
    ads->ShowRewardedAd(timeOut, [onResult](AdsManager::AdsResult r) {
      if (onResult) onResult(static_cast<HomeServices::AdsResult>(static_cast<int>(r)));
    });
  };
  s.showRewardedQuick = [](const std::string& msg, std::function<void()> onOk) {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewarded_Quick(msg, std::move(onOk));
  };
#endif
#ifdef HOME_HAS_NOTIFICATIONS
  s.clearNotifications = [] { LocalNotification::AllClearNotification(); };
  s.addNotification = [](const std::string& title, const std::string& message, int badge,
                         int64_t seconds, int id) {
    LocalNotification::AddScheduledNotification(title, message, badge, seconds, id);
  };
#endif
#ifdef HOME_HAS_SCHEME
  s.takeInvitation = [](std::string& userId, std::string& transactionId) {
    scheme::SchemeManager* links = scheme::SchemeManager::Instance();
    if (!links) return false;
    links->GetSchemeData(userId, transactionId);
    return true;
  };
#endif
  s.networkReachable = [] { return platform::Reachability::Shared().IsReachable(); };
  return s;
}

}  // namespace

HomeServices& HomeServices::Shared() {
  static HomeServices services = BuildServices();
  return services;
}

void HomeServices::Reset() {
  Shared() = BuildServices();
}
