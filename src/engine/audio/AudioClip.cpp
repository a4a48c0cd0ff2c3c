/*
 * Turns WAV and Ogg Vorbis data, or raw float samples, into clips of interleaved floats in a
 * requested format. LoadFile reads a file into memory for LoadMemory, which picks the decoder by
 * the leading bytes. Both decoders and the sample-based entry points share ConvertRaw, which runs
 * the data through SDL audio streams. Failures give a null clip, and the loaders also put a reason
 * in `error` when the caller passes one.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// A rate of zero or less counts as too long, which also keeps the division from being reached with
// it.
bool TooLong(std::int64_t frames, int rate) {
  return rate <= 0 || static_cast<double>(frames) / rate > AudioClip::kMaxSeconds;
}

// One pass through an SDL audio stream; `padFrames` frames of silence (in
// the output layout, float) follow the input so that the resampler hands out
// its look-ahead too.
bool Stream(const void* data, std::size_t bytes, SDL_AudioFormat inFormat, int inChannels,
            int inRate, AudioFormat to, std::int64_t padFrames, std::vector<float>& out) {
  out.clear();
  // SDL takes byte counts as int, so larger input is refused before the cast below could change
  // its value.
  if (bytes > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(inFormat, static_cast<Uint8>(inChannels), inRate, AUDIO_F32SYS,
                         static_cast<Uint8>(to.channels), to.rate);
  if (!stream) return false;
  bool ok = bytes == 0 || SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0;
  // The silence is made of floats in `inChannels` channels, so a caller that asks for padding must
  // pass float input. ConvertRaw pads only in its second pass, where that holds.
  if (ok && padFrames > 0) {
    std::vector<float> silence(static_cast<std::size_t>(padFrames) *
                               static_cast<std::size_t>(inChannels));
    ok = SDL_AudioStreamPut(stream, silence.data(),
                            static_cast<int>(silence.size() * sizeof(float))) == 0;
  }
  // Flushing tells SDL that the input has ended; without it, samples held back for more input
  // would not become available.
  ok = ok && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    // SDL counts in bytes here, hence the divisions by sizeof(float). The second resize trims
    // `out` to what was really delivered.
    int available = SDL_AudioStreamAvailable(stream);
    out.resize(static_cast<std::size_t>(available) / sizeof(float));
    int got = available > 0 ? SDL_AudioStreamGet(stream, out.data(), available) : 0;
    if (got < 0) {
      ok = false;
      out.clear();
    } else {
      out.resize(static_cast<std::size_t>(got) / sizeof(float));
    }
  }
  SDL_FreeAudioStream(stream);
  return ok;
}

// Any SDL sample layout to `to`: first to float with the target's channels at
// the source rate (exact), then, when the rates differ, resampled to exactly
// frames x to.rate / inRate frames.
bool ConvertRaw(const void* data, std::size_t bytes, SDL_AudioFormat inFormat, int inChannels,
                int inRate, AudioFormat to, std::vector<float>& out) {
  out.clear();
  if (inChannels <= 0 || inRate <= 0 || to.channels <= 0 || to.rate <= 0) return false;
  AudioFormat sameRate{inRate, to.channels};
  std::vector<float> layout;
  if (!Stream(data, bytes, inFormat, inChannels, inRate, sameRate, 0, layout)) return false;
  std::size_t channels = static_cast<std::size_t>(to.channels);
  // Drops a trailing partial frame, so that the frame counts below are exact and channels stay
  // aligned.
  layout.resize(layout.size() - layout.size() % channels);
  if (inRate == to.rate) {
    out = std::move(layout);
    return true;
  }
  std::int64_t inFrames = static_cast<std::int64_t>(layout.size() / channels);
  // Half the source rate is added to round to the nearest frame: 100 frames from 44100 to 48000
  // give 4822050 / 44100, so 109.
  std::int64_t want = (inFrames * to.rate + inRate / 2) / inRate;
  // A tenth of a second of silence, but at least 4096 frames: 4800 at 48000 and 4096 at 22050.
  // What it adds beyond `want` is cut off by the resize at the end.
  std::int64_t pad = std::max<std::int64_t>(4096, inRate / 10);
  if (!Stream(layout.data(), layout.size() * sizeof(float), AUDIO_F32SYS, to.channels, inRate, to,
              pad, out)) {
    return false;
  }
  out.resize(static_cast<std::size_t>(want) * channels);  // pads with silence if short
  return true;
}

std::shared_ptr<AudioClip> LoadWav(std::span<const std::uint8_t> bytes, std::string name,
                                   AudioFormat format, std::string* error) {
  // The cast relies on LoadMemory having limited the size to the int range. SDL reads the bytes in
  // place, so they must stay alive until the WAV is loaded.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    SetError(error, SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `rw` whether or not loading succeeds, so no path here closes it.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    SetError(error, std::string("WAV: ") + SDL_GetError());
    return nullptr;
  }
  // For 16-bit stereo a frame is 4 bytes, so 400 bytes are 100 frames.
  int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  std::int64_t frames = frameBytes > 0 ? length / frameBytes : 0;
  std::vector<float> samples;
  // Length is tested first, so an overlong file is refused before any memory goes into converting
  // it.
  bool ok = !TooLong(frames, spec.freq) &&
            ConvertRaw(buffer, length, spec.format, spec.channels, spec.freq, format, samples);
  // The samples have been converted into their own vector by now, so SDL's buffer is released once
  // for both outcomes.
  SDL_FreeWAV(buffer);
  if (!ok) {
    SetError(error, TooLong(frames, spec.freq)
                        ? "WAV: too long"
                        : std::string("WAV: cannot convert: ") + SDL_GetError());
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), format, std::move(samples));
}

// libvorbisfile reading from memory.
struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;

  static std::size_t Read(void* ptr, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<MemoryReader*>(self);
    if (size == 0) return 0;
    // Counts whole items, as fread does: with 10 bytes left, size 4 and count 5, it copies 2 items
    // and advances 8 bytes. At the end it returns 0.
    std::size_t want = std::min(count, (r->bytes.size() - r->at) / size);
    std::memcpy(ptr, r->bytes.data() + r->at, want * size);
    r->at += want * size;
    return want;
  }
  static int Seek(void* self, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(self);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                            : static_cast<ogg_int64_t>(r->bytes.size());
    ogg_int64_t to = base + offset;
    // The position just past the last byte is allowed, since seeking to the end and calling Tell
    // is how the library learns the length.
    if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
    r->at = static_cast<std::size_t>(to);
    return 0;
  }
  static long Tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->at); }
};

std::shared_ptr<AudioClip> LoadVorbis(std::span<const std::uint8_t> bytes, std::string name,
                                      AudioFormat format, std::string* error) {
  MemoryReader reader{bytes};
  // The close callback is null because the reader lives on this stack frame and owns nothing to
  // close.
  ov_callbacks callbacks{&MemoryReader::Read, &MemoryReader::Seek, nullptr, &MemoryReader::Tell};
  OggVorbis_File file;
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
    SetError(error, "Ogg Vorbis: not a Vorbis stream");
    return nullptr;
  }
  // A chained file may change its rate or channel count between links: each
  // run of one layout is converted on its own.
  std::vector<float> result;
  std::vector<float> run;
  int runRate = 0;
  int runChannels = 0;
  std::int64_t totalFrames = 0;
  bool failed = false;
  // Converts the collected run with the current runRate and runChannels and appends it to
  // `result`. An empty run is skipped, which covers the first block, when no layout is known yet.
  auto flush = [&]() {
    if (run.empty()) return;
    std::vector<float> converted;
    if (!ConvertAudio(run, runRate, runChannels, format, converted)) {
      failed = true;
      return;
    }
    result.insert(result.end(), converted.begin(), converted.end());
    run.clear();
  };
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    long got = ov_read_float(&file, &pcm, 4096, &link);
    // OV_HOLE is itself negative, so it must be tested before the general error check, or a gap
    // would end the load.
    if (got == OV_HOLE) continue;  // a gap in the data; carry on after it
    if (got < 0) {
      SetError(error, "Ogg Vorbis: corrupt data");
      failed = true;
      break;
    }
    if (got == 0) break;
    // The layout is looked up for the link this block came from, as it can differ from the one
    // before.
    vorbis_info* info = ov_info(&file, link);
    if (!info || info->channels <= 0 || info->rate <= 0) {
      SetError(error, "Ogg Vorbis: bad stream header");
      failed = true;
      break;
    }
    if (info->channels != runChannels || info->rate != runRate) {
      // The flush has to come before the new layout is stored, because the samples in `run` still
      // belong to the old one.
      flush();
      runChannels = info->channels;
      runRate = static_cast<int>(info->rate);
    }
    totalFrames += got;
    // Tested after every decoded block, so decoding an overlong file stops early instead of
    // filling memory first.
    if (TooLong(totalFrames, runRate)) {
      SetError(error, "Ogg Vorbis: too long");
      failed = true;
      // Errors leave by break and not by return, so that ov_clear below always runs on the opened
      // file.
      break;
    }
    for (long i = 0; i < got; ++i) {
      // The decoder gives one array per channel; this weaves them into frames, so stereo becomes
      // left 0, right 0, left 1, right 1.
      for (int c = 0; c < runChannels; ++c)
        run.push_back(pcm[c][i]);
    }
  }
  if (!failed) flush();
  ov_clear(&file);
  if (failed) {
    // A failed conversion in flush sets no text of its own, so one is filled in here; a reason
    // given in the loop is kept.
    if (error && error->empty()) *error = "Ogg Vorbis: cannot convert";
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), format, std::move(result));
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* text) {
  std::size_t n = std::strlen(text);
  // The size is compared first, so data too short for the text is no match and is not read past
  // its end.
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

}  // namespace

bool ConvertAudio(std::span<const float> in, int inRate, int inChannels, AudioFormat to,
                  std::vector<float>& out) {
  return ConvertRaw(in.data(), in.size() * sizeof(float), AUDIO_F32SYS, inChannels, inRate, to,
                    out);
}

std::shared_ptr<AudioClip> AudioClip::LoadMemory(std::span<const std::uint8_t> bytes,
                                                 std::string name, AudioFormat format,
                                                 std::string* error) {
  if (format.rate <= 0 || format.channels <= 0) {
    SetError(error, "bad target format");
    return nullptr;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    SetError(error, "file too large");
    return nullptr;
  }
  // A RIFF file carries a 4-byte size between the two tags, which puts "WAVE" at byte 8. Both are
  // needed, as other RIFF types share the first tag.
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
    return LoadWav(bytes, std::move(name), format, error);
  }
  if (StartsWith(bytes, 0, "OggS")) return LoadVorbis(bytes, std::move(name), format, error);
  SetError(error, "not a WAV or Ogg Vorbis file");
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, AudioFormat format,
                                               std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot open " + path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // Reaching the end of the file does not set bad(), so this catches only real read errors. An
  // empty file passes here and is turned down by LoadMemory, which finds no known tag.
  if (in.bad()) {
    SetError(error, "cannot read " + path);
    return nullptr;
  }
  // The clip is named after the file without folder or extension: "sounds/hit.wav" gives "hit".
  return LoadMemory(bytes, std::filesystem::path(path).stem().string(), format, error);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::span<const float> interleaved,
                                                  int sourceRate, int sourceChannels,
                                                  std::string name, AudioFormat format) {
  // The samples must form whole frames: 7 values for 2 channels are refused, as is empty input.
  if (interleaved.empty() || sourceChannels <= 0 || sourceRate <= 0 ||
      interleaved.size() % static_cast<std::size_t>(sourceChannels) != 0) {
    return nullptr;
  }
  std::vector<float> samples;
  // Matching formats are copied as they are. Otherwise ConvertAudio also rejects a target whose
  // rate or channel count is not positive.
  if (sourceRate == format.rate && sourceChannels == format.channels) {
    samples.assign(interleaved.begin(), interleaved.end());
  } else if (!ConvertAudio(interleaved, sourceRate, sourceChannels, format, samples)) {
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), format, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::ConvertedTo(AudioFormat format) const {
  // A clip already in the format is shared, not copied. shared_from_this needs the clip to be
  // owned by a shared_ptr, as those from the loaders are.
  if (format == format_) return shared_from_this();
  std::vector<float> samples;
  // An empty clip skips conversion and yields an empty clip in the new format, so null means only
  // that a conversion failed.
  if (!samples_.empty() &&
      !ConvertAudio(samples_, format_.rate, format_.channels, format, samples)) {
    return nullptr;
  }
  return std::make_shared<AudioClip>(name_, format, std::move(samples));
}

}  // namespace engine
