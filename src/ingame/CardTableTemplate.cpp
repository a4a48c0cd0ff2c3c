#include "ingame/CardTableTemplate.h"

#include <memory>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Selectable.h"
#include "engine/card3d/CardCollider.h"
#include "engine/card3d/CardRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Text.h"
#include "ingame/DaifugoScene.h"
#include "ingame/Trump/TrumpCard.h"
#include "ingame/views/DeckLayout.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/FieldDeck.h"
#include "ingame/views/PlayerDeckView.h"
#include "ingame/views/TimerView.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"

namespace mallowfen::daifugo {

namespace {

// The layer the card objects and their touch rays share.
constexpr int kCardLayer = 8;
// A card's height in world units at scale 1.
constexpr float kCardHeight = 0.5f;

const engine::Color kButton = engine::Color::FromRGBA8(0xE8, 0x6A, 0x2A);
const engine::Color kButtonPass = engine::Color::FromRGBA8(0x3A, 0x6E, 0xC8);
const engine::Color kArrow = engine::Color::FromRGBA8(0xF0, 0xC0, 0x40);
const engine::Color kClockFrame = engine::Color::FromRGBA8(0x20, 0x18, 0x30, 0xD0);
const engine::Color kClockBar = engine::Color::FromRGBA8(0x40, 0xD0, 0x70);
const engine::Color kClockTrade = engine::Color::FromRGBA8(0xF0, 0xA0, 0x30);

engine::Button& MakeButton(engine::Node& parent, const char* name, const ui::Rect& rect,
                           engine::Color color, const char* caption) {
  engine::Image& bg = ui::Image(parent, name, rect, nullptr, color);
  ui::Label(bg.node(), "txt", ui::Fill(), 26, caption);
  auto& b = bg.node().AddComponent<engine::Button>();
  b.targetGraphic = bg;
  return b;
}

// The arrow over a card the player must give: a small marker on the card's
// own layer, just above its top edge.
engine::Node& MakeArrow(engine::Node& card) {
  engine::Node& a = card.AddChild("icon_arrow");
  a.SetLayer(kCardLayer);
  a.transform().localPosition = {0, 0.31f, 0};
  a.transform().localScale = {0.125f, 0.09f, 1};
  auto& r = a.AddComponent<engine::SpriteRenderer>();
  // One unit square, scaled to a flat marker.
  r.sprite = engine::Sprite::Create(engine::Texture::White(), engine::Rect{0, 0, 4, 4},
                                    {0.5f, 0.5f}, {0, 0, 0, 0}, 4, "icon_arrow");
  r.color = kArrow;
  return a;
}

// One clock display: the bar (filled from the left), the time over it and,
// for the turn clock, the no-limit mark of an offline match.
struct ClockParts {
  engine::Node* obj = nullptr;
  engine::Node* bar = nullptr;
  engine::Text* text = nullptr;
  engine::Node* free = nullptr;
};

ClockParts MakeClock(engine::Node& parent, const char* name, const char* prefix, float width,
                     bool withFree, engine::Color barColor) {
  ClockParts p;
  p.obj = &ui::Box(parent, name, {.size = {width, 40}});
  ui::Image(*p.obj, "frame", ui::Fill(), nullptr, kClockFrame);
  p.bar =
      &ui::Image(*p.obj, std::string("bar_") + prefix,
                 {.pos = {4, 0}, .size = {width - 8, 10}, .anchor = ui::kLeft, .pivot = ui::kLeft},
                 nullptr, barColor)
           .node();
  p.bar->rect().anchoredPosition.y = -12;
  p.text =
      &ui::Label(*p.obj, std::string("text_") + prefix, {.pos = {0, 6}, .size = {width, 30}}, 21);
  if (withFree) {
    engine::Image& mark =
        ui::Image(*p.obj, std::string("free_") + prefix, ui::Fill(), nullptr, kClockFrame);
    ui::Label(mark.node(), "txt", ui::Fill(), 22, "∞ 制限なし");
    mark.node().SetActive(false);
    p.free = &mark.node();
  }
  p.obj->SetActive(false);
  return p;
}

void BuildClocks(TimerView& timer) {
  engine::Node& root = timer.node();
  ClockParts normal = MakeClock(root, "obj_normal", "normal", 200, true, kClockBar);
  timer.obj_normal = *normal.obj;
  timer.bar_normal.node = *normal.bar;
  timer.text_normal = *normal.text;
  timer.free_normal = *normal.free;
  ClockParts simple = MakeClock(root, "obj_simple", "simple", 140, true, kClockBar);
  timer.obj_simple = *simple.obj;
  timer.bar_simple.node = *simple.bar;
  timer.text_simple = *simple.text;
  timer.free_simple = *simple.free;
  ClockParts tradeNormal =
      MakeClock(root, "obj_trade_normal", "trade_normal", 200, false, kClockTrade);
  timer.obj_trade_normal = *tradeNormal.obj;
  timer.bar_trade_normal.node = *tradeNormal.bar;
  timer.txt_trade_normal = *tradeNormal.text;
  ClockParts tradeSimple =
      MakeClock(root, "obj_trade_simple", "trade_simple", 140, false, kClockTrade);
  timer.obj_trade_simple = *tradeSimple.obj;
  timer.bar_trade_simple.node = *tradeSimple.bar;
  timer.txt_trade_simple = *tradeSimple.text;
}

}  // namespace

void BuildCardTable(DaifugoScene& scene, engine::Node& sceneRoot) {
  DeckView* view = scene.deckView.get();
  if (!view) return;

  // Cameras: the background first, then the cards; the rest of the screen
  // (panels, buttons, popups) is drawn over both.
  engine::Node& camRoot = engine::SceneManager::CreateRoot("TableCamera");
  camRoot.transform().localPosition = {0, 0, -10};
  auto& bgCam = camRoot.AddChild("bg").AddComponent<engine::Camera>();
  bgCam.depth = -1;
  bgCam.cullingMask = 0;
  auto& cam = camRoot.AddComponent<engine::Camera>();
  // The table is 2.4 units tall; world x 1.0, where a swept field pile
  // ends, lies beyond its right edge.
  cam.orthographicSize = 1.2f;
  cam.depth = 0;
  cam.cullingMask = 1u << kCardLayer;
  cam.isMain = true;

  if (engine::Node* bg = sceneRoot.Find("bg")) {
    engine::Node& bgCanvas = engine::SceneManager::CreateRoot("TableBackground");
    auto& canvas = bgCanvas.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = bgCam;
    bgCanvas.AddComponent<engine::CanvasScaler>();
    bg->SetParent(&bgCanvas);
  }

  auto atlas = BuiltinResources::LoadSprite("Trump/trump_card_atlas");
  std::shared_ptr<engine::Texture> texture = atlas ? atlas->texture : nullptr;
  view->prefabTrumpCard = [texture](engine::Node& parent) {
    engine::Node& n = parent.AddChild("card");
    n.SetLayer(kCardLayer);
    n.AddComponent<engine::CardRenderer>(texture, engine::CardAtlas{}, 53, kCardHeight);
    n.AddComponent<engine::CardCollider>(
        engine::Vector2{0.5f * kCardHeight * 110.0f / 170.0f, 0.5f * kCardHeight});
    engine::Node& arrow = MakeArrow(n);
    auto& card = n.AddComponent<TrumpCard>();
    card.icon_arrow = arrow;
    arrow.SetActive(false);
    return &card;
  };

  // The hands, counted from the local player: own fan at the bottom, the
  // next seat on the right, the opposite seat at the top, the last on the
  // left; each card over its left neighbour.
  engine::Node& table = engine::SceneManager::CreateRoot("CardTable");
  auto& own = table.AddChild("hand0").AddComponent<PlayerDeckView>();
  // Large enough to tap: a full hand leaves every card's centre in sight.
  // It sits above the stamp bar, the fan's lowest corners included.
  own.node().transform().localPosition = {0, -0.75f, 0};
  own.card_offset_x = 0.085f;
  own.card_offset_z = -0.001f;
  own.card_scale = 0.5f;
  own.angle = 2.0f;
  own.camera = &cam;
  own.rayhitLayer = 1u << kCardLayer;
  own.timerView = scene.timerView.get();
  struct Seat {
    engine::Vector3 pos;
    float scale;
  };
  const Seat seats[] = {
      {{0.525f, 0.15f, 0}, 0.3f}, {{0, 0.925f, 0}, 0.3f}, {{-0.525f, 0.15f, 0}, 0.3f}};
  view->views[0] = &own;
  for (int v = 1; v < 4; ++v) {
    auto& o = table.AddChild("hand" + std::to_string(v)).AddComponent<OtherDeckView>();
    o.node().transform().localPosition = seats[v - 1].pos;
    o.card_scale = seats[v - 1].scale;
    o.card_offset_x = 0.015f;
    o.card_offset_z = -0.001f;
    o.angle = 3;
    o.ura = true;
    view->views[static_cast<std::size_t>(v)] = &o;
  }
  auto& field = table.AddChild("field").AddComponent<FieldDeck>();
  field.node().transform().localPosition = {0, 0.125f, -0.9f};
  view->field = &field;

  if (TimerView* timer = scene.timerView.get()) BuildClocks(*timer);

  // The player's buttons, in the row between the hand and the guide's
  // speech window, so that neither hides the other.
  engine::Node& buttons = ui::Box(sceneRoot, "HandButtons", {.pos = {0, -240}, .size = {600, 70}});
  own.button_drop =
      MakeButton(buttons, "button_drop", {.pos = {150, 0}, .size = {180, 66}}, kButton, "出す");
  own.button_cancel = MakeButton(buttons, "button_cancel", {.pos = {-150, 0}, .size = {180, 66}},
                                 kButtonPass, "戻す");
  own.button_pass_normal = MakeButton(buttons, "button_pass_normal",
                                      {.pos = {0, 0}, .size = {180, 66}}, kButtonPass, "パス");
  own.button_pass_simple = MakeButton(buttons, "button_pass_simple",
                                      {.pos = {0, 0}, .size = {180, 66}}, kButtonPass, "パス");
  own.button_exchange =
      MakeButton(buttons, "button_exchange", {.pos = {150, 0}, .size = {180, 66}}, kButton, "交換");
}

}  // namespace mallowfen::daifugo
