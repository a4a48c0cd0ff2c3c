/*
 * Plays a movie with FFmpeg by decoding on one thread per session and showing pictures from Poll.
 * BeginPrepare starts the thread, which queues a first picture and then waits; BeginPlay sets the
 * clock origin and lets it decode on, a few pictures ahead. Poll compares the queued movie times
 * with the real-time clock, shows what is due and sends the notifications. The two sides share the
 * Session under its mutex, and EndPlayback stops and joins the thread before the session is
 * released.
 */
#include "engine/video/FfmpegVideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStreamBuffer.h"
#include "engine/scene/Time.h"

namespace engine {

VideoSource ClassifyVideoSource(std::string_view url) {
  if (url.empty()) return VideoSource::Refused;
  // Whatever comes before the first ':' that precedes any '/' names a
  // protocol; a plain path has none.
  std::size_t colon = url.find(':');
  std::size_t slash = url.find('/');
  if (colon == std::string_view::npos || (slash != std::string_view::npos && slash < colon)) {
    return VideoSource::File;
  }
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))));
  }
  if (scheme == "file") return VideoSource::File;
  if ((scheme == "http" || scheme == "https") && url.substr(colon).starts_with("://")) {
    return VideoSource::Network;
  }
  return VideoSource::Refused;
}

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

// State shared by the main thread and one decoder thread. The decoder fills frames and loopPoints
// and sets prepared, eof, endTime and error; the main thread takes entries out and sets play and
// abort.
struct FfmpegVideoPlayer::Session {
  // Set before the thread starts.
  std::string url;
  std::string caFile;
  VideoSource source = VideoSource::File;
  bool looping = false;
  std::shared_ptr<AudioStreamBuffer> audio;  // none: no sound

  // Atomic because Interrupt reads it from inside FFmpeg calls, where the mutex is not held.
  std::atomic<bool> abort{false};
  std::mutex mutex;
  std::condition_variable wake;
  // Guarded by mutex.
  bool prepared = false;
  bool play = false;
  bool eof = false;
  std::string error;
  // In decoding order, which Poll relies on when it looks just at the front.
  std::deque<VideoFrame> frames;
  std::deque<double> loopPoints;  // movie times at which a pass ended
  double endTime = 0;             // movie time after the last picture
  std::thread thread;

  void Run();
  // Keeps the first error, as later ones tend to follow from it. Takes the mutex, so it must not
  // be called with the mutex held.
  void Fail(std::string message) {
    std::lock_guard lock(mutex);
    if (error.empty()) error = std::move(message);
  }
  bool aborted() const { return abort.load(); }
};

namespace {

// FFmpeg asks this during blocking reads and gives up on 1, so EndPlayback's join need not sit out
// a slow connection.
int Interrupt(void* session) {
  return static_cast<FfmpegVideoPlayer::Session*>(session)->aborted() ? 1 : 0;
}

// Everything one decoder thread holds, freed in one place.
struct Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  // Either allocation may fail and leave null; Run checks both before anything else.
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int videoIndex = -1;
  int audioIndex = -1;
  // Used when the file gives no usable frame rate.
  double frameDuration = 1.0 / 25;
  // Timestamp of the first picture of this pass, from which the others are measured; unset again
  // at each loop.
  std::int64_t firstPts = AV_NOPTS_VALUE;
  double passStart = 0;  // movie time at which this pass through the file began
  double passEnd = 0;    // movie time after the latest picture of this pass
  bool anyPicture = false;

  // Covers every return from Run, including those where just part of this was set up; the free
  // functions accept null.
  ~Decoder() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
    av_packet_free(&packet);
    av_frame_free(&frame);
  }
};

// Returns an opened context that the caller must free, or null with the reason in error.
AVCodecContext* OpenDecoder(AVStream* stream, std::string& error) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    error = "no decoder for the stream";
    return nullptr;
  }
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context) {
    error = "out of memory";
    return nullptr;
  }
  int ret = avcodec_parameters_to_context(context, stream->codecpar);
  if (ret >= 0) {
    context->thread_count = 2;
    // Tells the decoder the unit of the packets' timestamps, which a bare codec context does not
    // know.
    context->pkt_timebase = stream->time_base;
    ret = avcodec_open2(context, codec, nullptr);
  }
  if (ret < 0) {
    error = "cannot open the decoder: " + AvError(ret);
    avcodec_free_context(&context);
    return nullptr;
  }
  return context;
}

}  // namespace

