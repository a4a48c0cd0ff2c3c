/*
 * Builds whole audio files as byte vectors in memory, together with a test signal to fill them and
 * a measure of its loudness. Sine returns interleaved floats that OggVorbis takes as they are,
 * while Wav16 wants 16-bit integers, so a float signal has to be converted by the caller first.
 * Both encoders append to one vector from the front to the back and never seek, so every size in
 * the WAV header is worked out before the samples are written.
 */
#include "engine/audio/SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundfiles {
namespace {

// Least significant byte first, whatever the host's own order: 0x01020304 goes out as 04 03 02 01.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The terminating zero is not written, so a four-letter chunk tag takes exactly four bytes.
void PutText(std::vector<std::uint8_t>& out, const char* text) {
  for (const char* p = text; *p; ++p)
    out.push_back(static_cast<std::uint8_t>(*p));
}

// The page points into buffers of the ogg stream that later calls may reuse, so its bytes are
// copied at once.
void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> Wav16(std::span<const std::int16_t> samples, int rate, int channels) {
  std::vector<std::uint8_t> out;
  std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  PutText(out, "RIFF");
  // Counts all that follows this field: 4 for "WAVE", 24 for the fmt chunk and 8 for the data
  // chunk's header. With 100 samples dataBytes is 200, the field holds 236 and the file is 244
  // bytes long.
  Put32(out, 36 + dataBytes);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  PutText(out, "data");
  Put32(out, dataBytes);
  for (std::int16_t s : samples)
    Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

std::vector<std::uint8_t> OggVorbis(std::span<const float> samples, int rate, int channels) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // An unsupported rate or channel count ends here, and the caller sees it as an empty vector.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  // Flush forces out pages that are not full yet, because Vorbis audio has to start on a fresh
  // page after the three headers.
  while (ogg_stream_flush(&stream, &page) != 0)
    AppendPage(out, page);

  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  std::size_t at = 0;
  bool eos = false;
  while (!eos) {
    // 2500 frames go in as 1024, 1024 and 452. The next round finds 0, which tells the encoder
    // that the input has ended; empty input gets there in the first round.
    std::size_t chunk = std::min<std::size_t>(1024, frames - at);
    if (chunk == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (std::size_t i = 0; i < chunk; ++i) {
        for (int c = 0; c < channels; ++c) {
          buffer[c][i] =
              samples[(at + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
      at += chunk;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        // Pageout holds data back until a page is full or the stream ends. The page with the end
        // mark is what stops the outer loop.
        while (!eos && ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  // The info goes last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<float> Sine(double hz, double seconds, int rate, int channels, float amp) {
  // Rounded, so a product that lands just under a whole number does not lose a frame.
  std::size_t frames = static_cast<std::size_t>(std::llround(seconds * rate));
  std::vector<float> out;
  out.reserve(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    float v = amp * static_cast<float>(
                        std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    for (int c = 0; c < channels; ++c)
      out.push_back(v);
  }
  return out;
}

double Rms(std::span<const float> samples) {
  // Without this an empty span would give 0 / 0, which is NaN.
  if (samples.empty()) return 0;
  double sum = 0;
  for (float s : samples)
    sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace soundfiles
