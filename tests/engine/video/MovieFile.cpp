/*
 * Encodes a small test movie from a list of colours and muxes it into a Matroska file. Write opens
 * an encoder per stream, writes the header, then pushes all pictures and after them all sound
 * through Output::Encode, and ends with the trailer. One AVFrame and one AVPacket in Output are
 * reused for both streams. The order is fixed: streams must exist before the header, each encoder
 * must be flushed after its last frame, and the trailer comes last.
 */
#include "engine/video/MovieFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <numbers>

namespace moviefile {
namespace {

// Holds what Write works with, so that its early returns need no cleanup of their own. The two
// streams belong to format and go with it.
struct Output {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();

  ~Output() {
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) {
      // avformat_free_context does not close the file, so pb is closed first. It is still null if
      // Write fails before avio_open.
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
  }

  // Sends a frame (nullptr: flush) and writes every packet that comes out.
  bool Encode(AVCodecContext* c, AVStream* st, AVFrame* f) {
    if (avcodec_send_frame(c, f) < 0) return false;
    for (;;) {
      int r = avcodec_receive_packet(c, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // The muxer may choose its own time base when the header is written, and Matroska counts
      // milliseconds: picture 1 at 24 fps goes from pts 1 in 1/24 s to 42.
      av_packet_rescale_ts(packet, c->time_base, st->time_base);
      packet->stream_index = st->index;
      // This call takes over the packet's data and leaves the packet blank, which lets the loop
      // use it again.
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }
};

AVCodecContext* OpenEncoder(Output& o, AVCodecID id, AVStream*& stream,
                            void (*setup)(AVCodecContext*, const Spec&), const Spec& spec) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) return nullptr;
  stream = avformat_new_stream(o.format, nullptr);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!stream || !c) return nullptr;
  setup(c, spec);
  // Must be set before avcodec_open2: such containers keep the codec's setup data in their header,
  // not in the packets.
  if (o.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c, codec, nullptr) < 0 ||
      avcodec_parameters_from_context(stream->codecpar, c) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  stream->time_base = c->time_base;
  return c;
}

}  // namespace

std::string Write(const std::string& path, const Spec& spec) {
  Output o;
  if (!o.frame || !o.packet) return "out of memory";
  if (avformat_alloc_output_context2(&o.format, nullptr, "matroska", path.c_str()) < 0) {
    return "no Matroska muxer";
  }
  o.video = OpenEncoder(
      o, AV_CODEC_ID_MPEG4, o.videoStream,
      [](AVCodecContext* c, const Spec& s) {
        c->width = s.width;
        c->height = s.height;
        c->time_base = AVRational{1, s.fps};
        c->framerate = AVRational{s.fps, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->gop_size = 4;
        c->bit_rate = 400000;
      },
      spec);
  if (!o.video) return "no MPEG-4 encoder";
  if (spec.sound) {
    o.audio = OpenEncoder(
        o, AV_CODEC_ID_PCM_S16LE, o.audioStream,
        [](AVCodecContext* c, const Spec&) {
          c->sample_fmt = AV_SAMPLE_FMT_S16;
          c->sample_rate = 48000;
          av_channel_layout_default(&c->ch_layout, 1);
          c->time_base = AVRational{1, 48000};
        },
        spec);
    if (!o.audio) return "no PCM encoder";
  }
  if (avio_open(&o.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + path;
  if (avformat_write_header(o.format, nullptr) < 0) return "cannot write the header";

  for (std::size_t i = 0; i < spec.colours.size(); ++i) {
    // The encoder may still hold the last picture's buffer, so each round drops the reference and
    // asks for a new one. The unref also resets the fields, so they are set again.
    av_frame_unref(o.frame);
    o.frame->format = AV_PIX_FMT_YUV420P;
    o.frame->width = spec.width;
    o.frame->height = spec.height;
    if (av_frame_get_buffer(o.frame, 0) < 0) return "out of memory";
    auto [r, g, b] = spec.colours[i];
    // BT.601 limited range, as the decoder reads it back.
    auto y = static_cast<std::uint8_t>(std::lround(16 + 0.257 * r + 0.504 * g + 0.098 * b));
    // White gives y = 16 + 219.045 = 235 and, since the factors of u and of v sum to zero, 128 for
    // both.
    auto u = static_cast<std::uint8_t>(std::lround(128 - 0.148 * r - 0.291 * g + 0.439 * b));
    auto v = static_cast<std::uint8_t>(std::lround(128 + 0.439 * r - 0.368 * g - 0.071 * b));
    // Rows are filled one by one because linesize can be wider than the picture.
    for (int row = 0; row < spec.height; ++row) {
      std::fill_n(o.frame->data[0] + row * o.frame->linesize[0], spec.width, y);
    }
    for (int row = 0; row < spec.height / 2; ++row) {
      std::fill_n(o.frame->data[1] + row * o.frame->linesize[1], spec.width / 2, u);
      std::fill_n(o.frame->data[2] + row * o.frame->linesize[2], spec.width / 2, v);
    }
    o.frame->pts = static_cast<std::int64_t>(i);
    if (!o.Encode(o.video, o.videoStream, o.frame)) return "cannot encode a picture";
  }
  if (!o.Encode(o.video, o.videoStream, nullptr)) return "cannot flush the pictures";

  if (spec.sound) {
    // 12 pictures at 24 fps give 24000 samples: 23 blocks of 1024 and a last one of 448.
    std::int64_t total = static_cast<std::int64_t>(spec.colours.size()) * 48000 / spec.fps;
    for (std::int64_t at = 0; at < total; at += 1024) {
      av_frame_unref(o.frame);
      o.frame->format = AV_SAMPLE_FMT_S16;
      o.frame->sample_rate = 48000;
      av_channel_layout_default(&o.frame->ch_layout, 1);
      o.frame->nb_samples = static_cast<int>(std::min<std::int64_t>(1024, total - at));
      if (av_frame_get_buffer(o.frame, 0) < 0) return "out of memory";
      auto* samples = reinterpret_cast<std::int16_t*>(o.frame->data[0]);
      for (int k = 0; k < o.frame->nb_samples; ++k) {
        // Time runs from the start of the movie, not of the block, so the wave has no jump between
        // blocks.
        double t = static_cast<double>(at + k) / 48000;
        samples[k] = static_cast<std::int16_t>(16384 * std::sin(2 * std::numbers::pi * 440 * t));
      }
      o.frame->pts = at;
      if (!o.Encode(o.audio, o.audioStream, o.frame)) return "cannot encode the sound";
    }
    if (!o.Encode(o.audio, o.audioStream, nullptr)) return "cannot flush the sound";
  }
  if (av_write_trailer(o.format) < 0) return "cannot write the trailer";
  return "";
}

}  // namespace moviefile
