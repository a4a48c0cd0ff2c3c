/*
 * Builds the node trees of the ticket selection popups, their help pages and the heart
 * confirmation, and stores the widgets that change later in the fields of the component on the
 * root. A template here is a name with a function that gets an empty root, adds the component,
 * hangs children below it and returns the component. Both selection variants run BuildCommon first
 * and then add their own bet area, so the panel lies beneath it all. Sibling order matters
 * throughout, because a later child lies over an earlier one and takes its taps. The counts and
 * most pictures start empty and get their values from the component's methods.
 */
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/canvas/Selectable.h"

#include "home/ItemSelect.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

namespace {

const engine::Color kTicket = engine::Color::FromRGBA8(0xF0, 0xC0, 0x40);
const engine::Color kOff = engine::Color::FromRGBA8(0xB0, 0xA8, 0xB0);
const engine::Color kHeart = engine::Color::FromRGBA8(0xF0, 0x40, 0x70);
// The alpha of 0xA0 keeps the mark translucent: it is laid over the ticket pictures, and an opaque
// one would cover them.
const engine::Color kMark = engine::Color::FromRGBA8(0x40, 0xC0, 0x60, 0xA0);

engine::Template<ItemSelectItem> ItemTemplate() {
  return {"ItemSelectItem", [](engine::Node& root) -> ItemSelectItem& {
            // The root gives itself a size because tickets are made one by one from this template;
            // 110 is also the height of the two row boxes in BuildCommon.
            ui::Rect{.size = {110, 110}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<ItemSelectItem>();
            // Both pictures fill the same area, so which of them is active decides whether the
            // ticket looks held or not.
            self.imgIconInactive = ui::Image(root, "imgIconInactive", ui::Fill(8),
                                             headerart::Load("home/ticket_off"), kOff)
                                       .node();
            self.imgIconActive = ui::Image(root, "imgIconActive", ui::Fill(8),
                                           headerart::Load("home/ticket_on"), kTicket)
                                     .node();
            self.object_selected =
                ui::Image(root, "object_selected", ui::Fill(), nullptr, kMark).node();
            self.txtNum = popupui::Text(root, "txtNum", {.pos = {32, 30}, .size = {60, 40}}, 22);
            // The labels share one position, so at most one may be active at a time. Their order
            // is the index that UpdateBonus takes: 0 gives "UP!" and 1 gives "UP!!". Both start
            // hidden.
            for (int i = 0; i < 2; ++i) {
              engine::Node& b =
                  ui::Label(root, "bonus" + std::to_string(i), {.pos = {0, 40}, .size = {100, 26}},
                            18, i == 0 ? "UP!" : "UP!!")
                      .node();
              b.SetActive(false);
              self.bonus.emplace_back(b);
            }
            // Last, so that it lies over the pictures and takes the taps.
            auto& btn = ui::Button(root, "btn", ui::Fill(), nullptr);
            // Alpha 0 makes the button invisible while its image stays in place as the tap area.
            // Deactivating the node instead would take the taps away too.
            if (auto* image = btn.node().GetComponent<engine::Image>())
              image->SetColor(engine::Color{1, 1, 1, 0});
            // The component is captured by reference. That holds because the button sits below the
            // component's own node and goes away with it.
            btn.onClick.AddListener([&self] { self.OnClick(); });
            return self;
          }};
}

// Builds one class ticket and returns its references by value for the caller to store. The
// listener therefore captures the popup and the daifugo flag, never the local n, which is gone
// once the function returns. The bonus list stays empty for these tickets.
ItemSelectBase::Narisumasi Toggle(engine::Node& root, ItemSelectBase& self, const char* name,
                                  const char* caption, float x, bool daifugo) {
  ItemSelectBase::Narisumasi n;
  engine::Node& box = ui::Box(root, name, {.pos = {x, 60}, .size = {200, 80}});
  // Neither picture has a sprite, so the colour alone tells the two states apart. The caption and
  // the count are added after them to stay readable on top.
  n.iconInactive = ui::Image(box, "iconInactive", ui::Fill(4), nullptr, kOff).node();
  n.iconActive = ui::Image(box, "iconActive", ui::Fill(4), nullptr, kTicket).node();
  ui::Label(box, "txt", {.pos = {-18, 0}, .size = {160, 40}}, 20, caption);
  n.txtNum = popupui::Text(box, "txtNum", {.pos = {80, -22}, .size = {50, 40}}, 22);
  n.selected = ui::Image(box, "selected", ui::Fill(), nullptr, kMark).node();
  // No class ticket is chosen at the start, so the mark is hidden until the component switches it
  // on.
  n.selected->SetActive(false);
  // Last, so that it lies over the pictures and takes the taps.
  auto& btn = ui::Button(box, "btn", ui::Fill(), nullptr);
  if (auto* image = btn.node().GetComponent<engine::Image>())
    image->SetColor(engine::Color{1, 1, 1, 0});
  // One handler serves both class tickets; the captured flag tells it which was tapped, true for
  // daifugo and false for fugo.
  btn.onClick.AddListener([&self, daifugo] { self.OnSelectNarisumasi(daifugo); });
  return n;
}

// What both variants share: the heading, the mode and class pictures, the
// two ticket rows, the class tickets and the play, back and exchange
// buttons.
void BuildCommon(engine::Node& root, ItemSelectBase& self) {
  popupui::Panel(root, {600, 880});
  // Only the ticket template is stored here. The two row boxes below are left empty, since how
  // many tickets they hold is not known while the popup is being built.
  self.prefabItemSelectItem = ItemTemplate();
  popupui::Text(root, "txtTitle", {.pos = {0, 400}, .size = {520, 50}}, 30, "アイテム選択");
  self.imgGamePlay = ui::Image(root, "imgGamePlay", {.pos = {-180, 340}, .size = {180, 50}},
                               nullptr, engine::Color::white());
  // The position is the meaning: index 0 is the offline picture and index 1 the online one, so the
  // two must not be swapped.
  self.spGamePlays = {headerart::Load("home/gameplay_single"),
                      headerart::Load("home/gameplay_multi")};
  self.imgClass = ui::Image(root, "imgClass", {.pos = {180, 340}, .size = {80, 80}}, nullptr);
  // Class code c ends up at index c - 1, so code 4 loads "home/class_on_4" into index 3. The loop
  // appends, which relies on the list of a newly added component being empty.
  for (int code = 1; code <= 5; ++code)
    self.spClasses.push_back(headerart::Load("home/class_on_" + std::to_string(code)));
  popupui::Text(root, "txtCoin", {.pos = {0, 280}, .size = {520, 36}}, 22, "コインUPチケット");
  self.nodeCoinUpTicketItems =
      ui::Box(root, "CoinUpTickets", {.pos = {0, 210}, .size = {520, 110}});
  popupui::Text(root, "txtExp", {.pos = {0, 140}, .size = {520, 36}}, 22, "経験値UPチケット");
  self.nodeCardExpUpTicketItems =
      ui::Box(root, "CardExpUpTickets", {.pos = {0, 70}, .size = {520, 110}});
  // The tickets are placed relative to this box. Toggle uses y 60, which with the box at -100 puts
  // them at -40 on the popup, clear of the bet areas further down.
  engine::Node& classes = ui::Box(root, "Classes", {.pos = {0, -100}, .size = {520, 160}});
  self.narisumasiDaifugo = Toggle(classes, self, "narisumasiDaifugo", "大富豪チケット", -120, true);
  self.narisumasiFugo = Toggle(classes, self, "narisumasiFugo", "富豪チケット", 120, false);
  // The buttons bind to the base class, whose OnPlay, OnCancel and OnExchange serve both variants.
  // Handlers that exist in one variant only are bound in that variant's own template.
  popupui::CaptionButton(root, "btnPlay", {.pos = {0, -330}, .size = {300, 90}}, "スタート")
      .onClick.AddListener([&self] { self.OnPlay(); });
  popupui::CaptionButton(root, "btnCancel", {.pos = {-220, -400}, .size = {120, 56}}, "戻る",
                         popupui::kButtonQuiet)
      .onClick.AddListener([&self] { self.OnCancel(); });
  popupui::CaptionButton(root, "btnExchange", {.pos = {220, -400}, .size = {120, 56}}, "交換所",
                         popupui::kButtonQuiet)
      .onClick.AddListener([&self] { self.OnExchange(); });
}

// A counter of number pictures.
ImageNumber& Counter(engine::Node& parent, const char* name, const ui::Rect& rect) {
  // The digit pictures are set at once, so a caller has only to place the counter and later give
  // it a number.
  auto& n = ui::Box(parent, name, rect).AddComponent<ImageNumber>();
  n.spr_numbers = headerart::Digits();
  return n;
}

// Works for any popup type that has an OnClose method, which lets the two help pages share one
// layout and differ in type, name and text.
template <class Popup>
engine::Template<Popup> HelpTemplate(const char* name, const char* body) {
  // The lambda keeps the pointer and not a copy of the text, and it runs later, when the popup is
  // made. The body must therefore be a string literal or something else that lives as long as the
  // template.
  return {name, [body](engine::Node& root) -> Popup& {
            popupui::Panel(root, {520, 520});
            auto& self = root.AddComponent<Popup>();
            popupui::Text(root, "txtBody", {.size = {460, 380}}, 22, body);
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -200}, .size = {200, 64}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}

}  // namespace

engine::Template<ItemSelect> ItemSelectTemplate() {
  return {"ItemSelect", [](engine::Node& root) -> ItemSelect& {
            auto& self = root.AddComponent<ItemSelect>();
            // Comes before the bet widgets because it creates the panel; built afterwards, the
            // panel would lie over them.
            BuildCommon(root, self);
            self.prefabItemSelectInfo = ItemSelectInfoTemplate();
            self.prefabItemSelectConfirm = ItemSelectConfirmTemplate();
            // The bet rows: row 0 for a limit of 2 (or any other), row 1 for 3.
            for (int row = 0; row < 2; ++row) {
              // Both rows are built at the same place and differ in the number of hearts, so only
              // the one that fits the bet limit should be shown.
              ItemSelect::BetHeart bet;
              engine::Node& parent = ui::Box(root, "betHearts" + std::to_string(row),
                                             {.pos = {0, -170}, .size = {400, 70}});
              bet.goParent = parent;
              const int hearts = row == 0 ? 2 : 3;
              for (int k = 0; k < hearts; ++k) {
                // Centres the row with a step of 80: two hearts land at x -40 and 40, three at
                // -80, 0 and 80. The index k is also the heart's place in goHeart.
                bet.goHeart.emplace_back(
                    ui::Image(parent, "goHeart" + std::to_string(k),
                              {.pos = {-80.0f * (hearts - 1) / 2 + 80.0f * k, 0}, .size = {60, 56}},
                              headerart::Load("home/heart"), kHeart)
                        .node());
              }
              // The component can hold a BetHeart pointer into this vector. Adding a row later
              // could move the elements and leave that pointer dangling, so all rows are added
              // here, while it is still null.
              self.betHearts.push_back(std::move(bet));
            }
            self.goBetBonus = ui::Box(root, "goBetBonus", {.pos = {0, -120}, .size = {10, 10}});
            popupui::CaptionButton(root, "btnHeartBet", {.pos = {200, -170}, .size = {120, 64}},
                                   "ベット")
                .onClick.AddListener([&self] { self.OnHeartBet(); });
            // The hearts left after the bet and the heart items, each
            // after what it counts.
            popupui::Text(root, "txtHeartCntLabel", {.pos = {-190, -240}, .size = {110, 36}}, 20,
                          "ハート");
            // The label is a separate node, so an update can replace the whole text with the bare
            // number.
            self.txtHeartCnt =
                popupui::Text(root, "txtHeartCnt", {.pos = {-115, -240}, .size = {60, 36}}, 24);
            popupui::Text(root, "txtHeartItemCntLabel", {.pos = {95, -240}, .size = {150, 36}}, 20,
                          "ハートアイテム");
            self.txtHeartItemCnt =
                popupui::Text(root, "txtHeartItemCnt", {.pos = {200, -240}, .size = {60, 36}}, 24);
            popupui::CaptionButton(root, "btnInfo", {.pos = {250, 400}, .size = {56, 56}}, "?",
                                   popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnItemSelectInfo(); });
            return self;
          }};
}

engine::Template<ItemSelectGBT> ItemSelectGBTTemplate() {
  return {
      "ItemSelectGBT", [](engine::Node& root) -> ItemSelectGBT& {
        auto& self = root.AddComponent<ItemSelectGBT>();
        BuildCommon(root, self);
        self.prefabGBTInfo = GBTInfoTemplate();
        // Kept apart from spGamePlays, which BuildCommon fills the same way for both variants.
        self.spGbtGamePlay = headerart::Load("home/gameplay_gbt");
        // The bet area: the hearts left (five icons, the rest as a number)
        // and the bet button.
        engine::Node& area = ui::Box(root, "rozazaZizEvev", {.pos = {0, -200}, .size = {560, 150}});
        self.rozazaZizEvev.goParent = area;
        // The icons run from left to right in steps of 44, at x -230, -186, -142, -98 and -54, so
        // lighting the first n of them fills the row from the left.
        for (int i = 0; i < 5; ++i) {
          self.rozazaZizEvev.imgHearts.emplace_back(
              ui::Image(area, "imgHeart" + std::to_string(i),
                        {.pos = {-230.0f + 44.0f * i, 40}, .size = {40, 38}},
                        headerart::Load("home/heart"), kHeart));
        }
        self.rozazaZizEvev.txtHeartCount =
            popupui::Text(area, "txtHeartCount", {.pos = {-230, -10}, .size = {120, 36}}, 22);
        self.rozazaZizEvev.txtHeartItemCount =
            popupui::Text(area, "txtHeartItemCount", {.pos = {-110, -10}, .size = {120, 36}}, 22);
        engine::Button& bet =
            popupui::CaptionButton(area, "btnBet", {.pos = {200, 20}, .size = {140, 70}}, "ベット");
        bet.onClick.AddListener([&self] { self.OnBet(); });
        // The button is also kept in a field, because the component must be able to enable and
        // disable it; the other buttons need only their listener.
        self.rozazaZizEvev.btnBet = bet;
        // The red counter up to the ninth bet, the gold one from the tenth.
        engine::Node& red =
            ui::Image(area, "gbtRed", {.pos = {40, 20}, .size = {140, 70}},
                      headerart::Load("home/gbt_red"), engine::Color::FromRGBA8(0xD0, 0x30, 0x40))
                .node();
        // The red and gold panels have the same position and size, so they replace each other and
        // should not be active together.
        self.gbtRed.goPanel = red;
        self.gbtRed.imgCount = Counter(red, "imgCount", {.size = {100, 50}});
        engine::Node& redFx = ui::Image(red, "goFx", ui::Fill(), headerart::Load("home/gbt_fx"),
                                        engine::Color::FromRGBA8(0xFF, 0xE0, 0x60, 0x50))
                                  .node();
        self.gbtRed.goFx = redFx;
        // This second counter hangs below goFx and so appears and disappears with the effect. It
        // has to be given the same number as imgCount.
        self.gbtRed.imgCountFx = Counter(redFx, "imgCountFx", {.size = {100, 50}});
        auto& frame = red.AddComponent<engine::Animator>();
        // The parameter is found by its name, so code that sets it must spell it exactly like
        // this; the compiler cannot catch a mismatch. The gold animator declares no such
        // parameter.
        frame.AddInt("betCount", 1);
        frame.AddState("idle", nullptr);
        self.gbtRed.animFrame = frame;
        engine::Node& gold =
            ui::Image(area, "gbtGold", {.pos = {40, 20}, .size = {140, 70}},
                      headerart::Load("home/gbt_gold"), engine::Color::FromRGBA8(0xF0, 0xC0, 0x30))
                .node();
        self.gbtGold.goPanel = gold;
        self.gbtGold.imgCount = Counter(gold, "imgCount", {.size = {100, 50}});
        self.gbtGold.imgCountFx = Counter(gold, "imgCountFx", {.size = {100, 50}});
        auto& fx = gold.AddComponent<engine::Animator>();
        fx.AddState("idle", nullptr);
        self.gbtGold.animFx = fx;
        // The negative margin lets the picture reach 10 units past the panel on each side, 160 by
        // 90 around a panel of 140 by 70. It lies over the digits, which show through its low
        // alpha.
        engine::Node& particle =
            ui::Image(gold, "goParticle", ui::Fill(-10), headerart::Load("home/gbt_particle"),
                      engine::Color::FromRGBA8(0xFF, 0xF0, 0x90, 0x70))
                .node();
        self.gbtGold.goParticle = particle;
        // Hiding the panel hides its counters and particle as well, so the popup opens with the
        // red counter.
        gold.SetActive(false);
        popupui::CaptionButton(root, "btnInfo", {.pos = {250, 400}, .size = {56, 56}}, "?",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnGBTInfo(); });
        return self;
      }};
}