void FfmpegVideoPlayer::Session::Run() {
  Decoder d;
  if (!d.packet || !d.frame) return Fail("out of memory");
  d.format = avformat_alloc_context();
  if (!d.format) return Fail("out of memory");
  // Set before opening, so that the connection attempt can be interrupted as well.
  d.format->interrupt_callback = {&Interrupt, this};

  AVDictionary* options = nullptr;
  // Limits what FFmpeg may open on the movie's behalf: a local file that refers to a network
  // address cannot reach it, and a network movie cannot reach local files. tcp and tls are listed
  // because http and https run on top of them.
  av_dict_set(&options, "protocol_whitelist",
              source == VideoSource::File ? "file" : "http,https,tcp,tls", 0);
  if (source == VideoSource::Network) {
    av_dict_set(&options, "tls_verify", "1", 0);
    if (!caFile.empty()) av_dict_set(&options, "ca_file", caFile.c_str(), 0);
    // The option counts in microseconds.
    av_dict_set_int(&options, "rw_timeout", std::int64_t{kReadTimeoutSeconds} * 1000000, 0);
  }
  // On failure FFmpeg frees the context and sets d.format to null, so the destructor has nothing
  // left to close.
  int ret = avformat_open_input(&d.format, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (ret < 0) {
    // An open broken off by EndPlayback is no error of the movie and is not reported.
    if (!aborted()) Fail("cannot open the movie: " + AvError(ret));
    return;
  }
  ret = avformat_find_stream_info(d.format, nullptr);
  if (ret < 0) {
    if (!aborted()) Fail("cannot read the movie: " + AvError(ret));
    return;
  }
  d.videoIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (d.videoIndex < 0) return Fail("the movie has no picture");
  std::string error;
  AVStream* videoStream = d.format->streams[d.videoIndex];
  d.video = OpenDecoder(videoStream, error);
  if (!d.video) return Fail(error);
  AVRational rate = av_guess_frame_rate(d.format, videoStream, nullptr);
  if (rate.num > 0 && rate.den > 0) d.frameDuration = av_q2d(av_inv_q(rate));
  if (audio) {
    // Passing the video stream makes FFmpeg prefer sound that belongs to the same program.
    d.audioIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, d.videoIndex, nullptr, 0);
    if (d.audioIndex >= 0) {
      d.audio = OpenDecoder(d.format->streams[d.audioIndex], error);
      if (!d.audio) d.audioIndex = -1;  // plays without sound
    }
  }
  const AudioFormat out = audio ? audio->format() : AudioFormat{};
  // Four seconds of sound: at 48000 Hz, 192000 frames.
  const double audioLimit = 4.0 * out.rate;  // frames queued at most

  // Converts a decoded picture to RGBA, gives it a movie time and queues it, blocking while the
  // queue is full. The one thread also decodes the sound, so that waits too. False means the
  // thread has to end.
  auto pushPicture = [&](AVFrame* f) -> bool {
    int w = f->width;
    int h = f->height;
    if (w <= 0 || h <= 0) return true;
    // Shrinks but never enlarges: a picture with its longer side at twice kMaxSide is halved both
    // ways. The lower bound of 1 below keeps a very thin picture from rounding to nothing.
    double scale = std::min(1.0, static_cast<double>(kMaxSide) / std::max(w, h));
    int dw = std::max(1, static_cast<int>(std::lround(w * scale)));
    int dh = std::max(1, static_cast<int>(std::lround(h * scale)));
    // Reuses the scaler while size and format stay the same and replaces it when the stream
    // changes them midway.
    d.scaler = sws_getCachedContext(d.scaler, w, h, static_cast<AVPixelFormat>(f->format), dw, dh,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) {
      Fail("cannot convert the pictures");
      return false;
    }
    VideoFrame picture;
    picture.width = dw;
    picture.height = dh;
    picture.rgba.resize(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);
    std::uint8_t* planes[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {dw * 4, 0, 0, 0};
    sws_scale(d.scaler, f->data, f->linesize, 0, h, planes, strides);
    std::int64_t pts = f->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = f->pts;
    // A picture without a timestamp follows directly on the latest one.
    double at = d.passEnd;
    if (pts != AV_NOPTS_VALUE) {
      if (d.firstPts == AV_NOPTS_VALUE) d.firstPts = pts;
      // With a time base of 1/90000, a first timestamp of 9000 and this one at 12600, the picture
      // lies 3600/90000 = 0.04 s into the pass.
      at = d.passStart + static_cast<double>(pts - d.firstPts) * av_q2d(videoStream->time_base);
    }
    picture.time = std::max(at, 0.0);
    // Kept as a maximum, so a picture with an earlier time cannot pull the end of the pass back.
    d.passEnd = std::max(d.passEnd, picture.time + d.frameDuration);
    d.anyPicture = true;
    // Locked after the conversion, so that Poll never waits for the scaler.
    std::unique_lock lock(mutex);
    // Before prepared the first picture goes in at once; later ones wait for
    // Play and for room.
    wake.wait(lock,
              [&] { return aborted() || !prepared || (play && frames.size() < kFramesAhead); });
    if (aborted()) return false;
    frames.push_back(std::move(picture));
    prepared = true;
    return true;
  };

  auto pushSound = [&](AVFrame* f) {
    // Built from the first decoded frame, because the input layout, format and rate are taken from
    // it.
    if (!d.resampler) {
      AVChannelLayout outLayout;
      av_channel_layout_default(&outLayout, out.channels);
      int r =
          swr_alloc_set_opts2(&d.resampler, &outLayout, AV_SAMPLE_FMT_FLT, out.rate, &f->ch_layout,
                              static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
      av_channel_layout_uninit(&outLayout);
      if (r < 0 || swr_init(d.resampler) < 0) {
        swr_free(&d.resampler);
        // With -1 the decode helper discards further sound frames, and later sound packets no
        // longer match the index.
        d.audioIndex = -1;  // goes on without sound
        return;
      }
    }
    // An upper bound that includes samples held back inside the resampler; the buffer is cut to
    // the real count after the conversion. Without a frame, those held samples are drawn out.
    int room = swr_get_out_samples(d.resampler, f ? f->nb_samples : 0);
    if (room <= 0) return;
    std::vector<float> samples(static_cast<std::size_t>(room) *
                               static_cast<std::size_t>(out.channels));
    std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(samples.data())};
    int got = f ? swr_convert(d.resampler, planes, room,
                              const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples)
                : swr_convert(d.resampler, planes, room, nullptr, 0);
    if (got <= 0) return;
    samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(out.channels));
    // Nobody takes the sound (no device): drop it rather than grow.
    if (static_cast<double>(audio->queuedFrames()) > audioLimit) return;
    audio->Push(samples);
  };

  // Sends a packet (nullptr: flush) to a decoder and hands on what comes out.
  auto decode = [&](AVCodecContext* context, AVPacket* p, bool picture) -> bool {
    // Each call takes out frames until the decoder wants input again, so there is room for the
    // next packet here.
    int r = avcodec_send_packet(context, p);
    if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_EOF) return true;  // skip a bad packet
    for (;;) {
      r = avcodec_receive_frame(context, d.frame);
      // Not failures: the decoder needs another packet, or has given everything after a flush.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) {
        Fail("cannot decode the movie: " + AvError(r));
        return false;
      }
      bool ok = true;
      if (picture) {
        ok = pushPicture(d.frame);
      } else if (d.audioIndex >= 0) {
        pushSound(d.frame);
      }
      av_frame_unref(d.frame);
      if (!ok) return false;
    }
  };

  for (;;) {
    if (aborted()) return;
    ret = av_read_frame(d.format, d.packet);
    // The interrupt callback makes a read end with AVERROR_EXIT; the destructor of d then releases
    // whatever the packet holds.
    if (ret == AVERROR_EXIT || aborted()) return;
    // A read error of the source fails the movie; anything else ends it.
    if (ret < 0 && ret != AVERROR_EOF && d.format->pb && d.format->pb->error < 0) {
      return Fail("cannot read the movie: " + AvError(ret));
    }
    if (ret < 0) {
      // End of the file: drain the decoders.
      if (!decode(d.video, nullptr, true)) return;
      if (d.audio && d.audioIndex >= 0) {
        decode(d.audio, nullptr, false);
        pushSound(nullptr);
      }
      if (!d.anyPicture) return Fail("the movie has no picture");
      // A source that cannot seek back falls through and ends as if it did not loop.
      if (looping && av_seek_frame(d.format, -1, 0, AVSEEK_FLAG_BACKWARD) >= 0) {
        // After a drain the decoders refuse packets until they are flushed.
        avcodec_flush_buffers(d.video);
        if (d.audio) avcodec_flush_buffers(d.audio);
        std::lock_guard lock(mutex);
        loopPoints.push_back(d.passEnd);
        // The movie time runs on across passes: after a first pass of 10 s, a loop point is noted
        // at 10 and the next pass's first picture also gets 10. Clearing firstPts makes that pass
        // measure from its own first timestamp.
        d.passStart = d.passEnd;
        d.firstPts = AV_NOPTS_VALUE;
        continue;
      }
      std::lock_guard lock(mutex);
      eof = true;
      // One frame duration past the latest picture, so Poll keeps that picture up for its full
      // time.
      endTime = d.passEnd;
      if (audio) audio->EndOfStream();
      return;
    }
    bool ok = true;
    if (d.packet->stream_index == d.videoIndex) {
      ok = decode(d.video, d.packet, true);
    } else if (d.packet->stream_index == d.audioIndex && d.audio) {
      ok = decode(d.audio, d.packet, false);
    }
    // Each packet read holds a reference that must be dropped before the next read reuses the
    // struct.
    av_packet_unref(d.packet);
    if (!ok) return;
  }
}

