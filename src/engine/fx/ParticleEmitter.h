#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine {

// How an emitter makes and moves its particles.
struct ParticleSettings {
  // Particles made per second while playing.
  float rate = 30;
  // Seconds each particle lives.
  float lifetime = 0.6f;
  // Start velocity, plus a uniform random part in -spread..+spread per axis.
  Vector3 velocity{0, 0, 0};
  Vector3 velocitySpread{0.2f, 0.2f, 0};
  // Start position: a uniform random offset in -radius..+radius per axis.
  Vector3 positionSpread{0, 0, 0};
  // Acceleration, world units per second squared (y up).
  Vector3 gravity{0, 0, 0};
  // Colour and size (world units across) at birth and at the end of life,
  // interpolated over each particle's life.
  Color startColor = Color::white();
  Color endColor = Color::white().WithAlpha(0);
  float startSize = 0.05f;
  float endSize = 0.0f;
  // Particles alive at once; none is made beyond it.
  int maxParticles = 256;
  // Particles stay where they were made when the emitter moves (a trail);
  // otherwise they move with it.
  bool worldSpace = true;
};

struct Particle {
  Vector3 position;  // world (or emitter-local when not worldSpace)
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;

  float life() const { return lifetime > 0 ? age / lifetime : 1; }
};

// A small particle system for tap trails and effects. It simulates in
// Update with the frame time; Stop ends the emission and lets the living
// particles finish. Randomness is seeded (SetSeed) so runs repeat. The
// cameras draw each particle as a square of its size, of `sprite` (plain
// colour without one) tinted by its colour.
class ParticleEmitter : public Renderable {
 public:
  explicit ParticleEmitter(ParticleSettings settings = {}) : settings(settings) {}

  ParticleSettings settings;
  SpritePtr sprite;
  BlendMode blend = BlendMode::Alpha;

  void Play();
  // Ends emission; with `clear` the living particles go too.
  void Stop(bool clear = false);
  // Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool emitting() const { return emitting_; }
  // Makes `count` particles now (within maxParticles).
  void Emit(int count);
  void SetSeed(std::uint64_t seed) { rng_.seed(seed); }

  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  // A particle's world position.
  Vector3 WorldPosition(const Particle& p) const;

  // Advances the simulation by `seconds` (Update calls it with the frame
  // time).
  void Simulate(float seconds);

  void Draw(DrawList& list, const Camera& camera) override;

 protected:
  void Update() override;

 private:
  float Random(float spread);

  std::vector<Particle> particles_;
  std::mt19937_64 rng_{0x5eed};
  float pending_ = 0;
  bool emitting_ = false;
};

}  // namespace engine