engine::Template<ItemSelectInfo> ItemSelectInfoTemplate() {
  return HelpTemplate<ItemSelectInfo>("ItemSelectInfo",
                                      "チケットを使うと報酬が増えます。\n"
                                      "ハートを多く賭けるとボーナスが増えます。");
}

// The text promises gold from the tenth bet on, so it must change together with the code that
// switches the counters.
engine::Template<GBTInfo> GBTInfoTemplate() {
  return HelpTemplate<GBTInfo>("GBTInfo",
                               "RozazaZizEvev中はハートを何個でも賭けられます。\n"
                               "10回目のベットからカウンターが金色になります。");
}

engine::Template<ItemSelectConfirm> ItemSelectConfirmTemplate() {
  return {
      "ItemSelectConfirm", [](engine::Node& root) -> ItemSelectConfirm& {
        popupui::Panel(root, {520, 400});
        auto& self = root.AddComponent<ItemSelectConfirm>();
        popupui::Text(root, "txtBody", {.pos = {0, 110}, .size = {460, 80}}, 24,
                      "ハートアイテムを使用しますか？");
        // The counts on either side of the arrow stay blank until Show is called, so the popup
        // should not be visible before that.
        self.txtBefore =
            popupui::Text(root, "txtBefore", {.pos = {-100, 10}, .size = {100, 50}}, 32);
        popupui::Text(root, "txtArrow", {.pos = {0, 10}, .size = {60, 50}}, 32, "→");
        self.txtAfter = popupui::Text(root, "txtAfter", {.pos = {100, 10}, .size = {100, 50}}, 32);
        // Neither button closes the popup by itself; both leave that, and the answer to onUse, to
        // the component.
        popupui::CaptionButton(root, "btnUse", {.pos = {110, -120}, .size = {180, 70}}, "使用する")
            .onClick.AddListener([&self] { self.OnUserHeartItem(); });
        popupui::CaptionButton(root, "btnCancel", {.pos = {-110, -120}, .size = {180, 70}},
                               "やめる", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        return self;
      }};
}
