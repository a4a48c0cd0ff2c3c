/*
 * Turns sound specs into WAV bytes in two ways. The synthesis functions add sines into a float
 * buffer at kSampleRate, and Wav turns that buffer into 16-bit samples behind a header. Their
 * varying choices come from Dice, seeded by a name or ids, so the order in which a function draws
 * is part of how its sound comes out. Speaker instead runs espeak-ng as a child process and keeps
 * the results on disk under a hash of voice settings and text. Its calls may come from several
 * threads, which is why each cache key has a lock.
 */
#include "Sound.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "Archive.h"

extern char** environ;

namespace assetgen {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

std::vector<std::uint8_t> Wav(const std::vector<float>& samples) {
  std::vector<std::uint8_t> out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples.
  u32(36 + dataSize);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  // Bytes per second, then bytes per frame: one channel of two bytes gives 22050 * 2 = 44100 and
  // 2.
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  u32(dataSize);
  for (float s : samples) {
    // Clamping comes before scaling, so mixed notes that add up past 1.0 flatten at 32000 instead
    // of wrapping round in the 16-bit cast.
    auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000));
    u16(static_cast<std::uint16_t>(v));
  }
  return out;
}

// A deterministic sequence of choices from a name.
class Dice {
 public:
  // A xorshift state of zero would stay zero for good. Setting the low bit rules that out for
  // every seed.
  explicit Dice(const std::string& seed) : state_(Hash(seed) | 1) {}
  std::uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Gives 0 to n - 1; n must be above zero, as it is the divisor.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
  // is at least 0 and below 1.
  double Unit() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  std::uint64_t state_;
};

