// refserver: the local reference server of the game (API over HTTPS, asset
// packages, legal texts). See server/README.md for the options.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>

#include "Server.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
  gStop = 1;
}

// The returned 2 becomes the exit status, the same one a refused number gives; --help ends this
// way too.
int Usage() {
  std::fprintf(
      stderr,
      "usage: refserver [--host 127.0.0.1] [--port N] [--state FILE|DIR|:memory:] "
      "[--memory]\n"
      "                 [--seed N] [--write-operator FILE] [--assets DIR] [--text DIR]\n"
      "                 [--content FILE] [--api-pass-phrase P] [--file-pass-phrase P]\n"
      "                 [--iv IV] [--match-key-prefix XY]\n"
      "                 [--match-level 0|1|2] [--match-hash 1|11|12] [--match-cpu-wait-ms N]\n"
      "                 [--match-cpu-think-ms N] [--match-turn-ms N] [--startup-popups] "
      "[--events]\n");
  return 2;
}

// A whole decimal number within [lo, hi]; anything else (empty, signs where
// none belong, trailing letters, out of range) is refused.
template <typename T>
bool ParseNumber(const std::string& text, T lo, T hi, T* out) {
  // Twenty characters are enough for the largest unsigned 64-bit value, 18446744073709551615.
  // Longer text is refused even if it only has leading zeros.
  if (text.empty() || text.size() > 20) return false;
  bool negative = text[0] == '-';
  std::size_t from = negative ? 1 : 0;
  if (from == text.size()) return false;
  for (std::size_t i = from; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  // The strto functions report overflow only through errno and leave an old value in place on
  // success, so it is cleared first.
  errno = 0;
  char* end = nullptr;
  // Negative text is compared with lo alone, in signed arithmetic. For the range 0 to 65535, "-1"
  // fails because -1 < 0, while "-0" gives 0 and passes.
  if (negative) {
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || *end || v < static_cast<long long>(lo)) return false;
    *out = static_cast<T>(v);
  } else {
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno || *end || v > static_cast<unsigned long long>(hi)) return false;
    // The cast to unsigned would turn a negative lo into a huge number, so lo is compared only
    // when it is above zero; otherwise an unsigned value cannot be below it.
    if (lo > T{0} && v < static_cast<unsigned long long>(lo)) return false;
    *out = static_cast<T>(v);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  refserver::ServerOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read an option's value as
    // an option. False when the command line ends here.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    // Parses v, so it works only after `value` has filled it. The bounds and the target must have
    // one common type, or the template argument cannot be deduced.
    auto number = [&](auto lo, auto hi, auto* out) {
      if (ParseNumber(v, lo, hi, out)) return true;
      std::fprintf(stderr, "refserver: %s wants a whole number from %s to %s, not '%s'\n",
                   arg.c_str(), std::to_string(lo).c_str(), std::to_string(hi).c_str(), v.c_str());
      return false;
    };
    constexpr int kIntMax = std::numeric_limits<int>::max();
    // The options without a value are tested first, because the `value` call further down consumes
    // the next argument. A new flag without a value belongs above that call.
    if (arg == "--memory") {
      options.state = ":memory:";
    } else if (arg == "--startup-popups") {
      options.startupPopups = true;
    } else if (arg == "--events") {
      options.events = true;
    } else if (arg == "--help" || arg == "-h") {
      return Usage();
    } else if (!value(&v)) {
      return Usage();
    } else if (arg == "--host") {
      options.host = v;
    } else if (arg == "--port") {
      if (!number(0, 65535, &options.port)) return 2;
    } else if (arg == "--state") {
      options.state = v;
    } else if (arg == "--seed") {
      std::uint64_t seed = 0;
      if (!number(std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), &seed)) return 2;
      options.seed = seed;
    } else if (arg == "--write-operator") {
      options.operatorFile = v;
    } else if (arg == "--assets") {
      options.assetsDir = v;
    } else if (arg == "--text") {
      options.textDir = v;
    } else if (arg == "--content") {
      options.contentFile = v;
    } else if (arg == "--api-pass-phrase") {
      options.apiPassPhrase = v;
    } else if (arg == "--file-pass-phrase") {
      options.filePassPhrase = v;
    } else if (arg == "--iv") {
      options.iv = v;
    } else if (arg == "--match-key-prefix") {
      options.matchKeyPrefix = v;
    } else if (arg == "--match-level") {
      if (!number(0, 2, &options.match.level)) return 2;
    } else if (arg == "--match-hash") {
      // Numbers between the listed kinds pass here, but the match server replaces those other than
      // 1, 11 and 12 with 11: 5 becomes 11.
      if (!number(1, 12, &options.match.hashKind)) return 2;
    } else if (arg == "--match-cpu-wait-ms") {
      if (!number(0, kIntMax, &options.match.cpuFillMs)) return 2;
    } else if (arg == "--match-cpu-think-ms") {
      if (!number(0, kIntMax, &options.match.cpuThinkMs)) return 2;
    } else if (arg == "--match-turn-ms") {
      if (!number(0, kIntMax, &options.match.turnMs)) return 2;
    } else {
      return Usage();
    }
  }

  // Block the stop signals here; a waiter thread turns them into a stop.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  // New threads inherit this mask, so it is set before the server starts its own. A thread with
  // the signals unblocked could take one, and the default action would end the process without a
  // Stop.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  refserver::Server server(options);
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "refserver: %s\n", e.what());
    return 1;
  }
  // The admin token is written only to the operator's admin file (0600).
  std::printf("refserver listening api=%d match=%d\n", server.ApiPort(), server.MatchPort());
  // Stdout is buffered when it is a pipe or a file, so without the flush a script waiting for the
  // ports would not see this line.
  std::fflush(stdout);

  int sig = 0;
  // The main thread sleeps here until one of the two blocked signals is pending, then stops the
  // server in ordinary code, free of the limits of a signal handler.
  sigwait(&set, &sig);
  (void)OnSignal;
  (void)gStop;
  server.Stop();
  return 0;
}
