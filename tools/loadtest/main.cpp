// loadtest: many headless clients against one reference server.
//
//   loadtest [--refserver PATH] [--online PATH] [--clients N] [--tables M]
//            [--commands K] [--writes] [--detail] [--ramp-ms MS]
//            [--table-ramp-ms MS] [--table-nice N]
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
//   spread over the ramp (default 2 s). They run in worker processes of
//   at most 50 clients each (loadtest --api-worker, internal), each with
//   one TLS context: the tool's own clients must not be what is measured;
// - M online tables: M `daifugo-online --clients 4` runs (four client
//   processes each, the game's real Client and match link), every table
//   one match of four humans, started spread over the table ramp (default
//   10 s: players arrive over time, and a thousand client processes started
//   at once measure the machine rather than the server). They run at nice
//   10 (`--table-nice`): they stand for phones elsewhere, and on one shared
//   machine a thousand of them would otherwise take the processor time the
//   server under test needs.
// and prints one table row (with --detail also latencies by command and by
// the second the request was sent in): requests, requests/s (over the API clients'
// span), p50/p99/max latency, errors, exchanges over the 10 s limit, tables
// finished, the server's peak resident memory and descriptors (sampled every
// 200 ms), its descriptors once the load has ended, its processor time, and
// the machine's load average at the start and its peak. Exits 0 when nothing
// failed.
#include <fcntl.h>
#include <openssl/ssl.h>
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
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../common/Arguments.h"
#include "ChildProcesses.h"
#include "TlsPost.h"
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
    "usage: loadtest [--clients N] [--tables M] [--commands K] [--writes] [--detail]\n"
    "                [--ramp-ms MS] [--table-ramp-ms MS] [--table-nice N]\n"
    "                [--refserver PATH] [--online PATH]\n"
    "  --clients N        API clients, 0 to 4000 (default 100)\n"
    "  --tables M         online tables of four daifugo-online clients, 0 to 250\n"
    "                     (default 0)\n"
    "  --commands K       commands each API client sends after its login, 0 to\n"
    "                     10000 (default 5)\n"
    "  --writes           every such command writes (a new favourite member each\n"
    "                     time) instead of the ordinary reads\n"
    "  --detail           also print latencies by command and by the second sent\n"
    "  --ramp-ms MS       the API clients arrive over MS, 0 to 600000 (default 2000)\n"
    "  --table-ramp-ms MS the tables start over MS, 0 to 600000 (default 10000)\n"
    "  --table-nice N     the tables' niceness, 0 to 19 (default 10)\n"
    "  --refserver PATH, --online PATH  the programs (default: the build's)\n"
    "Starts refserver in memory on a free port, drives the load against it and\n"
    "prints one table row of latencies, errors and the server's resources.\n";

// One exchange: its command, when it was sent (seconds after the start),
// how long it took, and what failed.
struct Result {
  std::string command;
  double sentS = 0;
  double ms = 0;
  bool ok = false;
  std::string what;
};

// What every exchange left behind.
struct Tally {
  std::vector<double> latencyMs;
  std::vector<std::pair<std::string, double>> byCommand;  // command, latency ms
  std::vector<std::pair<double, double>> bySecond;        // sent (s after start), latency ms
  int errors = 0;
  int overLimit = 0;
  std::vector<std::string> firstErrors;

  void Add(const Result& r) {
    latencyMs.push_back(r.ms);
    byCommand.emplace_back(r.command, r.ms);
    bySecond.emplace_back(r.sentS, r.ms);
    if (r.ms > std::chrono::duration<double, std::milli>(kGameLimit).count()) ++overLimit;
    if (!r.ok) {
      ++errors;
      if (firstErrors.size() < 5) firstErrors.push_back(r.command + ": " + r.what);
    }
  }
};

// A worker's results go to its parent as lines on its stdout:
//   R COMMAND SENT_S MS OK WHAT
// (WHAT without line breaks), read back by ParseResult.
class ResultWriter {
 public:
  void Write(const Result& r) {
    std::string what = r.what;
    std::replace(what.begin(), what.end(), '\n', ' ');
    std::lock_guard lock(mu_);
    std::fprintf(stdout, "R %s %.6f %.3f %d %s\n", r.command.c_str(), r.sentS, r.ms, r.ok ? 1 : 0,
                 what.c_str());
  }

 private:
  std::mutex mu_;
};

std::optional<Result> ParseResult(const std::string& line) {
  std::istringstream in(line);
  std::string tag;
  Result r;
  int ok = 0;
  if (!(in >> tag >> r.command >> r.sentS >> r.ms >> ok) || tag != "R") return std::nullopt;
  r.ok = ok != 0;
  std::getline(in >> std::ws, r.what);
  return r;
}

