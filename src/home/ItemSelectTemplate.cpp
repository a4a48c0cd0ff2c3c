#include <string>

#include "home/ItemSelect.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"

namespace {

const engine::Color kTicket = engine::Color::FromRGBA8(0xF0, 0xC0, 0x40);
const engine::Color kOff = engine::Color::FromRGBA8(0xB0, 0xA8, 0xB0);
const engine::Color kHeart = engine::Color::FromRGBA8(0xF0, 0x40, 0x70);
const engine::Color kMark = engine::Color::FromRGBA8(0x40, 0xC0, 0x60, 0xA0);

engine::Template<ItemSelectItem> ItemTemplate() {
  return {"ItemSelectItem", [](engine::Node& root) -> ItemSelectItem& {
            ui::Rect{.size = {110, 110}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<ItemSelectItem>();
            auto& btn = ui::Button(root, "btn", ui::Fill(), nullptr);
            if (auto* image = btn.node().GetComponent<engine::Image>())
              image->SetColor(engine::Color{1, 1, 1, 0});
            btn.onClick.AddListener([&self] { self.OnClick(); });
            self.imgIconInactive = ui::Image(root, "imgIconInactive", ui::Fill(8),
                                             headerart::Load("home/ticket_off"), kOff)
                                       .node();
            self.imgIconActive = ui::Image(root, "imgIconActive", ui::Fill(8),
                                           headerart::Load("home/ticket_on"), kTicket)
                                     .node();
            self.object_selected =
                ui::Image(root, "object_selected", ui::Fill(), nullptr, kMark).node();
            self.txtNum = ui::Label(root, "txtNum", {.pos = {30, -36}, .size = {50, 30}}, 22);
            for (int i = 0; i < 2; ++i) {
              engine::Node& b =
                  ui::Label(root, "bonus" + std::to_string(i), {.pos = {0, 40}, .size = {100, 26}},
                            18, i == 0 ? "UP!" : "UP!!")
                      .node();
              b.SetActive(false);
              self.bonus.emplace_back(b);
            }
            return self;
          }};
}

ItemSelectBase::Narisumasi Toggle(engine::Node& root, ItemSelect& self, const char* name,
                                  const char* caption, float x, bool daifugo) {
  ItemSelectBase::Narisumasi n;
  engine::Node& box = ui::Box(root, name, {.pos = {x, 60}, .size = {200, 80}});
  auto& btn = ui::Button(box, "btn", ui::Fill(), nullptr);
  if (auto* image = btn.node().GetComponent<engine::Image>())
    image->SetColor(engine::Color{1, 1, 1, 0});
  btn.onClick.AddListener([&self, daifugo] { self.OnSelectNarisumasi(daifugo); });
  n.iconInactive = ui::Image(box, "iconInactive", ui::Fill(4), nullptr, kOff).node();
  n.iconActive = ui::Image(box, "iconActive", ui::Fill(4), nullptr, kTicket).node();
  ui::Label(box, "txt", {.pos = {-20, 0}, .size = {150, 40}}, 22, caption);
  n.txtNum = ui::Label(box, "txtNum", {.pos = {75, -20}, .size = {40, 30}}, 22);
  n.selected = ui::Image(box, "selected", ui::Fill(), nullptr, kMark).node();
  n.selected->SetActive(false);
  return n;
}

}  // namespace

engine::Template<ItemSelect> ItemSelectTemplate() {
  return {
      "ItemSelect", [](engine::Node& root) -> ItemSelect& {
        popupui::Panel(root, {600, 880});
        auto& self = root.AddComponent<ItemSelect>();
        self.prefabItemSelectItem = ItemTemplate();
        popupui::Text(root, "txtTitle", {.pos = {0, 400}, .size = {520, 50}}, 30, "アイテム選択");
        self.imgGamePlay = ui::Image(root, "imgGamePlay", {.pos = {-180, 340}, .size = {180, 50}},
                                     nullptr, engine::Color::FromRGBA8(0x5A, 0x9A, 0xE0));
        self.spGamePlays = {headerart::Load("home/gameplay_single"),
                            headerart::Load("home/gameplay_multi")};
        self.imgClass = ui::Image(root, "imgClass", {.pos = {180, 340}, .size = {80, 80}}, nullptr);
        for (int code = 1; code <= 5; ++code)
          self.spClasses.push_back(headerart::Load("home/class_on_" + std::to_string(code)));
        popupui::Text(root, "txtCoin", {.pos = {0, 280}, .size = {520, 36}}, 22,
                      "コインUPチケット");
        self.nodeCoinUpTicketItems =
            ui::Box(root, "CoinUpTickets", {.pos = {0, 210}, .size = {520, 110}});
        popupui::Text(root, "txtExp", {.pos = {0, 140}, .size = {520, 36}}, 22, "経験値UPチケット");
        self.nodeCardExpUpTicketItems =
            ui::Box(root, "CardExpUpTickets", {.pos = {0, 70}, .size = {520, 110}});
        engine::Node& classes = ui::Box(root, "Classes", {.pos = {0, -100}, .size = {520, 160}});
        self.narisumasiDaifugo =
            Toggle(classes, self, "narisumasiDaifugo", "大富豪チケット", -120, true);
        self.narisumasiFugo = Toggle(classes, self, "narisumasiFugo", "富豪チケット", 120, false);
        // The bet rows: row 0 for a limit of 2 (or any other), row 1 for 3.
        for (int row = 0; row < 2; ++row) {
          ItemSelect::BetHeart bet;
          engine::Node& parent = ui::Box(root, "betHearts" + std::to_string(row),
                                         {.pos = {0, -170}, .size = {400, 70}});
          bet.goParent = parent;
          const int hearts = row == 0 ? 2 : 3;
          for (int k = 0; k < hearts; ++k) {
            bet.goHeart.emplace_back(
                ui::Image(parent, "goHeart" + std::to_string(k),
                          {.pos = {-80.0f * (hearts - 1) / 2 + 80.0f * k, 0}, .size = {60, 56}},
                          headerart::Load("home/heart"), kHeart)
                    .node());
          }
          self.betHearts.push_back(std::move(bet));
        }
        self.goBetBonus = ui::Box(root, "goBetBonus", {.pos = {0, -120}, .size = {10, 10}});
        popupui::CaptionButton(root, "btnHeartBet", {.pos = {200, -170}, .size = {120, 64}},
                               "ベット")
            .onClick.AddListener([&self] { self.OnHeartBet(); });
        self.txtHeartCnt =
            popupui::Text(root, "txtHeartCnt", {.pos = {-200, -240}, .size = {120, 36}}, 24);
        self.txtHeartItemCnt =
            popupui::Text(root, "txtHeartItemCnt", {.pos = {200, -240}, .size = {120, 36}}, 24);
        popupui::CaptionButton(root, "btnPlay", {.pos = {0, -330}, .size = {300, 90}}, "スタート")
            .onClick.AddListener([&self] { self.OnPlay(); });
        popupui::CaptionButton(root, "btnCancel", {.pos = {-220, -400}, .size = {120, 56}}, "戻る",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        popupui::CaptionButton(root, "btnExchange", {.pos = {220, -400}, .size = {120, 56}},
                               "交換所", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnExchange(); });
        popupui::CaptionButton(root, "btnInfo", {.pos = {250, 400}, .size = {56, 56}}, "?",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnItemSelectInfo(); });
        return self;
      }};
}

engine::Template<ItemSelectConfirm> ItemSelectConfirmTemplate() {
  return {
      "ItemSelectConfirm", [](engine::Node& root) -> ItemSelectConfirm& {
        popupui::Panel(root, {520, 400});
        auto& self = root.AddComponent<ItemSelectConfirm>();
        popupui::Text(root, "txtBody", {.pos = {0, 110}, .size = {460, 80}}, 24,
                      "ハートアイテムを使用しますか？");
        self.txtBefore =
            popupui::Text(root, "txtBefore", {.pos = {-100, 10}, .size = {100, 50}}, 32);
        popupui::Text(root, "txtArrow", {.pos = {0, 10}, .size = {60, 50}}, 32, "→");
        self.txtAfter = popupui::Text(root, "txtAfter", {.pos = {100, 10}, .size = {100, 50}}, 32);
        popupui::CaptionButton(root, "btnUse", {.pos = {110, -120}, .size = {180, 70}}, "使用する")
            .onClick.AddListener([&self] { self.OnUserHeartItem(); });
        popupui::CaptionButton(root, "btnCancel", {.pos = {-110, -120}, .size = {180, 70}},
                               "やめる", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        return self;
      }};
}
