#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/card3d/CardCollider.h"
#include "engine/card3d/CardRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::CardAtlas;
using engine::CardRenderer;
using engine::Color;
using engine::Node;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = std::numbers::pi_v<float>;

struct Rgb {
  int r, g, b;
};

Rgb SuitColor(int suit) {
  switch (suit) {
    case 1:
      return {20, 20, 60};  // spade
    case 2:
      return {220, 30, 50};  // heart
    case 3:
      return {20, 140, 60};  // club
    case 4:
      return {240, 130, 0};  // diamond
    default:
      return {150, 40, 200};  // joker
  }
}

// The atlas cell of a card id: faces A, 2, 3 ... K in suit order spade,
// heart, club, diamond, then the joker.
int FaceCell(int id) {
  if (id >= 1000) return 52;
  return (id / 100 - 1) * 13 + (id % 100 + 1) % 13;
}

void Fill(SDL_Surface* s, int x, int y, int w, int h, Rgb c) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255));
}

// A placeholder atlas: 1024 x 1024, 9 cells of 110 x 170 a row from the top
// left. Faces are white with a suit-coloured frame, a suit block in the top
// left corner and one bar per rank step (A one bar ... K thirteen); cell 52
// is the joker and cell 53 the back.
std::shared_ptr<engine::Texture> MakeAtlas() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  CardAtlas atlas;
  for (int cell = 0; cell <= 53; ++cell) {
    int x = (cell % atlas.columns) * atlas.cellWidth;
    int y = (cell / atlas.columns) * atlas.cellHeight;
    if (cell == 53) {
      Fill(s, x, y, 110, 170, {30, 40, 140});
      for (int k = 0; k < 170; k += 20)
        Fill(s, x + 8, y + k + 4, 94, 8, {90, 110, 220});
      Fill(s, x + 45, y + 75, 20, 20, {240, 240, 240});
      continue;
    }
    Rgb c = SuitColor(cell == 52 ? 0 : cell / 13 + 1);
    Fill(s, x, y, 110, 170, c);
    Fill(s, x + 5, y + 5, 100, 160, {250, 250, 245});
    Fill(s, x + 8, y + 8, 26, 26, c);  // the corner block: top left
    int rank = cell == 52 ? 13 : cell % 13 + 1;
    for (int k = 0; k < rank; ++k)
      Fill(s, x + 40 + (k % 2) * 30, y + 40 + (k / 2) * 17, 24, 10, c);
  }
  auto tex = engine::Texture::FromSurface(s, "placeholder_atlas");
  SDL_FreeSurface(s);
  return tex;
}

std::string ShotPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(DAIFUGO_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / (name + ".png")).string();
}

const std::vector<int>& AllCards() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (int suit = 1; suit <= 4; ++suit) {
      for (int n = 1; n <= 13; ++n)
        v.push_back(suit * 100 + n);
    }
    v.push_back(1001);
    v.push_back(1002);
    return v;
  }();
  return ids;
}

const Quaternion kFaceUp = Quaternion::Euler(0, -180, 0);

class CardTable : public support::HeadlessApp {
 protected:
  CardTable() {
    app.SetClearColor(Color::FromRGBA8(20, 90, 50));
    cameraNode.transform().localPosition = {0, 0, -10};
    camera.orthographicSize = 0.8f;
  }

  Node& AddCard(Node& parent, int id, Vector3 pos, Quaternion rot, float scale) {
    Node& n = parent.AddChild(std::to_string(id));
    n.transform().localPosition = pos;
    n.transform().localRotation = rot;
    n.transform().localScale = {scale, scale, scale};
    n.SetLayer(8);
    auto& r = n.AddComponent<CardRenderer>(atlas);
    r.ShowCell(FaceCell(id));
    n.AddComponent<engine::CardCollider>();
    return n;
  }

  // Pixel of the last frame, y from the bottom (the cameras' screen points).
  Rgb Pixel(Vector2 p) {
    SDL_Rect r{static_cast<int>(p.x), app.renderer().height() - 1 - static_cast<int>(p.y), 1, 1};
    Uint8 px[4];
    SDL_RenderReadPixels(app.renderer().sdl(), &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    return {px[0], px[1], px[2]};
  }
  Vector2 Screen(Node& n, Vector3 local) {
    return camera.WorldToScreenPoint(n.TransformPoint(local)).xy();
  }
  void Shot(const std::string& name) {
    frames.Step();
    ASSERT_TRUE(app.renderer().Screenshot(ShotPath(name)));
  }

  std::shared_ptr<engine::Texture> atlas = MakeAtlas();
  Node& cameraNode = engine::SceneManager::CreateRoot("Camera");
  engine::Camera& camera = cameraNode.AddComponent<engine::Camera>();
  Node& table = engine::SceneManager::CreateRoot("DeckView");
};

void ExpectColor(Rgb got, Rgb want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, 6) << what;
  EXPECT_NEAR(got.g, want.g, 6) << what;
  EXPECT_NEAR(got.b, want.b, 6) << what;
}

