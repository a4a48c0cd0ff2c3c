/*
 * Runs the come-back sheet from building to closing. The template lays out the frame and all four
 * day layouts hidden; Show then plays the voice line and reveals the layout that suits the number
 * of records held in GameData.
 */
#include "home/loginbonus/ComeBackLoginBonus.h"

#include <utility>

#include "data/GameData.h"
#include "data/model/userInfo.h"
#include "data/model/userLoginBonus.h"
#include "engine/scene/Node.h"
#include "services/audio/AudioManager.h"
#include "ui/PopupSounds.h"

void ComeBackLoginBonus::Show(PopupOkDelegate ok) {
  onOK = std::move(ok);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMemberVoice(voiceId);
  const auto& info = GameData::Instance()._userInfo;
  // No list: no days.
  if (!info || !info->userComeBackLoginBonusList) return;
  // ShowLayout picks from this array by index, so the order must be bonus1 to bonus4, the same as
  // in the template below.
  BonusLayout* layouts[4] = {&bonus1, &bonus2, &bonus3, &bonus4};
  loginbonusui::ShowLayout(layouts, goPanelMid.get(), goLayoutUnit.get(), goMessage.get(),
                           *info->userComeBackLoginBonusList);
}

void ComeBackLoginBonus::OnClose() {
  // A repeated tap on the close button ends here, so the sound and the callback run once.
  if (closed_) return;
  closed_ = true;
  popupsound::Button();
  // The callback is copied out before Close(), so nothing of this popup has to be read afterwards.
  PopupOkDelegate callback = onOK;
  Close();
  if (callback) callback();
}

engine::Template<ComeBackLoginBonus> ComeBackLoginBonusTemplate() {
  return {"ComeBackLoginBonus", [](engine::Node& root) -> ComeBackLoginBonus& {
            auto& self = root.AddComponent<ComeBackLoginBonus>();
            loginbonusui::SheetParts parts = loginbonusui::LayoutSheet(
                root, "カムバックログインボーナス", "おかえりなさい！ また一緒に遊ぼうね",
                [&self] { self.OnClose(); });
            self.goPanelMid = *parts.panelMid;
            self.goLayoutUnit = *parts.unit;
            self.goMessage = *parts.message;
            ComeBackLoginBonus::BonusLayout* layouts[4] = {&self.bonus1, &self.bonus2, &self.bonus3,
                                                           &self.bonus4};
            loginbonusui::BuildLayouts(
                *parts.unit,
                LoginBonusItemTemplate<ComeBackLoginBonusItem>("ComeBackLoginBonusItem", true),
                layouts);
            return self;
          }};
}
