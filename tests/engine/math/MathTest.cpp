/*
 * Checks the rotation conventions of Quaternion and the 8-bit conversion of Color. Rotations are
 * mostly judged by what they do to a vector or by the angle between them, since different numbers
 * can stand for one rotation. Tolerances cover float rounding.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // Three different angles and a vector off every axis, so that another order of turns would give
  // a different result. In the stepwise form the innermost turn, about z, comes first.
  Quaternion q = Quaternion::Euler(30, 45, 60);
  Vector3 v{0.3f, -1.2f, 2.0f};
  Vector3 stepwise = Quaternion::AngleAxis(45, Vector3::up()) *
                     (Quaternion::AngleAxis(30, Vector3::right()) *
                      (Quaternion::AngleAxis(60, Vector3::forward()) * v));
  ExpectNear(q * v, stepwise);
}

TEST(Quaternion, SingleAxisRotationsTurnTheExpectedWay) {
  // These three fix the sign of each axis, which the test of the order above could not tell from a
  // matching change in AngleAxis.
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::up(), Vector3::forward());
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},  {350, 5, 180}, {45, 270, 90},
                           {80, 123, 12}, {300, 0, 359}, {0, 180, 0}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    // The rotations are compared and not the angles, because several Euler triples describe the
    // same turn. Only the last check, on small angles, asks for the triple itself.
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(Quaternion, LerpTakesTheShorterArcAndStaysNormalised) {
  // 350 degrees is -10, so the short way from 10 runs through 0, and half way must be no turn at
  // all.
  Quaternion a = Quaternion::Euler(0, 10, 0);
  Quaternion b = Quaternion::Euler(0, 350, 0);
  // The same rotation as b on the other hemisphere: interpolation must still
  // pass through 0 degrees, not 180.
  Quaternion bNeg{-b.x, -b.y, -b.z, -b.w};
  for (Quaternion target : {b, bNeg}) {
    Quaternion mid = Quaternion::Lerp(a, target, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
    EXPECT_LT(Quaternion::Angle(mid, Quaternion::identity()), 0.01f);
  }
  EXPECT_LT(Quaternion::Angle(Quaternion::Lerp(a, b, 2.0f), b), 0.01f);  // t clamped
  // A quarter of the 20 degrees from 10 down to -10 is 5, which leaves 5.
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 5, 0)), 0.01f);
}

TEST(Color, LerpAndEightBitChannels) {
  engine::Color c = engine::Color::Lerp(engine::Color::black(), engine::Color::white(), 0.5f);
  // 0.5 * 255 is 127.5 and rounds up; values outside 0 to 1 are clamped before they could wrap in
  // eight bits.
  EXPECT_EQ(engine::Color::To8(c.r), 128);
  EXPECT_EQ(engine::Color::To8(2.0f), 255);
  EXPECT_EQ(engine::Color::To8(-1.0f), 0);
  EXPECT_EQ(engine::Color::FromRGBA8(255, 0, 0, 0).WithAlpha(1), engine::Color(1, 0, 0, 1));
}

}  // namespace