// The thread has to be joined before the session goes, since destroying a joinable std::thread
// ends the program.
FfmpegVideoPlayer::~FfmpegVideoPlayer() {
  FfmpegVideoPlayer::EndPlayback();
}

// Drops any earlier session first, so at most one decoder thread belongs to this player. Returns
// at once; success or failure of the opening shows up in a later Poll.
void FfmpegVideoPlayer::BeginPrepare() {
  EndPlayback();
  VideoSource source = ClassifyVideoSource(url());
  if (source == VideoSource::Refused) {
    NotifyError("only files and http or https addresses can be played");
    return;
  }
  static std::once_flag quiet;
  // The log level is global to FFmpeg, so setting it once serves all players.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
  auto session = std::make_shared<Session>();
  session->url = url();
  session->caFile = caFile_;
  session->source = source;
  session->looping = looping();
  if (AudioChannel* channel = audioOutput()) {
    session->audio = std::make_shared<AudioStreamBuffer>(channel->mixer().format());
  }
  // Everything the thread reads without the lock is set above. The raw pointer holds because
  // EndPlayback joins the thread before it lets go of the session.
  session->thread = std::thread([s = session.get()] { s->Run(); });
  session_ = std::move(session);
  preparedSeen_ = false;
  startedSent_ = false;
}