struct Endpoint {
  std::string path;  // /zoz/
  std::string passPhrase;
  std::string host;  // an IPv4 address
  int port = 0;
};

// One API client: the game's login chain, then a few ordinary commands, one
// exchange at a time on a fresh TLS connection each (as the game sends its
// POSTs), each within the game's limit. Each client is a thread blocked on
// its exchange; the clients of a process share one TLS context.
class ApiClient {
 public:
  ApiClient(const Endpoint& endpoint, const loadtest::TlsContext& tls, Clock::time_point start,
            ResultWriter& out)
      : endpoint_(endpoint), tls_(tls), start_(start), out_(out) {}

  void Run(int commands, bool writes) {
    static const char* const kCommands[] = {"timeProc", "getMstNotice", "getPresentBoxInfo",
                                            "getFriendInfo", "getMissionInfo"};
    json r = Call("createDeviceKey", {{"clientDeviceKey", ""}});
    if (r.is_null()) return;
    deviceKey_ = r.value("deviceKey", "");
    r = Call("createUser", {{"deviceName", "loadtest"}, {"playerName", "ロード"}});
    if (r.is_null()) return;
    userId_ = r.value("userId", int64_t{0});
    encryptUserId_ = r.value("encryptUserId", "");
    r = Call("login", {{"contractVerId", r.value("contractVerId", 1)},
                       {"privacyPolicyVerId", r.value("privacyPolicyVerId", 1)},
                       {"clientDeviceKey", ""},
                       {"androidPurchaseList", json::array()}});
    if (r.is_null()) return;
    token_ = r.value("token", "");
    for (int i = 0; i < commands; ++i) {
      if (writes) {
        // Twelve members: each command picks another one, so each one writes.
        if (Call("selectOshiMember", {{"memberId", i % 12 + 1}}).is_null()) return;
        continue;
      }
      std::string command = kCommands[i % 5];
      json own = command == "getPresentBoxInfo"                              ? json{{"boxType", 1}}
                 : command == "getFriendInfo" || command == "getMissionInfo" ? json{{"type", 1}}
                                                                             : json::object();
      if (Call(command, own).is_null()) return;
    }
  }

 private:
  // The reply, or null (counted as an error) when the exchange or the command failed.
  json Call(const std::string& command, const json& own) {
    json req = {{"userId", userId_},       {"encryptUserId", encryptUserId_},
                {"deviceKey", deviceKey_}, {"token", token_},
                {"appVer", "1.0.0"},       {"osType", 2},
                {"osVer", "loadtest"},     {"masterVerList", json::array()}};
    for (auto it = own.begin(); it != own.end(); ++it)
      req[it.key()] = it.value();
    auto body = mallowfen::RijndaelCrypt::EncryptText(endpoint_.passPhrase, req.dump());
    auto sent = Clock::now();
    auto res =
        loadtest::Post(tls_, endpoint_.host, endpoint_.port, endpoint_.path + command + ".vkx",
                       "application-daifugo/json", body.value_or(""), sent + kGameLimit);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    std::string error;
    json reply;
    if (res.status == 0) {
      error = "no reply (" + res.error + ") after " + std::to_string(static_cast<long>(ms)) + " ms";
    } else if (res.status != 200) {
      error = "HTTP " + std::to_string(res.status);
    } else {
      try {
        reply = json::parse(mallowfen::RijndaelCrypt::DecryptText(endpoint_.passPhrase, res.body),
                            nullptr, false);
      } catch (const std::exception& e) {
        error = std::string("reply does not decrypt: ") + e.what();
      }
      if (error.empty() && (!reply.is_object() || reply.value("resultType", -1) != 0))
        error = "result " + std::to_string(reply.value("resultType", -1)) + "/" +
                std::to_string(reply.value("resultCode", -1));
    }
    out_.Write(
        {command, std::chrono::duration<double>(sent - start_).count(), ms, error.empty(), error});
    return error.empty() ? reply : json();
  }

  const Endpoint& endpoint_;
  const loadtest::TlsContext& tls_;
  Clock::time_point start_;
  ResultWriter& out_;
  std::string deviceKey_, encryptUserId_, token_;
  int64_t userId_ = 0;
};

