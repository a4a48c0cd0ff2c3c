/*
 * Checks the particle emitter by its numbers alone, without looking at pixels. Trail() gives
 * settings with no random spread, so rates, motion, colour and size can be worked out by hand, and
 * tests change the fields they need. Particles come either from Play with stepped frames or from a
 * direct Emit, and time passes through frames.Step or Simulate.
 */
#include <gtest/gtest.h>

#include "engine/fx/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::ParticleEmitter;
using engine::ParticleSettings;
using engine::Vector3;

class Particles : public support::HeadlessApp {
 protected:
  engine::Node& node = engine::SceneManager::CreateRoot("DragEffect");
  ParticleSettings Trail() {
    ParticleSettings s;
    s.rate = 60;
    s.lifetime = 0.5f;
    s.velocity = {0, 1, 0};
    s.velocitySpread = {0, 0, 0};
    s.gravity = {0, -2, 0};
    s.startColor = engine::Color(1, 1, 0, 1);
    s.endColor = engine::Color(1, 0, 0, 0);
    s.startSize = 0.1f;
    s.endSize = 0;
    return s;
  }
};

TEST_F(Particles, RateLifetimeAndStop) {
  auto& fx = node.AddComponent<ParticleEmitter>(Trail());
  EXPECT_FALSE(fx.IsPlaying());
  fx.Play();
  frames.Step(60);
  // 60 a second living 0.5 s: about 30 at a time.
  EXPECT_NEAR(static_cast<int>(fx.particles().size()), 30, 1);
  fx.Stop();
  EXPECT_TRUE(fx.IsPlaying()) << "the living particles finish";
  // A lifetime of 0.5 s is 30 frames; the extra one lets the youngest particle run out.
  frames.Step(31);
  EXPECT_TRUE(fx.particles().empty());
  EXPECT_FALSE(fx.IsPlaying());

  // The settings are read while running, so a new cap works on an existing emitter. Thirty frames
  // would emit about 30 particles, but only 5 may live at once.
  fx.settings.maxParticles = 5;
  fx.Play();
  frames.Step(30);
  EXPECT_EQ(fx.particles().size(), 5u);
  // With true the emitter is finished at once, unlike the plain Stop above, which waits for the
  // living particles.
  fx.Stop(true);
  EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(Particles, MotionColourAndSizeOverLife) {
  auto& fx = node.AddComponent<ParticleEmitter>(Trail());
  fx.Emit(1);
  ASSERT_EQ(fx.particles().size(), 1u);
  // Velocity is updated before position, and the expected height pins that order: the exact path
  // would give 0.25 - 0.0625 = 0.1875, not 0.125. A quarter of a second is half the lifetime, so
  // size, green and alpha are half way to their end values.
  fx.Simulate(0.25f);
  const engine::Particle& p = fx.particles()[0];
  // v = 1 - 2 t = 0.5 after 0.25 s; one step of 0.25 s moves by 0.5 * 0.25.
  EXPECT_NEAR(p.velocity.y, 0.5f, 1e-5f);
  EXPECT_NEAR(p.position.y, 0.125f, 1e-5f);
  EXPECT_NEAR(fx.SizeOf(p), 0.05f, 1e-5f);
  engine::Color c = fx.ColorOf(p);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST_F(Particles, WorldSpaceParticlesStayBehindAMovingEmitter) {
  ParticleSettings s = Trail();
  s.velocity = {0, 0, 0};
  s.gravity = {0, 0, 0};
  auto& trail = node.AddComponent<ParticleEmitter>(s);
  trail.Emit(1);
  // The emitter moves after the particle is born and no time passes, so only the space in which
  // positions are kept decides between 0 here and 3 below.
  node.transform().localPosition = {3, 0, 0};
  EXPECT_FLOAT_EQ(trail.WorldPosition(trail.particles()[0]).x, 0);

  s.worldSpace = false;
  engine::Node& other = engine::SceneManager::CreateRoot("fx");
  auto& local = other.AddComponent<ParticleEmitter>(s);
  local.Emit(1);
  other.transform().localPosition = {3, 0, 0};
  EXPECT_FLOAT_EQ(local.WorldPosition(local.particles()[0]).x, 3);
}

TEST_F(Particles, SeededRunsRepeat) {
  ParticleSettings s = Trail();
  s.velocitySpread = {1, 1, 0};
  auto& a = node.AddComponent<ParticleEmitter>(s);
  auto& b = engine::SceneManager::CreateRoot("b").AddComponent<ParticleEmitter>(s);
  a.SetSeed(42);
  b.SetSeed(42);
  a.Emit(10);
  b.Emit(10);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
  // Shows that the spread really varies the particles; without it, two emitters with no randomness
  // would pass the loop too.
  EXPECT_NE(a.particles()[0].velocity, a.particles()[1].velocity);
}

}  // namespace
