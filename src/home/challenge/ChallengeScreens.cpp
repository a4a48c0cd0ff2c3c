/*
 * Ties the popup kind popup::Challenge to its template and to the step that passes the record on
 * to ShowChallenge.
 */
#include "home/challenge/ChallengeScreens.h"

#include <memory>
#include <utility>

#include "data/model/EventRecords.h"
#include "home/challenge/Challenge.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

void RegisterChallengeScreens() {
  // Forwards to the function below, so both entry points register the same thing.
  RegisterChallengePopups(PopupRegistry::Shared());
}

void RegisterChallengePopups(PopupRegistry& registry) {
  registry.Register<popup::Challenge>(ChallengeTemplate(),
                                      [](Challenge& popup, std::shared_ptr<minChalleInfo> info) {
                                        popup.ShowChallenge(std::move(info));
                                      });
}
