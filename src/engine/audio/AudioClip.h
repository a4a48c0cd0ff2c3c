#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The sample layout the mixer works in: 32-bit float frames, interleaved.
struct AudioFormat {
  int rate = 48000;
  int channels = 2;
  bool operator==(const AudioFormat&) const = default;
};

// A loaded sound: its samples already converted to one AudioFormat (the
// mixer's), so that playing it costs no conversion. Immutable once made and
// shared by every channel that plays it; safe to read from any thread.
//
// Files and bytes are recognised by their contents: RIFF/WAVE (decoded by
// SDL: PCM, float, IMA ADPCM, MS ADPCM, A-law, mu-law) or Ogg Vorbis (decoded
// by libvorbisfile). Loading never needs the SDL audio subsystem and is safe
// on a worker thread (decode a package's audio there, hand the clip back).
class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  // Longest sound a clip may hold; longer files are refused.
  static constexpr double kMaxSeconds = 600;

  // None when the file cannot be read or decoded; `error` then says why.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, AudioFormat format = {},
                                             std::string* error = nullptr);
  // The bytes of a WAV or Ogg Vorbis file (an asset package's audio asset, a
  // download). `name` names the clip.
  static std::shared_ptr<AudioClip> LoadMemory(std::span<const std::uint8_t> bytes,
                                               std::string name, AudioFormat format = {},
                                               std::string* error = nullptr);
  // Interleaved float samples at `sourceRate` with `sourceChannels`,
  // converted to `format`. None for an empty or malformed input.
  static std::shared_ptr<AudioClip> FromSamples(std::span<const float> interleaved, int sourceRate,
                                                int sourceChannels, std::string name,
                                                AudioFormat format = {});

  const std::string& name() const { return name_; }
  const AudioFormat& format() const { return format_; }
  // Whole frames (one sample per channel).
  std::int64_t frames() const {
    return static_cast<std::int64_t>(samples_.size()) / format_.channels;
  }
  // Length in seconds: frames / rate.
  double length() const { return static_cast<double>(frames()) / format_.rate; }
  const std::vector<float>& samples() const { return samples_; }

  // This clip's sound in another format (itself when it already is in it).
  std::shared_ptr<const AudioClip> ConvertedTo(AudioFormat format) const;

  AudioClip(std::string name, AudioFormat format, std::vector<float> samples)
      : name_(std::move(name)), format_(format), samples_(std::move(samples)) {}

 private:
  std::string name_;
  AudioFormat format_;
  std::vector<float> samples_;
};

// Converts interleaved float audio between rates and channel counts through
// SDL's audio stream. False (and `out` empty) when SDL refuses the formats.
bool ConvertAudio(std::span<const float> in, int inRate, int inChannels, AudioFormat to,
                  std::vector<float>& out);

}  // namespace engine
