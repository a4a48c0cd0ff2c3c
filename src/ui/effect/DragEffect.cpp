/*
 * Looks for an emitter in Awake if none is set, then forwards calls to it; without one, playing
 * and stopping do nothing and IsPlaying is false.
 */
#include "ui/effect/DragEffect.h"

#include "engine/fx/ParticleEmitter.h"
#include "engine/scene/Node.h"

void DragEffect::Awake() {
  if (!_particleSystem) _particleSystem = GetComponentInChildren<engine::ParticleEmitter>(true);
}

void DragEffect::PlayParticle() {
  if (_particleSystem) _particleSystem->Play();
}

void DragEffect::StopParticle() {
  if (_particleSystem) _particleSystem->Stop();
}

bool DragEffect::IsPlaying() const {
  return _particleSystem && _particleSystem->IsPlaying();
}
