/*
 * Builds the lock-box popup and the pieces it makes at run time: a key option, the exchange link,
 * the middle view and the opening clip. LockBoxTemplate lays out the fixed panel and only stores
 * the templates of those pieces; LockBox instantiates them later under goElementNode and the two
 * goParent nodes. Each builder fills its component's references as it makes the nodes and ties
 * button taps and clip events to that component's methods. Pictures, labels and rows that depend
 * on data are left blank here.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "home/lockbox/LockBox.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/card/Common_Card.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

namespace {

const engine::Color kStage = engine::Color::FromRGBA8(0x3A, 0x2A, 0x50);
const engine::Color kRow = engine::Color::FromRGBA8(0xF2, 0xE4, 0xD0);

// Shared by the reward view and the opening clip, so a won card has the same small form in both.
RewardCardTemplate CardReward() {
  return Common_CardRewardTemplate(Common_CardTemplate(Common_Card_Base::card_small));
}

engine::Template<LockBoxChallengKey> ChallengKeyTemplate() {
  return {"LockBoxChallengKey", [](engine::Node& root) -> LockBoxChallengKey& {
            ui::Rect{.size = {96, 110}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<LockBoxChallengKey>();
            auto& btn = ui::Button(root, "btn", ui::Fill(), nullptr);
            if (auto* image = btn.node().GetComponent<engine::Image>()) image->SetColor(kRow);
            // A tap goes through OnChalleng to the callback given by SetKey, which ends in
            // LockBox::Challenge with this option's kind and count.
            btn.onClick.AddListener([&self] { self.OnChalleng(); });
            self.btn = btn;
            // The picture and number show through to the button under them.
            auto& key = ui::Image(root, "imgKey", {.pos = {0, 14}, .size = {72, 72}}, nullptr,
                                  engine::Color::white());
            key.raycastTarget = false;
            self.imgKey = key;
            auto& num = ui::Box(root, "imgNum", {.pos = {0, -38}, .size = {60, 30}})
                            .AddComponent<ImageNumber>();
            num.spr_numbers = headerart::Digits();
            // SetKey keeps this colour and lowers only its alpha to 0.5 when too few keys are
            // held.
            num.SetColor(engine::Color::FromRGBA8(0x53, 0x37, 0x00));
            num.raycastTarget = false;
            self.imgNum = num;
            return self;
          }};
}

engine::Template<LockBoxExchangeKey> ExchangeKeyTemplate() {
  return {"LockBoxExchangeKey", [](engine::Node& root) -> LockBoxExchangeKey& {
            ui::Rect{.size = {96, 110}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<LockBoxExchangeKey>();
            popupui::CaptionButton(root, "btn", ui::Fill(), "カギ\n交換", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnKeyExchange(); });
            return self;
          }};
}

engine::Template<LockBoxElement> ElementTemplate() {
  return {"LockBoxElement", [](engine::Node& root) -> LockBoxElement& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<LockBoxElement>();

            engine::Node& nothing = ui::Box(root, "elementNothing", ui::Fill());
            ui::Image(nothing, "imgEmpty", {.pos = {0, 50}, .size = {220, 180}},
                      headerart::Load("lockbox/box_0"), engine::Color::white());
            popupui::CaptionButton(nothing, "btnGamePlay", {.pos = {0, -110}, .size = {340, 70}},
                                   "対戦してボックスを集める")
                .onClick.AddListener([&self] { self.OnPlayGame(); });
            self.elementNothing = nothing.AddComponent<ElementNothing>();

            engine::Node& boxNode = ui::Box(root, "elementBox", ui::Fill());
            auto& box = boxNode.AddComponent<ElementBox>();
            box.imgBox = ui::Image(boxNode, "imgBox", {.pos = {0, 30}, .size = {240, 200}}, nullptr,
                                   engine::Color::white());
            // The position is the box type: 1 is the gold box and 2 the rainbow box in
            // SetBoxData's texts. A type of 3 falls outside this list, and SetData then shows no
            // picture.
            box.spBoxs = {headerart::Load("lockbox/box_0"), headerart::Load("lockbox/box_1"),
                          headerart::Load("lockbox/box_2")};
            ui::Label(boxNode, "txtLimit", {.pos = {-70, -120}, .size = {160, 40}}, 22,
                      "<color=#FFFFFF>残り時間</color>");
            box.txtTime = ui::Label(boxNode, "txtTime", {.pos = {70, -120}, .size = {140, 44}}, 30);
            box.txtTime->SetColor(engine::Color::white());
            self.elementBox = box;

            engine::Node& getNode = ui::Box(root, "elementGetItem", ui::Fill());
            auto& get = getNode.AddComponent<ElementGetItem>();
            get.imgItem = ui::Image(getNode, "imgItem", {.pos = {0, 40}, .size = {140, 140}},
                                    nullptr, engine::Color::white());
            get.cardNode = ui::Box(getNode, "cardNode", {.pos = {0, 58}, .size = {160, 224}});
            get.prefabCommon_Card = CardReward();
            get.txtAmount =
                ui::Label(getNode, "txtAmount", {.pos = {0, -92}, .size = {200, 40}}, 28, "");
            get.txtDescription =
                ui::Label(getNode, "txtDescription", {.pos = {0, -135}, .size = {440, 40}}, 24, "");
            self.elementGetItem = get;

            // The views start hidden to match state -1; ChangeState then activates one. Left
            // active, they would lie over each other until the first change.
            nothing.SetActive(false);
            boxNode.SetActive(false);
            getNode.SetActive(false);
            return self;
          }};
}

engine::Template<LockBoxAnimation> AnimationTemplate() {
  return {"LockBoxAnimation", [](engine::Node& root) -> LockBoxAnimation& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<LockBoxAnimation>();
            ui::Image(root, "box", {.pos = {0, 30}, .size = {240, 200}},
                      headerart::Load("lockbox/box_open"), engine::Color::white());
            // Both reward forms hang under this node, so the clip's single scale track grows
            // whichever one StartAnimation activated. After a failed try neither is active and the
            // scaling shows nothing.
            engine::Node& reward = ui::Box(root, "reward", {.pos = {0, 40}, .size = {200, 200}});
            self.goItem = ui::Box(reward, "goItem", ui::Fill());
            self.imgReward = ui::Image(*self.goItem, "imgReward", {.size = {140, 140}}, nullptr,
                                       engine::Color::white());
            self.goCard = ui::Box(reward, "goCard", ui::Fill());
            self.cardNode = ui::Box(*self.goCard, "cardNode", {.size = {140, 190}});
            self.prefabCommon_Card = CardReward();

            auto& animator = root.AddComponent<engine::Animator>();
            // The parameter names here and the state name "open" must match the strings
            // StartAnimation uses.
            animator.AddInt("boxType");
            animator.AddBool("open");
            animator.AddState("stay", nullptr);
            auto clip = std::make_shared<engine::AnimationClip>("open", 2.0f);
            // The box rocks by 8 to each side and is level again at 0.6, the moment of the unlock
            // sound.
            clip->Rotation("box", {{0, {0, 0, 0}},
                                   {0.15f, {0, 0, 8}},
                                   {0.3f, {0, 0, -8}},
                                   {0.45f, {0, 0, 8}},
                                   {0.6f, {0, 0, 0}}});
            // The reward stays at zero width and height until 0.9, then grows to full size by 1.3,
            // passing it briefly because of OutBack. It holds until the clip ends at 2.0, which
            // leaves 0.7 to look at it.
            clip->Scale(
                "reward",
                {{0, {0, 0, 1}}, {0.9f, {0, 0, 1}}, {1.3f, {1, 1, 1}, engine::Ease::OutBack}});
            clip->Event(0.6f, "PlayUnlockSE");
            clip->Event(0.9f, "PlayOpenSE");
            // The owner depends on this event: through it LockBox::EndAnimation clears isOpening
            // and shows the result. Without it the clip would stay in place and key taps would be
            // ignored. Placed before 1.3, it would cut the reward off while it is still growing.
            clip->Event(2.0f, "EndAnimation");
            animator.AddState("open", clip);
            // Clip events are matched to their handlers by name, so a renamed event needs the same
            // change here.
            animator.OnEvent("PlayUnlockSE", [&self] { self.PlayUnlockSE(); });
            animator.OnEvent("PlayOpenSE", [&self] { self.PlayOpenSE(); });
            animator.OnEvent("EndAnimation", [&self] { self.EndAnimation(); });
            self.animator = animator;
            return self;
          }};
}

LockBox::LockBoxKey KeyRow(engine::Node& root, const char* name, const char* caption, float y) {
  LockBox::LockBoxKey key;
  engine::Node& row = ui::Box(root, name, {.pos = {0, y}, .size = {560, 150}});
  ui::Image(row, "bg", ui::Fill(), nullptr, kRow);
  popupui::Text(row, "caption", {.pos = {-150, 55}, .size = {220, 34}}, 22, caption);
  key.txtKeyValue = popupui::Text(row, "txtKeyValue", {.pos = {150, 55}, .size = {200, 34}}, 24);
  // Options are 96 wide, so five take 480 of the 540 before gaps and a sixth would need 576. In
  // the gold row the exchange link takes one of these places.
  engine::Node& options = ui::Box(row, "goParent", {.pos = {0, -14}, .size = {540, 110}});
  ui::Row(options, 10);
  key.goParent = options;
  key.goNothing =
      popupui::Text(row, "goNothing", {.pos = {0, -14}, .size = {400, 40}}, 22, "カギがありません")
          .node();
  return key;
}

}  // namespace

engine::Template<LockBox> LockBoxTemplate() {
  return {
      "LockBox", [](engine::Node& root) -> LockBox& {
        auto& self = root.AddComponent<LockBox>();
        popupui::Panel(root, {600, 1000});
        popupui::Text(root, "txtTitle", {.pos = {0, 455}, .size = {300, 50}}, 32, "ロックボックス");
        auto& info =
            popupui::CaptionButton(root, "btnInfo", {.pos = {-220, 455}, .size = {120, 56}}, "詳細",
                                   popupui::kButtonQuiet);
        info.onClick.AddListener([&self] { self.OnLockBoxInfo(); });
        auto& close =
            popupui::CaptionButton(root, "btnClose", {.pos = {220, 455}, .size = {120, 56}},
                                   "閉じる", popupui::kButtonQuiet);
        close.onClick.AddListener([&self] { self.OnClose(); });
        self.txtDetails =
            popupui::Text(root, "txtDetails", {.pos = {0, 405}, .size = {540, 36}}, 22);
        popupui::Text(root, "captionOpen", {.pos = {-200, 362}, .size = {150, 34}}, 20, "開けた数");
        self.txtboxOpenCnt =
            popupui::Text(root, "txtboxOpenCnt", {.pos = {-90, 362}, .size = {80, 34}}, 24);
        popupui::Text(root, "captionTicket", {.pos = {80, 362}, .size = {180, 34}}, 20,
                      "エントリー券");
        self.txtTicketCnt =
            popupui::Text(root, "txtTicketCnt", {.pos = {210, 362}, .size = {80, 34}}, 24);
        self.txtInfo = popupui::Text(root, "txtInfo", {.pos = {0, 310}, .size = {560, 60}}, 22);

        ui::Image(root, "stage", {.pos = {0, 95}, .size = {560, 360}}, nullptr, kStage);
        // The backdrop is a separate node, not a child of goElementNode, because ShowLockBox
        // destroys everything under goElementNode at each rebuild.
        self.goElementNode = ui::Box(root, "goElementNode", {.pos = {0, 95}, .size = {560, 360}});
        // Stored, not built: the middle view is made by ShowLockBox and the clip by OnOpenLockbox,
        // so the stage is empty until the popup gets its data.
        self.prefabLockBoxElement = ElementTemplate();
        self.prefabLockBoxAnimation = AnimationTemplate();

        // Each row is 150 high and the two lie 165 apart, which leaves 15 between them.
        self.keySilver = KeyRow(root, "keySilver", "シルバーキー", -170);
        self.keyGold = KeyRow(root, "keyGold", "ゴールドキー", -335);
        self.prefabLockBoxChallengKey = ChallengKeyTemplate();
        self.prefabLockBoxExchangeKey = ExchangeKeyTemplate();
        // Silver first, then gold, in both lists: SetKeyDatas takes entry type - 1, so another
        // order would put the wrong key on the options.
        self.enableKeys = {headerart::Load("lockbox/key_silver_on"),
                           headerart::Load("lockbox/key_gold_on")};
        self.disableKeys = {headerart::Load("lockbox/key_silver_off"),
                            headerart::Load("lockbox/key_gold_off")};

        popupui::CaptionButton(root, "btnPresentPage", {.pos = {0, -452}, .size = {360, 60}},
                               "キャンペーンページ")
            .onClick.AddListener([&self] { self.OnPresentPage(); });
        return self;
      }};
}