// The operator settings refserver wrote: the endpoint, the CA file, and the
// cipher's settings installed for this process.
std::optional<Endpoint> LoadEndpoint(const std::string& operatorFile, std::string* caFile) {
  std::string error;
  auto config = platform::OperatorConfig::Load(operatorFile, &error);
  if (!config) {
    std::fprintf(stderr, "loadtest: %s\n", error.c_str());
    return std::nullopt;
  }
  // The cipher reads its IV from the installed operator settings.
  platform::OperatorConfig::Install(*config);
  Endpoint e;
  e.path = "/zoz/";
  e.passPhrase = config->apiPassPhrase.Reveal();
  e.host = config->apiHost.substr(0, config->apiHost.rfind(':'));
  if (e.host == "localhost") e.host = "127.0.0.1";
  e.port = std::atoi(config->apiHost.substr(config->apiHost.rfind(':') + 1).c_str());
  *caFile = config->caFile;
  return e;
}

// loadtest --api-worker OPERATOR FIRST COUNT TOTAL START_NS RAMP_MS COMMANDS WRITES
// Runs the API clients FIRST .. FIRST+COUNT-1 of TOTAL, client i arriving at
// START_NS (the monotonic clock, shared by every process) + RAMP_MS * i /
// TOTAL, and writes one result line per exchange.
int RunApiWorker(int argc, char** argv) {
  if (argc != 10) {
    std::fprintf(stderr, "loadtest: --api-worker is internal\n");
    return 2;
  }
  std::string caFile;
  auto endpoint = LoadEndpoint(argv[2], &caFile);
  if (!endpoint) return 1;
  int first = std::atoi(argv[3]), count = std::atoi(argv[4]), total = std::atoi(argv[5]);
  Clock::time_point start{std::chrono::nanoseconds(std::atoll(argv[6]))};
  int rampMs = std::atoi(argv[7]), commands = std::atoi(argv[8]);
  bool writes = std::atoi(argv[9]) != 0;
  std::string error;
  loadtest::TlsContext tls(caFile, &error);
  if (!tls.ok()) {
    std::fprintf(stderr, "loadtest: %s\n", error.c_str());
    return 1;
  }
  ResultWriter out;
  std::vector<std::thread> threads;
  for (int i = first; i < first + count; ++i) {
    auto at = start + std::chrono::milliseconds(total > 1 ? int64_t{rampMs} * i / total : 0);
    threads.emplace_back([&, at] {
      std::this_thread::sleep_until(at);
      ApiClient(*endpoint, tls, start, out).Run(commands, writes);
    });
  }
  for (auto& t : threads)
    t.join();
  std::fflush(stdout);
  return 0;
}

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

