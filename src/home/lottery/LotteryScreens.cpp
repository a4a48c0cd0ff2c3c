/*
 * Ties each lottery popup kind to its template and to a function that hands the given lotteryInfo
 * to the popup's show method. The start-up entry only passes the shared registry on, so both
 * entries register the same kinds.
 */
#include "home/lottery/LotteryScreens.h"

#include <memory>
#include <utility>

#include "data/model/EventRecords.h"
#include "home/lottery/Lottery.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

void RegisterLotteryScreens() {
  RegisterLotteryPopups(PopupRegistry::Shared());
}

void RegisterLotteryPopups(PopupRegistry& registry) {
  registry.Register<popup::Lottery>(LotteryTemplate(),
                                    [](Lottery& popup, std::shared_ptr<lotteryInfo> info) {
                                      popup.ShowLottery(std::move(info));
                                    });
  registry.Register<popup::LotteryResult>(
      LotteryResultTemplate(), [](LotteryResult& popup, std::shared_ptr<lotteryInfo> info) {
        popup.ShowResult(std::move(info));
      });
}
