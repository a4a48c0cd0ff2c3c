// refserver: the local reference server of the game (API over HTTPS, asset
// packages, legal texts). See server/README.md for the options.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "Server.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
  gStop = 1;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: refserver [--host 127.0.0.1] [--port N] [--state FILE|DIR|:memory:] "
      "[--memory]\n"
      "                 [--seed N] [--write-operator FILE] [--assets DIR] [--text DIR]\n"
      "                 [--content FILE] [--api-pass-phrase P] [--file-pass-phrase P]\n"
      "                 [--iv IV] [--match-key-prefix XY]\n"
      "                 [--match-level 0|1|2] [--match-hash 1|11|12] [--match-cpu-wait-ms N]\n"
      "                 [--match-cpu-think-ms N] [--match-turn-ms N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  refserver::ServerOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--memory") {
      options.state = ":memory:";
    } else if (arg == "--help" || arg == "-h") {
      return Usage();
    } else if (!value(&v)) {
      return Usage();
    } else if (arg == "--host") {
      options.host = v;
    } else if (arg == "--port") {
      options.port = std::atoi(v.c_str());
    } else if (arg == "--state") {
      options.state = v;
    } else if (arg == "--seed") {
      options.seed = std::strtoull(v.c_str(), nullptr, 10);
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
      options.match.level = std::atoi(v.c_str());
    } else if (arg == "--match-hash") {
      options.match.hashKind = std::atoi(v.c_str());
    } else if (arg == "--match-cpu-wait-ms") {
      options.match.cpuFillMs = std::atoi(v.c_str());
    } else if (arg == "--match-cpu-think-ms") {
      options.match.cpuThinkMs = std::atoi(v.c_str());
    } else if (arg == "--match-turn-ms") {
      options.match.turnMs = std::atoi(v.c_str());
    } else {
      return Usage();
    }
  }

  // Block the stop signals here; a waiter thread turns them into a stop.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  refserver::Server server(options);
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "refserver: %s\n", e.what());
    return 1;
  }
  if (options.operatorFile.empty())
    std::fprintf(stderr, "refserver: admin token %s\n", server.AdminToken().c_str());
  std::printf("refserver listening api=%d match=%d\n", server.ApiPort(), server.MatchPort());
  std::fflush(stdout);

  int sig = 0;
  sigwait(&set, &sig);
  (void)OnSignal;
  (void)gStop;
  server.Stop();
  return 0;
}
