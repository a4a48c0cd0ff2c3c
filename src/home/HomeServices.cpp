/*
 * Builds the functions through which Home reaches ads, notifications, deep links and reachability.
 * Each function looks its service up when it is called, not when the table is built, so a service
 * that appears later is still found.
 */
#include "home/HomeServices.h"

#include <memory>

#include "engine/scene/ServiceSlot.h"
#include "platform/Reachability.h"
#include "services/ads/AdsManager.h"
#include "services/notification/LocalNotification.h"
#include "services/scheme/SchemeManager.h"

namespace {

std::unique_ptr<HomeServices> BuildServices() {
  auto made = std::make_unique<HomeServices>();
  HomeServices& s = *made;
  s.showRewardedAd = [](float timeOut, std::function<void(HomeServices::AdsResult)> onResult) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
      // Without the ads service the caller still gets an answer, so it is not left waiting.
      if (onResult) onResult(HomeServices::AdsResult::Failed);
      return;
    }
    ads->ShowRewardedAd(timeOut, [onResult](AdsManager::AdsResult r) {
      // The cast goes through int, so both enums must keep the same numbering: a 1 from AdsManager
      // arrives as Skipped.
      if (onResult) onResult(static_cast<HomeServices::AdsResult>(static_cast<int>(r)));
    });
  };
  s.showRewardedQuick = [](const std::string& msg, std::function<void()> onOk) {
    // Without AdsManager no dialog opens and onOk is never called.
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewarded_Quick(msg, std::move(onOk));
  };
  s.clearNotifications = [] { LocalNotification::AllClearNotification(); };
  s.addNotification = [](const std::string& title, const std::string& message, int badge,
                         int64_t seconds, int id) {
    LocalNotification::AddScheduledNotification(title, message, badge, seconds, id);
  };
  s.takeInvitation = [](std::string& userId, std::string& transactionId) {
    scheme::SchemeManager* links = scheme::SchemeManager::Instance();
    // On false both strings are left untouched.
    if (!links) return false;
    links->GetSchemeData(userId, transactionId);
    return true;
  };
  s.networkReachable = [] { return platform::Reachability::Shared().IsReachable(); };
  return made;
}

}  // namespace

HomeServices& HomeServices::Shared() {
  return engine::ServiceSlot<HomeServices>::Get(BuildServices);
}

void HomeServices::Reset() {
  engine::ServiceSlot<HomeServices>::Install(nullptr);
}
