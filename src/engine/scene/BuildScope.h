#pragma once

namespace engine {

// While a BuildScope is open, components created get no Awake or OnEnable;
// when the outermost scope closes, each of them gets Awake and OnEnable in
// creation order (if its node is then active in the hierarchy), so a
// template's builder can wire its fields first. Instantiate and scene loads
// open one for you.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
