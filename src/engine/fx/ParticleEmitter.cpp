/*
 * Simulates and draws short-lived particles. Each update ages and moves the living ones, drops
 * those that reached their lifetime, and then makes new ones from the rate, so a new particle
 * first moves on the following update. Drawing turns each particle into a square facing the
 * screen, scaled by the camera's pixels per unit.
 */
#include "engine/fx/ParticleEmitter.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace engine {

void ParticleEmitter::Play() {
  // A repeated call while emitting keeps the fraction of a particle already built up.
  if (!emitting_) pending_ = 0;
  emitting_ = true;
}

void ParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  pending_ = 0;
  if (clear) particles_.clear();
}

float ParticleEmitter::Random(float spread) {
  // No number is drawn for a zero spread, so which axes have a spread changes the sequence the
  // later ones see.
  if (spread == 0) return 0;
  // Our own mapping of the 64-bit stream to -1..1, the same everywhere.
  double u = static_cast<double>(rng_() >> 11) * 0x1.0p-53;
  return static_cast<float>(u * 2 - 1) * spread;
}

void ParticleEmitter::Emit(int count) {
  const ParticleSettings& s = settings;
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(particles_.size()) >= s.maxParticles) return;
    Particle p;
    // Braces evaluate left to right, so x, y and z take their random numbers in a fixed order.
    Vector3 offset{Random(s.positionSpread.x), Random(s.positionSpread.y),
                   Random(s.positionSpread.z)};
    p.position = s.worldSpace ? node().TransformPoint(offset) : offset;
    p.velocity = s.velocity + Vector3{Random(s.velocitySpread.x), Random(s.velocitySpread.y),
                                      Random(s.velocitySpread.z)};
    p.lifetime = std::max(1e-3f, s.lifetime);
    particles_.push_back(p);
  }
}

void ParticleEmitter::Simulate(float seconds) {
  if (seconds <= 0) return;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity += settings.gravity * seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  // The fraction carries over: at rate 30 and 1/60 s a frame adds 0.5, so one particle appears
  // every second frame.
  pending_ += settings.rate * seconds;
  int n = static_cast<int>(pending_);
  pending_ -= static_cast<float>(n);
  Emit(n);
}

void ParticleEmitter::Update() {
  Simulate(Time::deltaTime());
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  return Color::Lerp(settings.startColor, settings.endColor, p.life());
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  float t = std::clamp(p.life(), 0.0f, 1.0f);
  return settings.startSize + (settings.endSize - settings.startSize) * t;
}

void ParticleEmitter::Draw(DrawList& list, const Camera& camera) {
  if (particles_.empty()) return;
  const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
  // In the order of the corners below: v is 1 at the low y edge and 0 at the high one.
  Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  if (texture) {
    uvs[0] = sprite->Uv({0, 0});
    uvs[1] = sprite->Uv({0, 1});
    uvs[2] = sprite->Uv({1, 1});
    uvs[3] = sprite->Uv({1, 0});
  }
  float ppu = camera.pixelsPerUnit();
  list.SetBlendMode(blend);
  for (const Particle& p : particles_) {
    Color c = ColorOf(p);
    float half = SizeOf(p) * ppu / 2;
    if (c.a <= 0 || half <= 0) continue;
    Vector2 at = camera.WorldToScreenPoint(WorldPosition(p)).xy();
    Vector2 corners[4] = {{at.x - half, at.y - half},
                          {at.x - half, at.y + half},
                          {at.x + half, at.y + half},
                          {at.x + half, at.y - half}};
    list.AddQuad(texture, corners, uvs, c);
  }
  // Leaves the list in alpha blending for whatever is drawn next.
  list.SetBlendMode(BlendMode::Alpha);
}

Vector3 ParticleEmitter::WorldPosition(const Particle& p) const {
  return settings.worldSpace ? p.position : node().TransformPoint(p.position);
}

}  // namespace engine
