#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Tiny movies made in the test with libavcodec and libavformat: MPEG-4 part 2
// pictures of solid colours and, optionally, a 16-bit PCM sine, in Matroska.
namespace moviefile {

struct Spec {
  int width = 64;
  int height = 48;
  int fps = 24;
  // One solid RGB colour per picture.
  std::vector<std::array<std::uint8_t, 3>> colours;
  // A 440 Hz sine at half scale as long as the pictures, mono 48 kHz.
  bool sound = true;
};

// Writes the movie; "" on success, else what failed.
std::string Write(const std::string& path, const Spec& spec);

}  // namespace moviefile
