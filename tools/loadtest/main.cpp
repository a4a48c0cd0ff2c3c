// loadtest: many headless clients against one reference server.
//
//   loadtest [--refserver PATH] [--online PATH] [--clients N] [--tables M]
//            [--commands K] [--writes] [--ramp-ms MS] [--table-ramp-ms MS]
//            [--table-nice N]
//
// Without arguments it prints its usage: a load is always asked for. Every
// count has a limit (kUsage), so a typing slip cannot start a load the
// machine cannot carry. On SIGTERM, SIGINT or SIGHUP it stops every process
// it started (by process id), removes its temporary folder and exits with
// 128 + the signal.
//
// Starts refserver (in memory, on a free port), then at once
// - N API clients: each gets a device key, a user and a login token, then
//   sends K further commands (default 5), every exchange with the game's
//   10 s limit, on a fresh verified TLS connection, in the game's body
//   cipher and with the request keys the game's client sends; they arrive
//   spread over the ramp (default 2 s);
// - M online tables: M `daifugo-online --clients 4` runs (four client
//   processes each, the game's real Client and match link), every table
//   one match of four humans, started spread over the table ramp (default
//   10 s: players arrive over time, and a thousand client processes started
//   at once measure the machine rather than the server). They run at nice
//   10 (`--table-nice`): they stand for phones elsewhere, and on one shared
//   machine a thousand of them would otherwise take the processor time the
//   server under test needs.
// and prints one table row: requests, requests/s (over the API clients'
// span), p50/p99/max latency, errors, exchanges over the 10 s limit, tables
// finished, the server's peak resident memory and descriptors (sampled every
// 200 ms), its descriptors once the load has ended, its processor time, and
// the machine's load average at the start and its peak. Exits 0 when nothing
// failed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <httplib.h>

#include "../common/Arguments.h"
#include "ChildProcesses.h"
#include "foundation/RijndaelCrypt.h"
#include "platform/OperatorConfig.h"

namespace {

namespace fs = std::filesystem;
using loadtest::ChildProcesses;
using loadtest::Process;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr auto kGameLimit = std::chrono::seconds(10);

constexpr const char* kUsage =
    "usage: loadtest [--clients N] [--tables M] [--commands K] [--writes] [--ramp-ms MS]\n"
    "                [--table-ramp-ms MS] [--table-nice N] [--refserver PATH] [--online PATH]\n"
    "  --clients N        API clients, 0 to 4000 (default 100)\n"
    "  --tables M         online tables of four daifugo-online clients, 0 to 250\n"
    "                     (default 0)\n"
    "  --commands K       commands each API client sends after its login, 0 to\n"
    "                     10000 (default 5)\n"
    "  --writes           every such command writes (a new favourite member each\n"
    "                     time) instead of the ordinary reads\n"
    "  --ramp-ms MS       the API clients arrive over MS, 0 to 600000 (default 2000)\n"
    "  --table-ramp-ms MS the tables start over MS, 0 to 600000 (default 10000)\n"
    "  --table-nice N     the tables' niceness, 0 to 19 (default 10)\n"
    "  --refserver PATH, --online PATH  the programs (default: the build's)\n"
    "Starts refserver in memory on a free port, drives the load against it and\n"
    "prints one table row of latencies, errors and the server's resources.\n";

// What every exchange left behind.
struct Tally {
  std::mutex mu;
  std::vector<double> latencyMs;
  int errors = 0;
  int overLimit = 0;
  std::vector<std::string> firstErrors;

