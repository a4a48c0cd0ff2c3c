#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/card3d/CardCollider.h"
#include "engine/card3d/CardMesh.h"
#include "engine/card3d/NodePose.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::CardAtlas;
using engine::CardMesh;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kDeg = std::numbers::pi_v<float> / 180;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

bool Finite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Signed area of the corners seen by a camera looking along +z (x right,
// y up): positive when they wind counter-clockwise.
float SeenWinding(const std::array<Vector3, 4>& corners, Quaternion rotation) {
  Vector3 a = rotation * corners[0];
  Vector3 b = rotation * corners[1];
  Vector3 c = rotation * corners[2];
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(CardMaths, EulerAnglesMatchHandComputedRotations) {
  struct Case {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
  };
  float c30 = std::cos(30 * kDeg);
  float s30 = std::sin(30 * kDeg);
  const Case cases[] = {
      // About x alone: y tips toward +z (away from the camera).
      {{30, 0, 0}, {0, 1, 0}, {0, c30, s30}},
      // About y alone: +z swings to +x.
      {{0, 30, 0}, {0, 0, 1}, {s30, 0, c30}},
      // About z alone: +x turns toward +y.
      {{0, 0, 30}, {1, 0, 0}, {c30, s30, 0}},
      // z first, then x, then y: (1,0,0) -z90-> (0,1,0) -x90-> (0,0,1) -y90-> (1,0,0).
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
      // x first, then y: (0,1,0) -x90-> (0,0,1) -y90-> (1,0,0).
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
      // Face up: a half turn about y mirrors x and depth.
      {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
      {{0, -180, 0}, {1, 2, 3}, {-1, 2, -3}},
      // A face-up card of a fan, tilted 10 degrees in the screen plane.
      {{0, 180, 10}, {0, 1, 0}, {std::sin(10 * kDeg), std::cos(10 * kDeg), 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
  }
}

TEST(CardMaths, FaceUpIsAHalfTurnAboutY) {
  Quaternion faceUp = Quaternion::Euler(0, -180, 0);
  EXPECT_LT(Quaternion::Angle(faceUp, Quaternion::AngleAxis(180, Vector3::up())), 1e-3f);
  // The face's normal (+z with no rotation) then points at the camera (-z).
  ExpectNear(faceUp * Vector3::forward(), -Vector3::forward());

  CardMesh mesh = CardMesh::Make();
  EXPECT_LT(SeenWinding(mesh.facePositions, Quaternion::identity()), 0);
  EXPECT_GT(SeenWinding(mesh.backPositions, Quaternion::identity()), 0);
  EXPECT_GT(SeenWinding(mesh.facePositions, faceUp), 0);
  EXPECT_LT(SeenWinding(mesh.backPositions, faceUp), 0);
  // Turned 180 degrees about the depth axis, an opponent's card still shows
  // its back.
  EXPECT_GT(SeenWinding(mesh.backPositions, Quaternion::Euler(0, 0, 180)), 0);
}

TEST(CardMaths, InterpolationThroughTheOppositeSignStaysFinite) {
  Quaternion a = Quaternion::Euler(0, 0, 170);
  Quaternion b = Quaternion::Euler(0, 0, -170);
  ASSERT_LT(Quaternion::Dot(a, b), 0);  // the same turn sense on the other hemisphere
  Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
  EXPECT_LT(Quaternion::Angle(mid, Quaternion::Euler(0, 0, 180)), 0.01f) << "shorter arc";

  // Exactly opposite signs of one rotation: every step is that rotation.
  Quaternion q = Quaternion::Euler(0, -180, 5.1f);
  Quaternion negQ{-q.x, -q.y, -q.z, -q.w};
  for (float t = 0; t <= 1.0f; t += 0.125f) {
    Quaternion r = Quaternion::Lerp(q, negQ, t);
    ASSERT_TRUE(Finite(r)) << t;
    EXPECT_LT(Quaternion::Angle(r, q), 0.01f) << t;
  }

  // A card turning from face down to face up by the per-frame fraction.
  Quaternion cur = Quaternion::identity();
  Quaternion target = Quaternion::Euler(0, -180, 0);
  for (int frame = 0; frame < 120; ++frame) {
    cur = Quaternion::Lerp(cur, target, 20.0f / 60.0f);
    ASSERT_TRUE(Finite(cur));
  }
  EXPECT_LT(Quaternion::Angle(cur, target), 0.01f);
}

class CardNodes : public support::HeadlessApp {
 protected:
  engine::Node& table = engine::SceneManager::CreateRoot("DeckView");
};

TEST_F(CardNodes, TransformPointAndReparentingKeepTheWorldPose) {
  table.transform().localPosition = {1, 2, 3};
  table.transform().localRotation = Quaternion::Euler(0, 0, 90);
  table.transform().localScale = {2, 2, 2};
  engine::Node& card = table.AddChild("trump");
  card.transform().localPosition = {0.5f, 0, 0};
  // (0.5, 0, 0) scaled by 2 -> (1, 0, 0), turned 90 about z -> (0, 1, 0), + (1, 2, 3).
  ExpectNear(card.position(), {1, 3, 3});
  ExpectNear(card.TransformPoint({0, 0.5f, 0}), {1 - 1, 3, 3});

  engine::Node& field = engine::SceneManager::CreateRoot("FieldDeck");
  field.transform().localPosition = {-1, 0, 1};
  field.transform().localRotation = Quaternion::Euler(0, 180, 0);
  Vector3 before = card.TransformPoint({0.3f, 0.2f, 0});
  ASSERT_TRUE(engine::SetParentKeepingWorldPose(card, &field));
  EXPECT_EQ(card.parent(), &field);
  ExpectNear(card.TransformPoint({0.3f, 0.2f, 0}), before, 1e-4f);
  ExpectNear(card.lossyScale(), {2, 2, 2}, 1e-5f);

  EXPECT_FALSE(engine::SetParentKeepingWorldPose(field, &field));
}

TEST(CardAtlas, CellsCountFromTheTopLeftWithVUp) {
  CardAtlas atlas;
  CardMesh mesh = CardMesh::Make(atlas);
  // The face maps cell 0: the top-left 110 x 170 texels.
  EXPECT_FLOAT_EQ(mesh.uv[0].x, 0);
  EXPECT_FLOAT_EQ(mesh.uv[2].x, 110.0f / 1024);
  EXPECT_FLOAT_EQ(mesh.uv[2].y, 1);
  EXPECT_FLOAT_EQ(mesh.uv[0].y, 1 - 170.0f / 1024);
  for (int i = 0; i < 4; ++i)
    EXPECT_GE(mesh.uv[i].y, CardMesh::kFaceVMin);
  for (int i = 4; i < 8; ++i)
    EXPECT_LT(mesh.uv[i].y, CardMesh::kFaceVMin);

  // Cell 52 (the joker) sits in column 7 of row 5.
  auto shown = CardMesh::ShowCell(mesh.uv, atlas, 52);
  EXPECT_FLOAT_EQ(shown[0].x, 7 * 110.0f / 1024);
  EXPECT_FLOAT_EQ(shown[2].y, 1 - 5 * 170.0f / 1024);
  for (int i = 4; i < 8; ++i)
    EXPECT_EQ(shown[i], mesh.uv[i]) << "the back keeps its coordinates";
  // Always from the original: showing cell 0 again gives the original.
  EXPECT_EQ(CardMesh::ShowCell(shown, atlas, 0), shown);
  EXPECT_EQ(CardMesh::ShowCell(mesh.uv, atlas, 0), mesh.uv);
  Vector2 min = atlas.CellMin(40);
  Vector2 max = atlas.CellMax(40);
  EXPECT_FLOAT_EQ(min.x, 4 * 110.0f / 1024);
  EXPECT_FLOAT_EQ(max.y, 1 - 4 * 170.0f / 1024);
  EXPECT_FLOAT_EQ(max.x - min.x, 110.0f / 1024);
}

TEST_F(CardNodes, RaysPickTheNearestCardOnTheirLayers) {
  auto card = [&](const char* name, Vector3 pos, int layer, Quaternion rot) -> engine::Node& {
    engine::Node& n = table.AddChild(name);
    n.transform().localPosition = pos;
    n.transform().localRotation = rot;
    n.transform().localScale = {0.2f, 0.2f, 0.2f};
    n.SetLayer(layer);
    n.AddComponent<engine::CardCollider>();
    return n;
  };
  Quaternion faceUp = Quaternion::Euler(0, -180, 0);
  engine::Node& back = card("101", {0, 0, 1.002f}, 8, faceUp);
  engine::Node& front = card("102", {0.05f, 0, 1.001f}, 8, Quaternion::Euler(0, -180, 10));
  engine::Node& other = card("103", {0, 0, 1.0f}, 9, faceUp);  // nearer, another layer

  engine::Ray ray{{0.06f, 0.05f, -1}, {0, 0, 1}};
  auto hit = engine::CardCollider::Raycast(ray, 20, 1u << 8);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, &front);
  EXPECT_NEAR(hit->distance, 2.001f, 1e-4f);

  auto all = engine::CardCollider::Raycast(ray, 20);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->node, &other);

  // Off the tilted card's edge, only the card behind it is under the point.
  engine::Ray edge{{-0.055f, 0.09f, -1}, {0, 0, 1}};
  auto behind = engine::CardCollider::Raycast(edge, 20, 1u << 8);
  ASSERT_TRUE(behind);
  EXPECT_EQ(behind->node, &back);

  front.SetActive(false);
  EXPECT_EQ(engine::CardCollider::Raycast(ray, 20, 1u << 8)->node, &back);
  EXPECT_FALSE(engine::CardCollider::Raycast(ray, 1.5f, 1u << 8)) << "beyond its length";
  EXPECT_FALSE(engine::CardCollider::Raycast({{0.5f, 0, -1}, {0, 0, 1}}, 20));
  EXPECT_FALSE(engine::CardCollider::Raycast({{0, 0, -1}, {0, 0, -1}}, 20)) << "behind the ray";
}

}  // namespace
