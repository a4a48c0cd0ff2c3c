#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Sound files made in the test: WAV written byte by byte, Ogg Vorbis through
// libvorbisenc.
namespace soundfiles {

// A PCM WAV file of 16-bit samples (interleaved).
std::vector<std::uint8_t> Wav16(std::span<const std::int16_t> samples, int rate, int channels);

// An Ogg Vorbis file of float samples (interleaved), encoded at quality 0.5.
std::vector<std::uint8_t> OggVorbis(std::span<const float> samples, int rate, int channels);

// A sine of `seconds` at `hz`, amplitude `amp`, the same on every channel.
std::vector<float> Sine(double hz, double seconds, int rate, int channels, float amp);

// Root mean square of interleaved samples.
double Rms(std::span<const float> samples);

}  // namespace soundfiles