TEST_F(CardTable, AllFiftyFourFacesFromTheAtlas) {
  ASSERT_TRUE(atlas);
  camera.orthographicSize = 1.4f;  // 9 cards a row across the portrait screen
  std::vector<Node*> cards;
  const auto& ids = AllCards();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    int col = static_cast<int>(i % 9);
    int row = static_cast<int>(i / 9);
    Vector3 pos{(col - 4) * 0.16f, 0.75f - row * 0.3f, 1.0f};
    cards.push_back(&AddCard(table, ids[i], pos, kFaceUp, 0.24f));
  }
  Shot("card_faces");

  float hw = 0.5f * 110 / 170;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    int id = ids[i];
    Rgb suit = SuitColor(id >= 1000 ? 0 : id / 100);
    std::string what = "card " + std::to_string(id);
    // The suit block is at the face's top left on screen (face up turns the
    // card's +x to the screen's left), the frame around it, white inside.
    ExpectColor(Pixel(Screen(*cards[i], {hw - 0.16f, 0.42f, 0})), suit, what + " corner");
    ExpectColor(Pixel(Screen(*cards[i], {-hw + 0.05f, -0.45f, 0})), {250, 250, 245},
                what + " bottom right");
  }
  // The ranks: the second bar's place is empty on the spade A (1 bar) and
  // filled on the spade K (13 bars) and the second joker.
  Vector3 secondBar{-0.16f, 0.235f, 0};
  ExpectColor(Pixel(Screen(*cards[11], secondBar)), {250, 250, 245}, "spade A");
  ExpectColor(Pixel(Screen(*cards[10], secondBar)), SuitColor(1), "spade K");
  ExpectColor(Pixel(Screen(*cards[53], secondBar)), SuitColor(0), "joker 1002");
}

// The hand layout the card table computes: n cards on an arc, each turned
// by `angle` degrees from its neighbour; face down fans bend the other way.
std::vector<std::pair<Vector3, Quaternion>> Fan(int n, float offsetX, float angle, bool ura) {
  std::vector<std::pair<Vector3, Quaternion>> out;
  float w = offsetX * 14 / static_cast<float>(n);
  w = std::min(w, 2 * offsetX);
  float r = angle != 0 ? (360 / angle) * w / (2 * kPi) : 0;
  float m = (n - 1) / 2.0f;
  for (int i = 0; i < n; ++i) {
    float theta = angle * (static_cast<float>(i) - m);
    float rad = theta * kPi / 180;
    float dx = r * std::sin(rad);
    float dy = (ura ? 1 : -1) * r * (1 - std::cos(rad));
    out.push_back(
        {{dx, dy, 0.001f * static_cast<float>(i)}, Quaternion::Euler(0, ura ? 0 : 180, theta)});
  }
  return out;
}

TEST_F(CardTable, AFanOfFourteenBendsAsAHandDoes) {
  Node& hand = table.AddChild("PlayerDeckView");
  hand.transform().localPosition = {0, -0.45f, 0.5f};
  std::vector<Node*> cards;
  auto slots = Fan(14, 0.05f, 4.0f, false);
  for (int i = 0; i < 14; ++i)
    cards.push_back(&AddCard(hand, AllCards()[i * 3], slots[i].first, slots[i].second, 0.25f));
  cards[5]->transform().localPosition += cards[5]->transform().localRotation * Vector3{0, 0.05f, 0};

  Node& other = table.AddChild("OtherDeckView");
  other.transform().localPosition = {0, 0.55f, 0.5f};
  auto backs = Fan(13, 0.025f, 4.0f, true);
  for (int i = 0; i < 13; ++i)
    AddCard(other, AllCards()[i * 4 + 1], backs[i].first,
            Quaternion::Euler(0, 0, 180) * backs[i].second, 0.15f);
  Shot("hand_fan");

  // The middle of a face-up fan rides highest and its ends lean outward.
  Vector2 first = Screen(*cards[0], {0, 0, 0});
  Vector2 middle = Screen(*cards[7], {0, 0, 0});
  Vector2 last = Screen(*cards[13], {0, 0, 0});
  EXPECT_GT(middle.y, first.y + 5);
  EXPECT_GT(middle.y, last.y + 5);
  EXPECT_NEAR(first.y, last.y, 1);
  Vector2 lastTop = Screen(*cards[13], {0, 0.5f, 0});
  EXPECT_GT(lastTop.x, last.x) << "the right end leans right";
  // The raised card is picked where it stands above its neighbours.
  auto ray = engine::ScreenPointToRay(camera, Screen(*cards[5], {0, 0.47f, 0}));
  auto hit = engine::CardCollider::Raycast(ray, 20, 1u << 8);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, cards[5]);
  // A later card of the fan lies nearer the camera and is drawn over the
  // one before it where they overlap; the face of each shows.
  EXPECT_TRUE(cards[0]->GetComponent<CardRenderer>()->FaceSeenBy(camera));
  EXPECT_FALSE(other.GetChild(0)->GetComponent<CardRenderer>()->FaceSeenBy(camera));
  // Where cards overlap, the ray picks the one drawn on top: the nearest,
  // which in a fan is the one of lowest slot.
  Vector2 overlap = Screen(*cards[9], {0.5f * 110 / 170 - 0.02f, -0.2f, 0});
  auto ray2 = engine::ScreenPointToRay(camera, overlap);
  std::vector<int> under;
  for (int i = 0; i < 14; ++i) {
    if (cards[i]->GetComponent<engine::CardCollider>()->Intersect(ray2, 20)) under.push_back(i);
  }
  ASSERT_GE(under.size(), 2u);
  auto pick = engine::CardCollider::Raycast(ray2, 20);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->node, cards[under.front()]);
}

