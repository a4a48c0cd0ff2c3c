/*
 * Turns component callbacks into text in one vector supplied by the test, so the order of hooks
 * across several components can be compared as a plain list. Recorders hold that vector by
 * reference, so it must outlive them. Passing an earlier size of the log to Since yields just what
 * was added afterwards.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace enginetest {

// Records every hook as "<tag>.<Hook>" in a shared log.
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

 protected:
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }

  void Add(const char* hook) { log_.push_back(tag_ + "." + hook); }

 private:
  std::vector<std::string>& log_;
  std::string tag_;
};

// Log entries since `from`, without the per-frame ones unless asked.
inline std::vector<std::string> Since(const std::vector<std::string>& log, std::size_t from,
                                      bool withFrames = false) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < log.size(); ++i) {
    const std::string& e = log[i];
    // Both suffixes are needed: because of its leading dot, ".Update" does not match
    // "card.LateUpdate".
    bool frame = e.ends_with(".Update") || e.ends_with(".LateUpdate");
    if (withFrames || !frame) out.push_back(e);
  }
  return out;
}

}  // namespace enginetest
