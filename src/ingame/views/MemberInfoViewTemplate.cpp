/*
 * Builds the four seat panels and the turn marker of the match screen as a node tree. The view's
 * template makes the marker first, then one panel for each screen seat and one badge template for
 * each place, and stores them in the MemberInfoView. A panel's builder fills the fields of its
 * MemberInfoViewItem with the nodes it makes; faces, sprites and counts start blank and are left
 * to the item's methods. Movement comes from short clips built here, and most of them start on a
 * named trigger, so those names must agree with the ones the views set.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "ingame/views/FxBadge.h"
#include "ingame/views/FxCyalume.h"
#include "ingame/views/MemberInfoView.h"
#include "ingame/views/MemberInfoViewItem.h"
#include "ingame/views/MovableFxTurn.h"
#include "ingame/views/Shutamp.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"
#include "ui/card/Common_Card.h"
#include "ui/syougou/SyougouUI.h"

namespace mallowfen::daifugo {

namespace {

using engine::Color;

// Copied to color_remaining in class order, so entry 0 belongs to class 1.
const Color kClassColours[5] = {
    Color::FromRGBA8(0xF0, 0xD0, 0x60), Color::FromRGBA8(0xD8, 0xD8, 0xE8),
    Color::FromRGBA8(0xB0, 0xE0, 0x90), Color::FromRGBA8(0xE0, 0xB8, 0x90),
    Color::FromRGBA8(0xB0, 0xB0, 0xC0)};
// Entries must keep the form '#' plus six hex digits, because Hex reads fixed positions. Their
// order is the order of FxCyalume's colors.
const char* const kGlowColours[10] = {"#E8303A", "#F29CB7", "#8E5CC4", "#F5A623", "#F8E71C",
                                      "#9ACD32", "#2EA44F", "#22C4D8", "#3A6FE8", "#F4F4F4"};

// Reads characters 1-2, 3-4 and 5-6 as the red, green and blue bytes, stepping over the '#':
// "#F5A623" gives 245, 166 and 35. A string that ends before a channel makes substr or stoi throw.
Color Hex(const std::string& h) {
  auto at = [&](int i) {
    return static_cast<std::uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16));
  };
  return Color::FromRGBA8(at(1), at(3), at(5));
}

// Where each screen seat's panel stands: the player's at the bottom, then
// the right, the top and the left seat.
const engine::Vector2 kPanelPos[4] = {{-200, -130}, {225, 90}, {0, 390}, {-225, 90}};

// A marker object whose animator plays its entrance on the trigger "in".
engine::Node& TurnMark(engine::Node& parent, const char* name, engine::Vector2 size,
                       const char* art) {
  engine::Node& n =
      ArtBox(parent, name, {.size = size}, art, Color::FromRGBA8(0xF0, 0xC0, 0x40, 0x60));
  // The mark starts 30% too large and settles at full size in 0.3 s; the back ease carries it
  // slightly past the end value before it rests.
  auto in = std::make_shared<engine::AnimationClip>("in", 0.3f);
  in->Scale("", {{0, {1.3f, 1.3f, 1}}, {0.3f, {1, 1, 1}, engine::Ease::OutBack}});
  auto& a = n.AddComponent<engine::Animator>();
  a.AddTrigger("in");
  a.AddState("idle", nullptr);
  a.AddState("in", in);
  // The transition may lead from the state to itself, so a second trigger replays the entrance
  // even while the marker is still in "in".
  a.AddTransition(
      {.from = "", .to = "in", .conditions = {{.parameter = "in"}}, .canTransitionToSelf = true});
  return n;
}

// A place badge (1st .. 4th).
engine::Template<engine::Node> JunniTemplate(int place) {
  // The builder captures the place by value, so the template can be kept and instantiated long
  // after this call has returned. The name and art strings are made inside the builder and live
  // until ArtBox is done with their pointers.
  return {"fx_junni" + std::to_string(place), [place](engine::Node& root) -> engine::Node& {
            ui::Rect{.size = {64, 64}}.ApplyTo(root.rect());
            const std::string art = "ingame/junni_" + std::to_string(place);
            const std::string caption = std::to_string(place);
            ArtBox(root, "badge", ui::Fill(), art.c_str(), Color::FromRGBA8(0xD4, 0xAF, 0x37),
                   caption.c_str());
            return root;
          }};
}

// The seat is a place on the screen, 0 to 3, and indexes kPanelPos; it is not the match seat, and
// playerIndex keeps its -1 here. The component returned has its node references already set.
MemberInfoViewItem& Panel(engine::Node& parent, int seat) {
  engine::Node& root = ui::Box(parent, "member" + std::to_string(seat),
                               {.pos = kPanelPos[seat], .size = {200, 150}});
  auto& self = root.AddComponent<MemberInfoViewItem>();
  // The three colours NameColour chooses between by the player's user type.
  self.color_name_normal = Color::white();
  self.color_name_honnin = Color::FromRGBA8(0xFF, 0x8A, 0xC0);
  self.color_name_geinin = Color::FromRGBA8(0x8A, 0xD0, 0xFF);
  // With this set, the turn marker treats the panel as simple whenever Game's detailProfile is
  // off. It then takes its target from bg_simple, so that node must exist as well as bg_normal.
  self.enableSimpleMode = true;
  self.bg_normal = ArtBox(root, "bg_normal", ui::Fill(), "ingame/panel_normal",
                          Color::FromRGBA8(0x20, 0x18, 0x30, 0xD0));
  self.bg_simple = ArtBox(root, "bg_simple", {.pos = {0, 43}, .size = {140, 64}},
                          "ingame/panel_simple", Color::FromRGBA8(0x20, 0x18, 0x30, 0xD0));

  self.text_name = ui::PlainLabel(root, "text_name", {.pos = {0, 55}, .size = {190, 30}}, 20);
  self.node_icon = ui::Box(root, "node_icon", {.pos = {-65, 12}, .size = {56, 56}});
  self.icon_face = ui::Image(*self.node_icon, "icon_face", ui::Fill(), nullptr);

  // The favourite card: small in the panel, large above it; a tap switches
  // when the panel allows zooming.
  auto zoom = [&self](engine::Node& parent, const char* name, const ui::Rect& rect) {
    engine::Button& b = ui::Button(parent, name, rect, nullptr);
    // The button's own picture is made fully transparent but stays in place, so the card is what
    // the player sees.
    b.node().GetComponent<engine::Image>()->SetColor(Color::clear());
    // The listener holds a Ref and not a plain reference, and does nothing when the Ref no longer
    // leads to an item.
    b.onClick.AddListener([item = engine::Ref<MemberInfoViewItem>(self)] {
      if (MemberInfoViewItem* i = item.get()) i->OnClickCardSize();
    });
    return engine::Ref<engine::Node>(b.node());
  };
  // Both places run the same switch. The large one is exactly three times the small one, 120 x 168
  // against 40 x 56, so a card has the same proportions in either.
  self.node_card = zoom(root, "node_card", {.pos = {-10, 12}, .size = {40, 56}});
  self.node_card_l = zoom(root, "node_card_l", {.pos = {0, 170}, .size = {120, 168}});
  Common_Card& card = engine::Instantiate(
      Common_CardTemplate(Common_Card_Base::card_small, {.size = {40, 56}}), *self.node_card);
  self.instance_card = card;
  // Changing the size belongs to the buttons around the card, so the card's own tap is turned off.
  card.EnableTap(false);

  self.node_syogo = ui::Box(root, "node_syogo", {.pos = {0, -28}, .size = {180, 36}});
  SyougouUI& plate = engine::Instantiate(SyougouUITemplate(), *self.node_syogo);
  // At 0.56, the 180 x 36 strip has room for about 321 x 64 of the plate's own units.
  plate.node().transform().localScale = {0.56f, 0.56f, 1};
  self.instance_syogo = plate;

  self.icon_class = ui::Image(root, "icon_class", {.pos = {-45, -58}, .size = {90, 30}}, nullptr);
  self.icon_class->node().SetActive(false);  // until the player's class is known
  // Lies exactly over icon_class, with the same position and size; both start hidden.
  self.icon_fake = ui::Image(root, "icon_fake", {.pos = {-45, -58}, .size = {90, 30}}, nullptr);
  self.icon_fake->node().SetActive(false);
  // Class c lands at index c - 1 in these lists. sprite_remaining has no art but still gets five
  // null entries, because the item expects five wherever the image is set; the class then shows
  // through the colour.
  for (int c = 1; c <= 5; ++c) {
    self.sprite_class.push_back(BuiltinResources::LoadSprite("ui/class_" + std::to_string(c)));
    self.sprite_fake.push_back(BuiltinResources::LoadSprite("ui/class_fake_" + std::to_string(c)));
    self.sprite_remaining.push_back(nullptr);
    self.color_remaining.push_back(kClassColours[c - 1]);
  }
  // The count is a child of this box, so hiding the box hides the number too.
  self.icon_remaining = ui::Image(root, "icon_remaining", {.pos = {55, -58}, .size = {70, 36}},
                                  nullptr, Color::FromRGBA8(0x10, 0x10, 0x18, 0xC0));
  self.text_remaining =
      ui::Label(self.icon_remaining->node(), "text_remaining", ui::Fill(), 20, "--");

  // Marks of what the seat did; the play marks leave by themselves.
  const ui::Rect mark{.pos = {0, 0}, .size = {140, 48}};
  const Color red = Color::FromRGBA8(0xC0, 0x30, 0x30);
  // The marks share one rectangle and cover each other when shown together. Those given 1.2 are
  // the play marks that leave by themselves; PASS is given no such value, and the item has
  // HidePass to take it down.
  self.instance_fx_pass = FxBadge(root, "fx_pass", mark, "ingame/fx_pass", red, "PASS");
  self.instance_fx_8giri = FxBadge(root, "fx_8giri", mark, "ingame/fx_8giri", red, "8切り", 1.2f);
  self.instance_fx_kaidan = FxBadge(root, "fx_kaidan", mark, "ingame/fx_kaidan", red, "階段", 1.2f);
  self.instance_fx_shibari =
      FxBadge(root, "fx_shibari", mark, "ingame/fx_shibari", red, "しばり", 1.2f);
  self.instance_fx_gekishiba =
      FxBadge(root, "fx_gekishiba", mark, "ingame/fx_gekishiba", red, "激しば", 1.2f);
  self.instance_fx_supe3 =
      FxBadge(root, "fx_supe3", mark, "ingame/fx_supe3", red, "スペ3返し", 1.2f);
  self.instance_fx_hansoku = FxBadge(root, "fx_hansoku", mark, "ingame/fx_hansoku", red, "反則");
  self.instance_fx_miyako = FxBadge(root, "fx_miyako", mark, "ingame/fx_miyako", red, "都落ち");
  // Place r is stored at r - 1: place 2 becomes "fx_agari_2" with art "ingame/fx_agari_2" at index
  // 1. The strings are named locals because FxBadge receives pointers into them.
  for (int r = 1; r <= 4; ++r) {
    const std::string name = "fx_agari_" + std::to_string(r);
    const std::string art = "ingame/" + name;
    const std::string caption = std::to_string(r) + "位";
    self.instance_fx_agari[static_cast<std::size_t>(r - 1)] =
        FxBadge(root, name.c_str(), mark, art.c_str(), red, caption.c_str());
  }
  // An empty holder of the badge's own size, 64 x 64. The badge itself comes from the template
  // handed to ShowJunni.
  self.node_fx_junni = ui::Box(root, "node_fx_junni", {.pos = {80, 60}, .size = {64, 64}});

  // Glowsticks: five places fanned by rotating each place's node.
  self.node_cyalume = ui::Box(root, "node_cyalume", {.pos = {-95, 40}, .size = {10, 10}});
  // Two nodes are needed for one stick. The place node takes the fan angle, for example -18, -36
  // and -54 for three sticks, while the swing clip turns the stick below it, so a shake does not
  // disturb the fan.
  for (int k = 0; k < 5; ++k) {
    engine::Node& place =
        ui::Box(*self.node_cyalume, "place" + std::to_string(k), {.size = {10, 10}});
    engine::Image& stick = ui::Image(place, "cyalume", {.pos = {0, 45}, .size = {20, 80}},
                                     BuiltinResources::LoadSprite("cyalume/cyalume_501"));
    auto& fx = stick.node().AddComponent<FxCyalume>();
    fx.Objects.push_back(stick);
    for (int c = 0; c < 10; ++c)
      fx.colors[static_cast<std::size_t>(c)] = Hex(kGlowColours[c]);
    auto swing = std::make_shared<engine::AnimationClip>("cyalume", 0.6f);
    // Out to 20 degrees, across to -20 and back to 0, so the stick ends where it began. The pace
    // is even: 20 degrees in 0.15 s, then 40 in 0.3 s.
    swing->Rotation("",
                    {{0, {0, 0, 0}}, {0.15f, {0, 0, 20}}, {0.45f, {0, 0, -20}}, {0.6f, {0, 0, 0}}});
    auto& a = stick.node().AddComponent<engine::Animator>();
    a.AddTrigger("cyalume");
    a.AddState("idle", nullptr);
    a.AddState("cyalume", swing);
    // A new shake during a running one restarts the swing.
    a.AddTransition({.from = "",
                     .to = "cyalume",
                     .conditions = {{.parameter = "cyalume"}},
                     .canTransitionToSelf = true});
    self.fx_cyalumes[static_cast<std::size_t>(k)] = fx;
  }

  // The stamp bubble above the panel.
  self.node_shutamp = ui::Box(root, "node_shutamp", {.pos = {0, 140}, .size = {120, 120}});
  engine::Node& bubble =
      ArtBox(*self.node_shutamp, "Shutamp", ui::Fill(), "ingame/shutamp_bubble", Color::white());
  auto& shutamp = bubble.AddComponent<Shutamp>();
  shutamp.shutampIcon = ui::Image(bubble, "shutampIcon", ui::Fill(10), nullptr);
  auto pop = std::make_shared<engine::AnimationClip>("pop", 0.25f);
  // The bubble has this one state and no trigger, unlike the marks and the sticks.
  pop->Scale("", {{0, {0.2f, 0.2f, 1}}, {0.25f, {1, 1, 1}, engine::Ease::OutBack}});
  bubble.AddComponent<engine::Animator>().AddState("pop", pop);
  self.instance_shutamp = shutamp;
  return self;
}

}  // namespace

engine::Template<MemberInfoView> MemberInfoViewTemplate() {
  return {"MemberInfoView", [](engine::Node& root) -> MemberInfoView& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<MemberInfoView>();
            engine::Node& turn = ui::Box(root, "fxTurn", {.size = {10, 10}});
            auto& marker = turn.AddComponent<MovableFxTurn>();
            // Each mark is a little larger than the background it stands on, so a rim shows around
            // it: 220 x 170 on 200 x 150, and 150 x 80 on 140 x 64.
            marker.fx_normal = TurnMark(turn, "fx_normal", {220, 170}, "ingame/fx_turn");
            marker.fx_simple = TurnMark(turn, "fx_simple", {150, 80}, "ingame/fx_turn_simple");
            self.movableFxTurn = marker;
            for (int i = 0; i < 4; ++i)
              self.members[static_cast<std::size_t>(i)] = Panel(root, i);
            // The badge for place p is kept at p - 1 and is not instantiated here.
            for (int p = 1; p <= 4; ++p)
              self.prefabFxJunni[static_cast<std::size_t>(p - 1)] = JunniTemplate(p);
            return self;
          }};
}

}  // namespace mallowfen::daifugo