  void Add(double ms, bool ok, const std::string& what) {
    std::lock_guard lock(mu);
    latencyMs.push_back(ms);
    if (ms > std::chrono::duration<double, std::milli>(kGameLimit).count()) ++overLimit;
    if (!ok) {
      ++errors;
      if (firstErrors.size() < 5) firstErrors.push_back(what);
    }
  }
};

struct Endpoint {
  std::string path;  // /zoz/
  std::string passPhrase;
  fs::path caFile;
};

// One API client: the game's login chain, then a few ordinary commands, one
// exchange at a time on a fresh TLS connection each (as the game sends its
// POSTs). Each client is a thread blocked on its exchange: the game's own
// HTTP layer loads the CA store for every connection, which under OpenSSL 3
// serialises a thousand clients of one process on a global lock and would
// measure the load tool instead of the server.
class ApiClient {
 public:
  ApiClient(const Endpoint& endpoint, const std::string& host, int port)
      : endpoint_(endpoint), cli_(host, port) {
    cli_.set_ca_cert_path(endpoint.caFile.c_str());
    cli_.enable_server_certificate_verification(true);
    cli_.set_keep_alive(false);
    cli_.set_connection_timeout(kGameLimit);
    cli_.set_read_timeout(kGameLimit);
    cli_.set_write_timeout(kGameLimit);
    // The key exchange a phone makes (a system default may put P-384 first,
    // whose generic arithmetic would make these clients the bottleneck).
    SSL_CTX_set1_groups_list(cli_.ssl_context(), "X25519:P-256");
  }

  void Run(int commands, bool writes, Tally& tally) {
    static const char* const kCommands[] = {"timeProc", "getMstNotice", "getPresentBoxInfo",
                                            "getFriendInfo", "getMissionInfo"};
    json r = Call("createDeviceKey", {{"clientDeviceKey", ""}}, tally);
    if (r.is_null()) return;
    deviceKey_ = r.value("deviceKey", "");
    r = Call("createUser", {{"deviceName", "loadtest"}, {"playerName", "ロード"}}, tally);
    if (r.is_null()) return;
    userId_ = r.value("userId", int64_t{0});
    encryptUserId_ = r.value("encryptUserId", "");
    r = Call("login",
             {{"contractVerId", r.value("contractVerId", 1)},
              {"privacyPolicyVerId", r.value("privacyPolicyVerId", 1)},
              {"clientDeviceKey", ""},
              {"androidPurchaseList", json::array()}},
             tally);
    if (r.is_null()) return;
    token_ = r.value("token", "");
    for (int i = 0; i < commands; ++i) {
      if (writes) {
        // Twelve members: each command picks another one, so each one writes.
        if (Call("selectOshiMember", {{"memberId", i % 12 + 1}}, tally).is_null()) return;
        continue;
      }
      std::string command = kCommands[i % 5];
      json own = command == "getPresentBoxInfo"                              ? json{{"boxType", 1}}
                 : command == "getFriendInfo" || command == "getMissionInfo" ? json{{"type", 1}}
                                                                             : json::object();
      if (Call(command, own, tally).is_null()) return;
    }
  }

 private:
  // The reply, or null (counted as an error) when the exchange or the command failed.
  json Call(const std::string& command, const json& own, Tally& tally) {
    json req = {{"userId", userId_},       {"encryptUserId", encryptUserId_},
                {"deviceKey", deviceKey_}, {"token", token_},
                {"appVer", "1.0.0"},       {"osType", 2},
                {"osVer", "loadtest"},     {"masterVerList", json::array()}};
    for (auto it = own.begin(); it != own.end(); ++it)
      req[it.key()] = it.value();
    auto body = mallowfen::RijndaelCrypt::EncryptText(endpoint_.passPhrase, req.dump());
    auto sent = Clock::now();
    auto res = cli_.Post((endpoint_.path + command + ".vkx").c_str(), body.value_or(""),
                         "application-daifugo/json");
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    std::string error;
    json reply;
    if (!res) {
      error = "no reply (" + httplib::to_string(res.error()) + ") after " +
              std::to_string(static_cast<long>(ms)) + " ms";
    } else if (res->status != 200) {
      error = "HTTP " + std::to_string(res->status);
    } else {
      try {
        reply = json::parse(mallowfen::RijndaelCrypt::DecryptText(endpoint_.passPhrase, res->body),
                            nullptr, false);
      } catch (const std::exception& e) {
        error = std::string("reply does not decrypt: ") + e.what();
      }
      if (error.empty() && (!reply.is_object() || reply.value("resultType", -1) != 0))
        error = "result " + std::to_string(reply.value("resultType", -1)) + "/" +
                std::to_string(reply.value("resultCode", -1));
    }
    tally.Add(ms, error.empty(), command + ": " + error);
    return error.empty() ? reply : json();
  }

