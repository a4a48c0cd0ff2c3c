/*
 * Builds and draws one day of a login-bonus sheet. The template creates the reward icon, stamp and
 * effects hidden, SetData switches on what the day needs, and Update later starts the stamp
 * animation. The state shared between the last two is `today`, `isSetState` and whether the
 * animator is enabled. One template body serves all the day types, with the card parts compiled in
 * only where the type has them.
 */
#include "home/loginbonus/LoginBonusItem.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "home/loginbonus/SpecialLoginBonusItem.h"
#include "services/icons/RewardManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"

// Card handling goes through the virtual CardNode and CardTemplate, so one method serves days with
// and without a card.
void LoginBonusItem::SetData(int type, int cnt, int id, const std::string& desc, bool get,
                             bool isToday) {
  today = isToday;
  // Cleared on each fill so that Update sends the animator its value again.
  isSetState = false;
  if (engine::Node* card = CardNode()) {
    // A day filled again shows only its own card.
    std::vector<engine::Node*> old;
    // The children are gathered first, so destroying them cannot disturb the index loop.
    for (std::size_t i = 0; i < card->childCount(); ++i)
      old.push_back(card->GetChild(i));
    for (engine::Node* n : old) {
      // Hidden before being destroyed, so the old card is out of sight even if its removal takes
      // effect later.
      n->SetActive(false);
      n->Destroy();
    }
  }
  const engine::Template<Common_Card>* tmpl = CardTemplate();
  // A day without a card template passes an empty RewardCardTemplate and a null node instead.
  RewardManager::SetReward(type, cnt, id, icon_item.get(),
                           tmpl ? Common_CardRewardTemplate(*tmpl) : RewardCardTemplate{},
                           CardNode());
  if (icon_get) icon_get->SetActive(get);
  // Also the gate for Update: a day not yet received keeps its animator disabled and never gets a
  // "login" value.
  if (animator) animator->SetEnabled(get);
  if (particle) particle->SetActive(isToday);
  if (img_eff) img_eff->SetActive(isToday);
  if (text_desc) text_desc->text = desc;
}

void LoginBonusItem::Update() {
  if (isSetState || !animator || !animator->enabled()) return;
  // 1 leads to "stamp_today" and 2 to "stamp". A record with loginType 2 arrives as get and today,
  // giving 1; any other non-zero type gives 2.
  animator->SetInteger("login", today ? 1 : 2);
  isSetState = true;
}

void SpecialLoginBonusItem::SetData(std::shared_ptr<userSpecialLoginBonus::Bonus> record, bool get,
                                    bool isToday) {
  bonus = std::move(record);
  // A null record clears `bonus` but leaves the day drawn as before.
  if (!bonus) return;
  // The base class must be named, because this class's own SetData hides the longer one.
  LoginBonusItem::SetData(bonus->rewardType, bonus->rewardCnt, bonus->rewardId, bonus->description,
                          get, isToday);
}

template <class T>
engine::Template<T> LoginBonusItemTemplate(const char* name, bool withCard) {
  return {
      name, [withCard](engine::Node& root) -> T& {
        ui::Rect{.size = {112, 150}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<T>();
        root.AddComponent<engine::Image>().SetColor(engine::Color::white());
        engine::Image& eff =
            ui::Image(root, "img_eff", ui::Fill(), headerart::Load("loginbonus/today"));
        eff.raycastTarget = false;
        eff.node().SetActive(false);
        self.img_eff = eff.node();
        engine::Image& icon =
            ui::Image(root, "icon_item", {.pos = {0, 18}, .size = {80, 80}}, nullptr);
        icon.node().SetActive(false);
        self.icon_item = icon;
        // Needed at compile time: `prefabCard` and `goCard` do not exist in the plain day types,
        // which would fail to build otherwise. For those types `withCard` has no effect.
        if constexpr (std::is_base_of_v<ComeBackLoginBonusItem, T>) {
          if (withCard) {
            self.prefabCard = Common_CardTemplate(Common_Card_Base::card_small, {.size = {64, 90}});
            self.goCard = ui::Box(root, "goCard", {.pos = {0, 18}, .size = {64, 90}});
          }
        }
        engine::Text& desc =
            popupui::Text(root, "text_desc", {.pos = {0, -50}, .size = {108, 46}}, 15);
        desc.alignment = engine::TextAnchor::MiddleCenter;
        self.text_desc = desc;
        engine::Image& stamp = ui::Image(root, "icon_get", {.pos = {24, 30}, .size = {64, 64}},
                                         headerart::Load("loginbonus/stamp_get"),
                                         engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF, 0xE0));
        stamp.raycastTarget = false;
        ui::Label(stamp.node(), "txtGet", ui::Fill(), 20, "GET").alignment =
            engine::TextAnchor::MiddleCenter;
        auto& anim = stamp.node().AddComponent<engine::Animator>();
        // The name must match the one Update sets, and the one in both transitions below.
        anim.AddInt("login");
        anim.AddState("idle", nullptr);
        anim.AddState("stamp_today", nullptr);
        anim.AddState("stamp", nullptr);
        anim.AddTransition({.from = "idle",
                            .to = "stamp_today",
                            .conditions = {{"login", engine::Animator::ConditionMode::Equals, 1}}});
        anim.AddTransition({.from = "idle",
                            .to = "stamp",
                            .conditions = {{"login", engine::Animator::ConditionMode::Equals, 2}}});
        // Stays off until SetData enables it for a received day.
        anim.SetEnabled(false);
        stamp.node().SetActive(false);
        self.icon_get = stamp.node();
        self.animator = anim;
        engine::Image& spark = ui::Image(root, "particle", {.pos = {-40, 58}, .size = {24, 24}},
                                         headerart::Load("loginbonus/particle"));
        spark.raycastTarget = false;
        spark.node().SetActive(false);
        self.particle = spark.node();
        return self;
      }};
}

// The template's body lives in this source file, so each day type used elsewhere needs its own
// instantiation here or it will not link.
template engine::Template<LoginBonusItem> LoginBonusItemTemplate<LoginBonusItem>(const char*, bool);
template engine::Template<SubscriptionLoginBonusItem>
LoginBonusItemTemplate<SubscriptionLoginBonusItem>(const char*, bool);
template engine::Template<ComeBackLoginBonusItem> LoginBonusItemTemplate<ComeBackLoginBonusItem>(
    const char*, bool);
template engine::Template<SpecialLoginBonusItem> LoginBonusItemTemplate<SpecialLoginBonusItem>(
    const char*, bool);
