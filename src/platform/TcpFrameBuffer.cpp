/*
 * Keeps received bytes in one vector and moves start_ past the frames already handed out, so the
 * rest need not shift for each frame. After an Append, call Next until it returns none before
 * asking Overflowed, because complete frames still held count toward the capacity.
 */
#include "platform/TcpFrameBuffer.h"

namespace platform {

void TcpFrameBuffer::Append(const std::uint8_t* data, std::size_t size) {
  if (start_ > 0 && start_ == bytes_.size()) {
    bytes_.clear();
    start_ = 0;
  }
  bytes_.insert(bytes_.end(), data, data + size);
}

std::uint32_t TcpFrameBuffer::HeadLength() const {
  // Reads four bytes unchecked, so callers first make sure that at least 4 are held.
  const std::uint8_t* p = bytes_.data() + start_;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

bool TcpFrameBuffer::Overflowed() const {
  if (Held() > capacity_) return true;
  return Held() >= 4 && HeadLength() > capacity_;
}

bool TcpFrameBuffer::Malformed() const {
  return Held() > 4 && HeadLength() < 5;
}

std::optional<std::vector<std::uint8_t>> TcpFrameBuffer::Next() {
  std::size_t held = Held();
  if (held <= 4) return std::nullopt;
  const std::uint8_t* p = bytes_.data() + start_;
  std::uint32_t length = HeadLength();
  if (length < 5 || length > held || length > capacity_) return std::nullopt;
  // For a header of 00 00 00 07 the length is 7: three bytes are returned and start_ advances by
  // 7.
  std::vector<std::uint8_t> frame(p + 4, p + length);
  start_ += length;
  // Move what is left to the front once the consumed part dominates.
  if (start_ > 4096 && start_ * 2 > bytes_.size()) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  return frame;
}

}  // namespace platform
