#pragma once

#include <map>
#include <memory>
#include <mutex>

#include <cstdint>
#include <string>
#include <vector>

#include "Content.h"

namespace assetgen {

// Every sound the generator makes is 16-bit mono PCM WAV at this rate.
constexpr int kSampleRate = 22050;

// A synthesized effect or tune part from its filled-in spec (type tone,
// chime or tune; seconds; for tunes part intro or loop), distinct per name.
std::vector<std::uint8_t> SynthSound(const Json& spec, const std::string& name);

// The short tone standing for a voice line whose words no file gives:
// distinct per member and voice id, pitched by member.
std::vector<std::uint8_t> VoiceTone(int memberId, int voiceId);

// Speaks Japanese text with espeak-ng in the given pitch (0..99) and speed
// (words per minute), caching the result by content under `cacheDir`.
// Returns empty bytes when espeak-ng is missing or fails.
class Speaker {
 public:
  explicit Speaker(std::string cacheDir);
  std::vector<std::uint8_t> Speak(const std::string& text, int pitch, int speed);
  bool Available() const { return available_; }

 private:
  // The lock of one cache key: two jobs speaking the same line take turns,
  // so the second reads what the first spoke instead of both writing one
  // temporary file at once.
  std::shared_ptr<std::mutex> KeyLock(const std::string& key);

  std::string cacheDir_;
  std::string version_;
  bool available_ = false;
  std::mutex locksMu_;
  std::map<std::string, std::weak_ptr<std::mutex>> locks_;
};

}  // namespace assetgen