// Note 69 is 440 Hz and 12 steps double the frequency: 81 gives 880, 57 gives 220.
double Midi(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// Adds a plucked note: sine with a little second and third harmonic, a fast
// attack and an exponential decay that is silent by the note's end.
void Note(std::vector<float>& buf, double start, double length, double freq, double gain) {
  auto first = static_cast<std::size_t>(start * kSampleRate);
  auto count = static_cast<std::size_t>(length * kSampleRate);
  // The second test cuts a note at the buffer's end, so rounding of start and length cannot write
  // past it.
  for (std::size_t i = 0; i < count && first + i < buf.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double attack = std::min(1.0, t / 0.005);
    // The exponential alone would still stand at about 0.7% at the end (e^-5); the linear factor
    // brings it down to silence.
    double decay = std::exp(-5.0 * t / length) * (1.0 - static_cast<double>(i) / count);
    double w = 2 * kPi * freq * t;
    double v = std::sin(w) + 0.3 * std::sin(2 * w) + 0.12 * std::sin(3 * w);
    // 1.42 is the sum of the three amplitudes (1 + 0.3 + 0.12), so gain bounds the note's peak.
    // Adding to the buffer lets overlapping notes mix.
    buf[first + i] += static_cast<float>(gain * attack * decay * v / 1.42);
  }
}

std::vector<float> Tone(const std::string& seed, double seconds) {
  Dice d(seed);
  std::vector<float> buf(static_cast<std::size_t>(seconds * kSampleRate));
  double f0 = 300 + d.Below(900);
  double sweep = (d.Unit() - 0.5) * 1.2;  // up or down by up to ~60%
  double phase = 0;
  for (std::size_t i = 0; i < buf.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double f = f0 * (1 + sweep * t / seconds);
    // The frequency moves, so the phase is summed sample by sample. Computing it as f * t would
    // bend the pitch further than the sweep asks.
    phase += 2 * kPi * f / kSampleRate;
    double env = std::min(1.0, t / 0.004) * std::exp(-3.0 * t / seconds) *
                 (1.0 - static_cast<double>(i) / buf.size());
    buf[i] = static_cast<float>(0.6 * env * (std::sin(phase) + 0.25 * std::sin(2 * phase)));
  }
  return buf;
}

std::vector<float> Chime(const std::string& seed, double seconds) {
  static const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
  Dice d(seed);
  std::vector<float> buf(static_cast<std::size_t>(seconds * kSampleRate));
  int notes = 2 + d.Below(3);
  double base = 64 + d.Below(12);
  bool up = d.Below(2) == 0;
  // Notes start one step apart and all ring to the end of the buffer. With 2 notes in 0.3 s they
  // start at 0 and 0.1 s and last 0.3 and 0.2 s.
  double step = seconds / (notes + 1);
  for (int i = 0; i < notes; ++i) {
    // Takes every second scale entry. Three rising notes give 0, 4, 9 and three falling ones 14,
    // 9, 4. The largest index is 8, for four falling notes, so it stays inside the table.
    int deg = scale[(up ? i * 2 : (notes - i) * 2) % 10];
    Note(buf, i * step, seconds - i * step, Midi(base + deg), 0.45);
  }
  return buf;
}

// A tune part: a melody over a bass line in one key chosen by name, 120
// beats a minute. Every note ends inside the part, so a loop part repeats
// without a click.
std::vector<float> Tune(const std::string& seed, double seconds, const std::string& part) {
  static const int scale[] = {0, 2, 4, 7, 9};
  Dice key(seed);  // the key is the same for intro and loop
  double root = 55 + key.Below(8);
  Dice d(seed + "/" + part);
  const double beat = 0.5;
  std::vector<float> buf(static_cast<std::size_t>(seconds * kSampleRate));
  int beats = static_cast<int>(seconds / beat);
  static const int chords[] = {0, 5, 7, 3};
  for (int b = 0; b < beats; b += 2) {
    // The bass strikes every two beats and its chord holds for four: beats 0 and 2 use 0, beats 4
    // and 6 use 5. The pattern starts over after 16 beats.
    int chord = chords[(b / 4) % 4];
    Note(buf, b * beat, 2 * beat, Midi(root - 12 + chord), 0.35);
  }
  // Here b counts half beats, 0.25 s each, hence twice as many rounds as beats.
  for (int b = 0; b < beats * 2; ++b) {  // eighth notes, some rests
    if (d.Below(5) == 0) continue;
    int deg = scale[d.Below(5)] + 12 * d.Below(2);
    Note(buf, b * beat / 2, beat / 2, Midi(root + 12 + deg), 0.25);
  }
  if (part == "intro") Note(buf, 0, seconds, Midi(root + 24), 0.15);
  return buf;
}

}  // namespace

std::vector<std::uint8_t> SynthSound(const Json& spec, const std::string& name) {
  std::string type = spec.value("type", "tone");
  // The conditional makes a temporary, either a copy of the spec's value or the default 0.3, and
  // the const reference keeps it alive to the end of the function.
  const Json& s = spec.contains("seconds") ? spec["seconds"] : Json(0.3);
  // The length may be a number or a numeric string; stod throws on other text.
  double seconds = s.is_string() ? std::stod(s.get<std::string>()) : s.get<double>();
  if (type == "tone") return Wav(Tone(name, seconds));
  if (type == "chime") return Wav(Chime(name, seconds));
  if (type == "tune") {
    // Intro and loop of one tune share its key: seed by the tune's name.
    std::string part = spec.value("part", "loop");
    std::string base = name;
    for (const char* suffix : {"_intro", "_loop"}) {
      std::string sfx = suffix;
      // The size test leaves a name that is nothing but the suffix as it is. Otherwise
      // "field_intro" and "field_loop" both become "field".
      if (base.size() > sfx.size() &&
          base.compare(base.size() - sfx.size(), sfx.size(), sfx) == 0) {
        base.resize(base.size() - sfx.size());
      }
    }
    return Wav(Tune(base, seconds, part));
  }
  throw std::runtime_error("unknown sound type " + type);
}

