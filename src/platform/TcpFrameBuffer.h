#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Reassembles the match server's frames from a byte stream. A frame starts
// with its total length as a 4-byte big-endian number that counts those 4
// bytes; `Next` hands out the rest of the frame once all of it is held. A
// length below 5 is never consumed (the stream is stuck from there on), and
// more than `capacity` bytes held without a complete frame, or a frame longer
// than `capacity`, is an overflow (such a frame is never handed out).
class TcpFrameBuffer {
 public:
  static constexpr std::size_t kDefaultCapacity = 1u << 20;

  explicit TcpFrameBuffer(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  void Append(const std::uint8_t* data, std::size_t size);
  // The next complete frame without its length, or none (wait for more data).
  std::optional<std::vector<std::uint8_t>> Next();
  std::size_t Held() const { return bytes_.size() - start_; }
  // More bytes are held than the capacity allows after taking every complete
  // frame out, or the waiting frame announces more than the capacity.
  bool Overflowed() const;
  // The waiting frame announces a length below 5 while more than 4 bytes are
  // held: no frame can follow on this stream.
  bool Malformed() const;

 private:
  std::uint32_t HeadLength() const;

  std::vector<std::uint8_t> bytes_;
  std::size_t start_ = 0;
  std::size_t capacity_;
};

}  // namespace platform
