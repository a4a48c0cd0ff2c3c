/*
 * Drives the daily and the subscription sheet, two popups with the same seven-slot grid and the
 * same closing steps. They differ in when they read the player's list from GameData: the daily
 * sheet while its template is being built, the subscription sheet in Show.
 */
#include "home/loginbonus/LoginBonus.h"

#include <utility>

#include "data/GameData.h"
#include "data/model/userInfo.h"
#include "data/model/userLoginBonus.h"
#include "engine/scene/Node.h"
#include "home/loginbonus/LoginBonusItem.h"
#include "home/loginbonus/LoginBonusLayout.h"
#include "home/loginbonus/SubscriptionLoginBonus.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"

namespace {

void PlayVoice(int voiceId) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMemberVoice(voiceId);
}

// Closes `popup` once and then calls its callback.
template <class P>
void CloseSheet(P& popup, bool& closed) {
  if (closed) return;
  // Set before the callback runs, so a close request made from inside it returns at once.
  closed = true;
  popupsound::Button();
  // A local copy, since the popup should not be touched once Close() has been called.
  PopupOkDelegate callback = popup.onOK;
  popup.Close();
  if (callback) callback();
}

engine::Node& Days(engine::Node& root) {
  return ui::Box(root, "days", {.pos = {0, 60}, .size = {600, 500}});
}

}  // namespace

void LoginBonus::Fill() {
  const auto& info = GameData::Instance()._userInfo;
  if (!info || !info->userLoginBonusList) return;
  // `true` hides the slots without a record: with 5 records, the last 2 of the 7 disappear.
  loginbonusui::Fill(items, *info->userLoginBonusList, true);
}

void LoginBonus::Show(PopupOkDelegate ok) {
  onOK = std::move(ok);
  // No filling here, because the template has already called Fill(). The daily list must therefore
  // be in GameData before the popup is instantiated.
  PlayVoice(voiceId);
}

void LoginBonus::OnClose() {
  // `closed_` is private, so the shared helper gets it by reference.
  CloseSheet(*this, closed_);
}

void SubscriptionLoginBonus::Show(PopupOkDelegate ok) {
  onOK = std::move(ok);
  PlayVoice(voiceId);
  const auto& info = GameData::Instance()._userInfo;
  if (!info || !info->userSsLoginBonusList) return;
  loginbonusui::Fill(items, *info->userSsLoginBonusList, true);
}

void SubscriptionLoginBonus::OnClose() {
  CloseSheet(*this, closed_);
}

engine::Template<LoginBonus> LoginBonusTemplate() {
  return {"LoginBonus", [](engine::Node& root) -> LoginBonus& {
            auto& self = root.AddComponent<LoginBonus>();
            loginbonusui::Frame(root, "ログインボーナス", [&self] { self.OnClose(); });
            // Seven slots at 4 per row give rows of 4 and 3, at heights 160 and 0.
            self.items = loginbonusui::Slots(
                Days(root), LoginBonusItemTemplate<LoginBonusItem>("LoginBonusItem", false),
                loginbonusui::kFixedSlots, 4, 160);
            // Has to follow the Slots call, as Fill() walks `items` and would do nothing on an
            // empty vector.
            self.Fill();
            return self;
          }};
}

engine::Template<SubscriptionLoginBonus> SubscriptionLoginBonusTemplate() {
  return {"SubscriptionLoginBonus", [](engine::Node& root) -> SubscriptionLoginBonus& {
            auto& self = root.AddComponent<SubscriptionLoginBonus>();
            loginbonusui::Frame(root, "プレミアムログインボーナス", [&self] { self.OnClose(); });
            self.items = loginbonusui::Slots(Days(root),
                                             LoginBonusItemTemplate<SubscriptionLoginBonusItem>(
                                                 "SubscriptionLoginBonusItem", false),
                                             loginbonusui::kFixedSlots, 4, 160);
            return self;
          }};
}