TEST_F(CardTable, AFieldOfThreeTiltedPlays) {
  Node& field = table.AddChild("FieldDeck");
  field.transform().localPosition = {0, 0.05f, 0};
  field.transform().localScale = {0.3f, 0.3f, 0.3f};
  const float seatDeg[4] = {0, -10, 0, 10};
  std::mt19937_64 rng(3);
  auto jitter = [&] { return static_cast<float>((rng() >> 11) * 0x1.0p-53 * 6 - 3); };
  struct Play {
    int seat;
    std::vector<int> ids;
  };
  const Play plays[] = {{1, {105}}, {2, {207, 307}}, {0, {409, 410, 411}}};
  std::vector<std::vector<Node*>> groups;
  int g = 0;
  for (const Play& play : plays) {
    for (auto& group : groups) {
      for (Node* c : group)
        c->GetComponent<CardRenderer>()->tint = Color(0.55f, 0.55f, 0.55f);
    }
    int n = static_cast<int>(play.ids.size());
    float c = std::cos(play.seat * kPi / 2);
    float s = std::sin(play.seat * kPi / 2);
    Vector3 centre{0.0076923077f * n - 0.12f * s, -0.1f * c, (15 - g) * 0.05f + 1.0f};
    float rootDeg = seatDeg[play.seat] + jitter();
    float rr = rootDeg * kPi / 180;
    std::vector<Node*> group;
    for (int i = 0; i < n; ++i) {
      float b = (static_cast<float>(i) - (n - 1) / 2.0f) * 5.1f;
      float br = b * kPi / 180;
      float radius = 0.05f / (5.1f * kPi / 180);
      Vector2 d{radius * std::sin(br), -0.5f * radius * (1 - std::cos(br))};
      Vector2 t{std::cos(rr) * d.x + std::sin(rr) * d.y, std::cos(rr) * d.y - std::sin(rr) * d.x};
      group.push_back(&AddCard(field, play.ids[i],
                               centre + Vector3{t.x, t.y, -0.001f * static_cast<float>(i)},
                               Quaternion::Euler(0, -180, b + rootDeg), 0.8f));
    }
    groups.push_back(group);
    ++g;
  }
  Shot("field_plays");

  // The last play lies on top, untinted; the earlier ones are darkened.
  Node* top = groups[2][2];
  auto hit = engine::CardCollider::Raycast(
      engine::ScreenPointToRay(camera, Screen(*top, {0, 0.2f, 0})), 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, top);
  ExpectColor(Pixel(Screen(*groups[2][2], {-0.25f, -0.45f, 0})), {250, 250, 245}, "bright");
  // Wherever the first play is on top, it is drawn darkened.
  int seen = 0;
  for (float x = -0.3f; x <= 0.3f; x += 0.05f) {
    for (float y = -0.45f; y <= 0.45f; y += 0.05f) {
      Vector2 p = Screen(*groups[0][0], {x, y, 0});
      auto at = engine::CardCollider::Raycast(engine::ScreenPointToRay(camera, p), 20);
      if (!at || at->node != groups[0][0]) continue;
      ++seen;
      Rgb c = Pixel(p);
      EXPECT_LE(std::max({c.r, c.g, c.b}), 250 * 0.55f + 6) << x << "," << y;
    }
  }
  EXPECT_GT(seen, 10) << "part of the first play shows";
}

}  // namespace
