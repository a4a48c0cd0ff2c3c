/*
 * Fills one sheet in either of two ways: a campaign's days in one of four layouts, or a birthday
 * with a banner, a card and a voice. The template builds both parts up front and hides the
 * birthday one; the Show call decides which is filled. The birthday path runs through callbacks,
 * each holding a Ref, so a reply for a popup that is gone finds null. The closed_ flag settles who
 * releases the voice's bundle: OnClose if it arrived before closing, the late callback itself if
 * it arrived after.
 */
#include "home/loginbonus/SpecialLoginBonus.h"

#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "home/loginbonus/BirthdayBonusItem.h"
#include "services/audio/AudioManager.h"
#include "services/image/WebImageLoader.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void SpecialLoginBonus::ShowSpecialLoginBonus(std::shared_ptr<userSpecialLoginBonus> special,
                                              PopupOkDelegate ok) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMemberVoice(specialLoginVoiceId);
  // Stored ahead of the data check, so a sheet without days still calls back when it is closed.
  onOK = std::move(ok);
  if (!special || !special->bonusList) return;
  BonusLayout* layouts[4] = {&bonus1, &bonus2, &bonus3, &bonus4};
  loginbonusui::ShowLayout(layouts, goPanelMid.get(), goLayoutUnit.get(), goMessage.get(),
                           *special->bonusList);
}

void SpecialLoginBonus::ShowBirthDayLoginBonus(std::shared_ptr<userBirthdayLoginBonus> birthday,
                                               PopupOkDelegate ok) {
  onOK = std::move(ok);
  if (goPanelMid) goPanelMid->SetActive(true);
  if (!birthday) return;
  if (!birthday->imageUrl.empty()) {
    // A Ref instead of a bare `this`: the download can outlast the popup, and the callback must
    // notice that.
    engine::Ref<SpecialLoginBonus> self(this);
    WebImageLoader::Ensure().Load(birthday->imageUrl, *this, [self](engine::SpritePtr sprite) {
      SpecialLoginBonus* popup = self.get();
      // A failed download leaves the banner empty.
      if (!popup || !sprite || !popup->birthDayItem) return;
      popup->birthDayItem->SetTextuer(sprite->texture);
    });
  }
  // goBirthDay is not shown here; that waits for the item's callback, which runs
  // OnLoadBirthDayCard.
  if (BirthdayBonusItem* item = birthDayItem.get()) {
    engine::Ref<SpecialLoginBonus> self(this);
    item->SetData(birthday, [self] {
      if (SpecialLoginBonus* popup = self.get()) popup->OnLoadBirthDayCard();
    });
  }
}

// The item's bonus names the card, and the card names the member whose voice is loaded. If either
// is missing, or the sheet was closed meanwhile, the birthday part stays hidden and no voice is
// requested.
void SpecialLoginBonus::OnLoadBirthDayCard() {
  BirthdayBonusItem* item = birthDayItem.get();
  if (!item || !item->bonus || closed_) return;
  MasterData* master = MasterData::Instance();
  std::shared_ptr<MstIdolCard> card =
      master && master->mstIdolCardList ? master->mstIdolCardList->FindByCardId(item->bonus->cardId)
                                        : nullptr;
  if (!card) return;
  if (AudioManager* audio = AudioManager::Instance()) {
    engine::Ref<SpecialLoginBonus> self(this);
    audio->LoadMemberVoiceOnce(
        card->memberId, birthDayLoginVoiceId, MemberVoiceSet::outGame,
        [self](AudioManager::Clip clip, const std::string& bundle) {
          SpecialLoginBonus* popup = self.get();
          if (!popup || popup->closed_) {
            // Arrived after the sheet was closed: nobody plays it.
            if (AudioManager* a = AudioManager::Instance(); a && !bundle.empty())
              a->UnloadMemberVoiceOnce(bundle);
            return;
          }
          // Kept even when the clip is null, so that OnClose still releases the bundle.
          popup->assetBundleName = bundle;
          if (AudioManager* a = AudioManager::Instance(); a && clip)
            a->PlayVoice(clip, false, 1, 0);
        },
        this);
  }
  if (goBirthDay) goBirthDay->SetActive(true);
}

// Acts once: a second tap returns before the sound, the release and the callback.
void SpecialLoginBonus::OnClose() {
  if (closed_) return;
  closed_ = true;
  popupsound::Button();
  if (!assetBundleName.empty()) {
    if (AudioManager* audio = AudioManager::Instance())
      audio->UnloadMemberVoiceOnce(assetBundleName);
    assetBundleName.clear();
  }
  // Copied before Close, so the call after it reads no member of the popup.
  PopupOkDelegate callback = onOK;
  Close();
  if (callback) callback();
}

engine::Template<SpecialLoginBonus> SpecialLoginBonusTemplate() {
  return {
      "SpecialLoginBonus", [](engine::Node& root) -> SpecialLoginBonus& {
        auto& self = root.AddComponent<SpecialLoginBonus>();
        loginbonusui::SheetParts parts = loginbonusui::LayoutSheet(
            root, "スペシャルログインボーナス", "期間限定のボーナスをプレゼント！",
            [&self] { self.OnClose(); });
        self.goPanelMid = *parts.panelMid;
        self.goLayoutUnit = *parts.unit;
        self.goMessage = *parts.message;
        SpecialLoginBonus::BonusLayout* layouts[4] = {&self.bonus1, &self.bonus2, &self.bonus3,
                                                      &self.bonus4};
        loginbonusui::BuildLayouts(
            *parts.unit,
            LoginBonusItemTemplate<SpecialLoginBonusItem>("SpecialLoginBonusItem", true), layouts);
        engine::Node& birthday = ui::Box(root, "goBirthDay", {.pos = {0, 40}, .size = {600, 600}});
        BirthdayBonusItem* item = nullptr;
        BuildBirthdayBonusItem(birthday, item);
        self.birthDayItem = *item;
        popupui::Text(birthday, "txtBirthDay", {.pos = {0, -230}, .size = {560, 50}}, 30,
                      "お誕生日おめでとう！");
        // The campaign path leaves this node alone; OnLoadBirthDayCard turns it on once the card
        // is known.
        birthday.SetActive(false);
        self.goBirthDay = birthday;
        return self;
      }};
}