// Where the time went: latencies by command, then by the second the request was sent in.
void PrintDetail(const Tally& tally) {
  std::map<std::string, std::vector<double>> commands;
  for (const auto& [command, ms] : tally.byCommand)
    commands[command].push_back(ms);
  std::printf("\n| command | requests | p50 ms | p99 ms | max ms |\n|---|---|---|---|---|\n");
  for (const auto& [command, v] : commands)
    std::printf("| %s | %zu | %.1f | %.1f | %.1f |\n", command.c_str(), v.size(),
                Percentile(v, 0.5), Percentile(v, 0.99), Percentile(v, 1.0));
  std::map<int, std::vector<double>> seconds;
  for (const auto& [sentS, ms] : tally.bySecond)
    seconds[static_cast<int>(sentS)].push_back(ms);
  std::printf(
      "\n| sent in second | requests | p50 ms | p99 ms | max ms |\n|---|---|---|---|---|\n");
  for (const auto& [second, v] : seconds)
    std::printf("| %d | %zu | %.1f | %.1f | %.1f |\n", second, v.size(), Percentile(v, 0.5),
                Percentile(v, 0.99), Percentile(v, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--api-worker") return RunApiWorker(argc, argv);
  fs::path self = fs::canonical("/proc/self/exe");
  fs::path bin = self.parent_path().parent_path();  // the build folder
  std::string refserver = (bin / "server" / "refserver").string();
  std::string online = (bin / "tools" / "daifugo-online").string();
  int clients = 100, tables = 0, commands = 5, rampMs = 2000, tableRampMs = 10000, tableNice = 10;
  bool writes = false, detail = false;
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
    else if (args.Is("--detail"))
      detail = true;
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
  std::string caFile;
  if (!LoadEndpoint(operatorFile, &caFile)) {
    stopServer();
    removeWork();
    return 1;
  }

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

  // The API clients' worker processes start before the clock, so their own
  // start-up is not measured; each sleeps until its clients' arrival times.
  constexpr int kClientsPerWorker = 50;
  auto start = Clock::now() + std::chrono::milliseconds(clients > 0 ? 500 : 0);
  auto startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch());
  std::vector<Process> workers;
  for (int first = 0; first < clients; first += kClientsPerWorker) {
    int count = std::min(kClientsPerWorker, clients - first);
    workers.push_back(processes.Spawn(
        {self.string(), "--api-worker", operatorFile, std::to_string(first), std::to_string(count),
         std::to_string(clients), std::to_string(startNs.count()), std::to_string(rampMs),
         std::to_string(commands), writes ? "1" : "0"},
        false));
  }
  // Each table is watched by a thread of its own: its output read as it comes
  // (a full pipe would stop it), then its end and how long it ran.
  struct TableRun {
    Process process;
    Clock::time_point started;
    double seconds = 0;
    int status = -1;
  };
  std::vector<TableRun> runs(static_cast<std::size_t>(tables));
  std::vector<std::thread> tableWatchers;
  std::thread tableStarter([&] {
    for (int i = 0; i < tables; ++i) {
      std::this_thread::sleep_until(
          start + std::chrono::milliseconds(tables > 1 ? tableRampMs * i / tables : 0));
      TableRun& run = runs[static_cast<std::size_t>(i)];
      run.started = Clock::now();
      run.process = processes.Spawn(
          {online, "--operator", operatorFile, "--clients", "4", "--seed", std::to_string(i + 1),
           "--data-root", (work / ("table-" + std::to_string(i))).string()},
          true, tableNice);
      if (run.process.pid < 0) continue;
      tableWatchers.emplace_back([&run, &processes] {
        char buf[4096];
        ssize_t n;
        while ((n = read(run.process.out, buf, sizeof buf)) > 0)
          run.process.text.append(buf, static_cast<std::size_t>(n));
        close(run.process.out);
        run.status = processes.Wait(run.process.pid);
        run.seconds = std::chrono::duration<double>(Clock::now() - run.started).count();
      });
    }
  });
  // Every result line of every worker, until each one closes its output.
  Tally tally;
  {
    std::vector<std::string> pending(workers.size());
    std::vector<bool> open(workers.size());
    std::size_t openCount = 0;
    for (std::size_t w = 0; w < workers.size(); ++w)
      if (workers[w].pid >= 0) open[w] = true, ++openCount;
    while (openCount > 0) {
      std::vector<pollfd> watched;
      std::vector<std::size_t> index;
      for (std::size_t w = 0; w < workers.size(); ++w)
        if (open[w]) watched.push_back({workers[w].out, POLLIN, 0}), index.push_back(w);
      if (::poll(watched.data(), watched.size(), 1000) <= 0) continue;
      for (std::size_t k = 0; k < watched.size(); ++k) {
        if (!(watched[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        std::size_t w = index[k];
        char buf[65536];
        ssize_t n = read(workers[w].out, buf, sizeof buf);
        if (n <= 0) {
          open[w] = false;
          --openCount;
          continue;
        }
        pending[w].append(buf, static_cast<std::size_t>(n));
        std::size_t from = 0, nl;
        while ((nl = pending[w].find('\n', from)) != std::string::npos) {
          if (auto r = ParseResult(pending[w].substr(from, nl - from))) tally.Add(*r);
          from = nl + 1;
        }
        pending[w].erase(0, from);
      }
    }
  }
  int workersFailed = 0;
  for (auto& w : workers) {
    if (w.pid < 0) {
      ++workersFailed;
      continue;
    }
    int status = processes.Wait(w.pid);
    close(w.out);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++workersFailed;
  }
  if (workersFailed > 0) {
    tally.errors += workersFailed;
    tally.firstErrors.push_back(std::to_string(workersFailed) + " API worker processes failed");
  }
  // Requests per second over the API clients' own span (the tables may start later).
  double apiSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  tableStarter.join();
  for (auto& t : tableWatchers)
    t.join();

  int tablesOk = 0;
  std::vector<std::string> tableFailures;
  for (const auto& r : runs) {
    if (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0)
      ++tablesOk;
    else if (tableFailures.size() < 5)
      tableFailures.push_back(r.process.text.empty() ? "(no output)" : r.process.text);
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
  if (detail) {
    PrintDetail(tally);
    if (!runs.empty()) {
      std::vector<double> seconds;
      for (const auto& r : runs)
        seconds.push_back(r.seconds);
      auto slowest = std::max_element(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
        return a.seconds < b.seconds;
      });
      std::printf("\ntables: p50 %.1f s, max %.1f s; the slowest one said:\n%s",
                  Percentile(seconds, 0.5), slowest->seconds, slowest->process.text.c_str());
    }
  }
  for (const auto& e : tally.firstErrors)
    std::fprintf(stderr, "loadtest: error: %s\n", e.c_str());
  for (const auto& f : tableFailures)
    std::fprintf(stderr, "loadtest: table failed: %s", f.c_str());
  return tally.errors == 0 && tally.overLimit == 0 && tablesOk == tables ? 0 : 1;
}