  const Endpoint& endpoint_;
  httplib::SSLClient cli_;
  std::string deviceKey_, encryptUserId_, token_;
  int64_t userId_ = 0;
};

long ServerRssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

int ServerFds(pid_t pid) {
  std::error_code ec;
  int n = 0;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
       it.increment(ec))
    ++n;
  return n;
}

// The server's CPU time so far (user + system), in seconds.
double ServerCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : 0;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  fs::path self = fs::canonical("/proc/self/exe");
  fs::path bin = self.parent_path().parent_path();  // the build folder
  std::string refserver = (bin / "server" / "refserver").string();
  std::string online = (bin / "tools" / "daifugo-online").string();
  int clients = 100, tables = 0, commands = 5, rampMs = 2000, tableRampMs = 10000, tableNice = 10;
  bool writes = false;
  tools::Arguments args("loadtest", kUsage, argc, argv);
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  while (args.Next()) {
    bool ok = true;
    if (args.Is("--help"))
      return args.Help();
    else if (args.Is("--refserver"))
      ok = args.Value(refserver);
    else if (args.Is("--online"))
      ok = args.Value(online);
    else if (args.Is("--clients"))
      ok = args.Number(clients, 0, 4000);
    else if (args.Is("--tables"))
      ok = args.Number(tables, 0, 250);
    else if (args.Is("--commands"))
      ok = args.Number(commands, 0, 10000);
    else if (args.Is("--writes"))
      writes = true;
    else if (args.Is("--ramp-ms"))
      ok = args.Number(rampMs, 0, 600000);
    else if (args.Is("--table-ramp-ms"))
      ok = args.Number(tableRampMs, 0, 600000);
    else if (args.Is("--table-nice"))
      ok = args.Number(tableNice, 0, 19);
    else
      return args.Unknown();
    if (!ok) return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);

  // A fresh private folder (a name known in advance could be another user's).
  std::string pattern = (fs::temp_directory_path() / "loadtest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("loadtest: cannot make its temporary folder");
    return 1;
  }
  const fs::path work = pattern;
  auto removeWork = [&] {
    std::error_code ec;
    fs::remove_all(work, ec);
  };
  // Before any thread starts: they all leave the stop signals to its waiter.
  ChildProcesses processes(work);
  std::string operatorFile = (work / "op.json").string();
  Process server = processes.Spawn(
      {refserver, "--memory", "--port", "0", "--write-operator", operatorFile}, false);
  if (server.pid < 0) {
    removeWork();
    return 1;
  }
  auto stopServer = [&] { processes.Stop(server.pid); };
  {
    auto until = Clock::now() + std::chrono::seconds(30);
    while (server.text.find('\n') == std::string::npos && Clock::now() < until) {
      pollfd p{server.out, POLLIN, 0};
      if (poll(&p, 1, 100) == 1) {
        char buf[256];
        ssize_t n = read(server.out, buf, sizeof buf);
        if (n <= 0) break;
        server.text.append(buf, static_cast<std::size_t>(n));
      }
    }
    if (server.text.find("listening") == std::string::npos) {
      std::fprintf(stderr, "loadtest: refserver did not start\n");
      stopServer();
      removeWork();
      return 1;
    }
  }
  std::string error;
  auto config = platform::OperatorConfig::Load(operatorFile, &error);
  if (!config) {
    std::fprintf(stderr, "loadtest: %s\n", error.c_str());
    stopServer();
    removeWork();
    return 1;
  }
  // The cipher reads its IV from the installed operator settings.
  platform::OperatorConfig::Install(*config);
  Endpoint endpoint{"/zoz/", config->apiPassPhrase.Reveal(), config->caFile};
  std::string host = config->apiHost.substr(0, config->apiHost.rfind(':'));
  int port = std::atoi(config->apiHost.substr(config->apiHost.rfind(':') + 1).c_str());

  std::atomic<bool> sampling{true};
  long peakRss = 0;
  int peakFds = 0;
  double loadStart = LoadAverage(), peakLoad = loadStart;
  std::thread sampler([&] {
    while (sampling) {
      peakRss = std::max(peakRss, ServerRssKb(server.pid));
      peakFds = std::max(peakFds, ServerFds(server.pid));
      peakLoad = std::max(peakLoad, LoadAverage());
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  int startFds = ServerFds(server.pid);

  auto start = Clock::now();
  std::vector<Process> runs;
  std::thread tableStarter([&] {
    for (int i = 0; i < tables; ++i) {
      std::this_thread::sleep_until(
          start + std::chrono::milliseconds(tables > 1 ? tableRampMs * i / tables : 0));
      runs.push_back(processes.Spawn(
          {online, "--operator", operatorFile, "--clients", "4", "--seed", std::to_string(i + 1),
           "--data-root", (work / ("table-" + std::to_string(i))).string()},
          true, tableNice));
    }
  });
  Tally tally;
  std::vector<std::thread> apiThreads;
  for (int i = 0; i < clients; ++i) {
    // Spread over the ramp, as players arrive.
    auto at = start + std::chrono::milliseconds(clients > 1 ? rampMs * i / clients : 0);
    apiThreads.emplace_back([&, at] {
      std::this_thread::sleep_until(at);
      ApiClient client(endpoint, host, port);
      client.Run(commands, writes, tally);
    });
  }
  for (auto& t : apiThreads)
    t.join();
  // Requests per second over the API clients' own span (the tables may start later).
  double apiSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  tableStarter.join();

  int tablesOk = 0;
  std::vector<std::string> tableFailures;
  for (auto& r : runs) {
    int status = processes.Wait(r.pid);
    char buf[512];
    ssize_t n;
    while ((n = read(r.out, buf, sizeof buf)) > 0)
      r.text.append(buf, static_cast<std::size_t>(n));
    close(r.out);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
      ++tablesOk;
    else if (tableFailures.size() < 5)
      tableFailures.push_back(r.text.empty() ? "(no output)" : r.text);
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::seconds(3));  // keep-alive and read limits pass
  int endFds = ServerFds(server.pid);
  double serverCpu = ServerCpuSeconds(server.pid);
  sampling = false;
  sampler.join();
  stopServer();
  removeWork();

  std::size_t requests = tally.latencyMs.size();
  std::printf(
      "| API clients | tables | requests | req/s | p50 ms | p99 ms | max ms | errors | "
      "over 10 s | tables ok | server RSS MB | fds start/peak/end | server CPU s | seconds | "
      "load avg start/peak |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  std::printf(
      "| %d | %d | %zu | %.0f | %.1f | %.1f | %.1f | %d | %d | %d/%d | %.1f | %d/%d/%d | %.1f | "
      "%.1f | %.1f/%.1f |\n",
      clients, tables, requests, apiSeconds > 0 ? static_cast<double>(requests) / apiSeconds : 0,
      Percentile(tally.latencyMs, 0.50), Percentile(tally.latencyMs, 0.99),
      Percentile(tally.latencyMs, 1.0), tally.errors, tally.overLimit, tablesOk, tables,
      static_cast<double>(peakRss) / 1024.0, startFds, peakFds, endFds, serverCpu, seconds,
      loadStart, peakLoad);
  std::fflush(stdout);
  for (const auto& e : tally.firstErrors)
    std::fprintf(stderr, "loadtest: error: %s\n", e.c_str());
  for (const auto& f : tableFailures)
    std::fprintf(stderr, "loadtest: table failed: %s", f.c_str());
  return tally.errors == 0 && tally.overLimit == 0 && tablesOk == tables ? 0 : 1;
}
