#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleEmitter;
}

// The particle trail behind a finger: plays and stops its particle system
// (the first emitter on its node or below when the template sets none).
class DragEffect : public engine::Component {
 public:
  engine::Ref<engine::ParticleEmitter> _particleSystem;

  void PlayParticle();
  void StopParticle();
  bool IsPlaying() const;

 protected:
  void Awake() override;
};