std::vector<std::uint8_t> VoiceTone(int memberId, int voiceId) {
  // Two short syllable-like notes with vibrato, in the member's register.
  Dice d("voice/" + std::to_string(memberId) + "/" + std::to_string(voiceId));
  // For ids from 0 up this lies between 220 and 399 Hz: member 1 gets 257, member 10 gets 230.
  double base = 220 + (memberId * 37 % 180);
  double seconds = 0.35 + 0.05 * d.Below(4);
  std::vector<float> buf(static_cast<std::size_t>(seconds * kSampleRate));
  double f1 = base * (1 + 0.1 * d.Below(6));
  double f2 = base * (1 + 0.1 * d.Below(6));
  double phase = 0;
  for (std::size_t i = 0; i < buf.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double half = t < seconds / 2 ? t : t - seconds / 2;
    double f = (t < seconds / 2 ? f1 : f2) * (1 + 0.02 * std::sin(2 * kPi * 6 * t));
    phase += 2 * kPi * f / kSampleRate;
    // The envelope is zero at both ends of each half, so the jump from f1 to f2 falls in silence
    // and does not click.
    double env = std::sin(kPi * std::min(1.0, half / (seconds / 2)));
    double v = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
    buf[i] = static_cast<float>(0.35 * env * v);
  }
  return Wav(buf);
}

Speaker::Speaker(std::string cacheDir) : cacheDir_(std::move(cacheDir)) {
  std::error_code ec;
  fs::create_directories(cacheDir_, ec);
  // The version goes into every cache key, so a new espeak-ng speaks anew.
  for (const char* dir : {"/usr/bin/espeak-ng", "/usr/local/bin/espeak-ng"}) {
    if (fs::exists(dir)) {
      available_ = true;
      // What stands for the version is the size of the program file in bytes.
      version_ = std::to_string(fs::file_size(dir, ec));
      break;
    }
  }
}

std::shared_ptr<std::mutex> Speaker::KeyLock(const std::string& key) {
  std::lock_guard lock(locksMu_);
  // The map holds weak pointers, so a mutex lives just as long as some caller holds it. locksMu_
  // covers the lookup alone, and different keys can be spoken side by side.
  std::shared_ptr<std::mutex> held = locks_[key].lock();
  if (!held) {
    held = std::make_shared<std::mutex>();
    locks_[key] = held;
  }
  return held;
}

std::vector<std::uint8_t> Speaker::Speak(const std::string& text, int pitch, int speed) {
  if (!available_ || text.empty()) return {};
  std::string key = Sha256Hex("espeak-ng " + version_ + "|ja|" + std::to_string(pitch) + "|" +
                              std::to_string(speed) + "|" + text);
  std::string cached = cacheDir_ + "/" + key + ".wav";
  std::shared_ptr<std::mutex> keyLock = KeyLock(key);
  // Declared after keyLock, so it unlocks before the mutex can be freed. The cache is looked at
  // under this lock, so a waiting job finds the file the first one made.
  std::lock_guard speaking(*keyLock);
  if (fs::exists(cached)) return ReadFileBytes(cached);

  // The process id keeps two processes that share a cache folder off the same temporary file.
  std::string tmp = cached + ".tmp" + std::to_string(::getpid()) + "_" +
                    std::to_string(std::hash<std::string>{}(text)&0xFFFFFF);
  std::string p = std::to_string(pitch), s = std::to_string(speed);
  // No shell: the text is one argument of its own.
  std::vector<std::string> args = {"espeak-ng", "-v", "ja", "-p", p, "-s", s, "-w", tmp, text};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn has
  // returned.
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return {};
  int status = 0;
  // A signal can interrupt the wait, which is then taken up again so that the status is really
  // filled in.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(tmp)) {
    std::error_code ec;
    fs::remove(tmp, ec);
    return {};
  }
  std::error_code ec;
  // The finished file gets its cache name by a rename, so a half-written recording never stands
  // under that name.
  fs::rename(tmp, cached, ec);
  if (ec) return {};
  return ReadFileBytes(cached);
}

}  // namespace assetgen