void FfmpegVideoPlayer::BeginPlay() {
  if (!session_) return;
  {
    std::lock_guard lock(session_->mutex);
    session_->play = true;
  }
  session_->wake.notify_all();
  // Poll takes real time minus this origin as the movie time: with the clock at 100 and time() at
  // 12 the origin is 88, and playing goes on at 12. Time scale has no effect on it.
  clockOrigin_ = Time::realtimeSinceStartup() - time();
  startedSent_ = false;
  if (AudioChannel* channel = audioOutput(); channel && session_->audio) {
    channel->SetStream(session_->audio);
    channel->Play();
  }
}

void FfmpegVideoPlayer::EndPlayback() {
  if (!session_) return;
  {
    // Under the lock, so that a decoder about to wait cannot miss it.
    std::lock_guard lock(session_->mutex);
    session_->abort = true;
  }
  session_->wake.notify_all();
  // The decoder ends from whichever place it is in: the wait in pushPicture, a blocking read, or
  // the next abort check.
  if (session_->thread.joinable()) session_->thread.join();
  // The channel may have been given another stream since, which must then stay.
  if (AudioChannel* channel = audioOutput();
      channel && session_->audio && channel->stream() == session_->audio) {
    channel->SetStream(nullptr);
  }
  session_.reset();
}

// Copies what is needed under the lock and notifies after releasing it. A handler may end playback
// and destroy the session, so s is not touched once the first notification has gone out.
void FfmpegVideoPlayer::Poll() {
  if (!session_) return;
  Session& s = *session_;
  std::string failure;
  bool becamePrepared = false;
  std::optional<VideoFrame> show;
  int passes = 0;
  bool finished = false;
  bool playing = isPlaying();
  double now = Time::realtimeSinceStartup() - clockOrigin_;
  {
    std::lock_guard lock(s.mutex);
    failure = s.error;
    // The first picture is shown whatever its time, as the still image before playing.
    if (!preparedSeen_ && s.prepared && !s.frames.empty()) {
      preparedSeen_ = true;
      becamePrepared = true;
      show = std::move(s.frames.front());
      s.frames.pop_front();
    } else if (playing) {
      // Skips pictures that are overdue: with now at 0.10 and pictures at 0.04, 0.08 and 0.12, the
      // first is dropped, the second shown and the third stays queued.
      while (!s.frames.empty() && s.frames.front().time <= now) {
        show = std::move(s.frames.front());
        s.frames.pop_front();
      }
      // A slow frame can cross several ends of a short movie, so they are counted and each gets
      // its own NotifyEnded.
      while (!s.loopPoints.empty() && s.loopPoints.front() <= now) {
        s.loopPoints.pop_front();
        ++passes;
      }
      finished = s.eof && s.frames.empty() && now >= s.endTime;
    }
  }
  // Taking pictures out may have made room for a decoder waiting in pushPicture.
  s.wake.notify_all();
  if (show) ShowFrame(std::move(*show));
  if (!failure.empty()) {
    NotifyError(failure);
    return;
  }
  if (becamePrepared) {
    NotifyPrepared();  // may begin playing
    // playing was read before the handler ran and may be out of date, so the rest waits for the
    // next Poll.
    return;
  }
  if (!playing) return;
  // Sent from the first Poll that finds the movie playing, not from inside BeginPlay, and once per
  // BeginPlay.
  if (!startedSent_) {
    startedSent_ = true;
    NotifyStarted();
  }
  for (int i = 0; i < passes; ++i)
    NotifyEnded();
  if (finished) NotifyEnded();
}

}  // namespace engine
