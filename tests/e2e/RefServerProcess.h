#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/OperatorConfig.h"

namespace e2e {

// Runs a program and collects its standard output (tools under test).
struct ProcessResult {
  int exitCode = -1;
  std::string out;
};

inline ProcessResult RunProcess(const std::vector<std::string>& argv) {
  ProcessResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    result.out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The reference server as its own process on an ephemeral loopback port,
// with its state in memory, and its admin routes for scripting replies and
// reading back the decrypted requests.
class RefServerProcess {
 public:
  RefServerProcess() = default;
  RefServerProcess(const RefServerProcess&) = delete;
  RefServerProcess& operator=(const RefServerProcess&) = delete;
  ~RefServerProcess() { Stop(); }

  // Starts the server with its files in `dir` (and `extra` arguments, such as
  // "--assets DIR"). False with `error` set when it does not come up within
  // 20 s.
  bool Start(const std::string& program, const std::filesystem::path& dir, std::string* error,
             const std::vector<std::string>& extra = {}) {
    std::filesystem::create_directories(dir);
    operatorFile_ = dir / "operator.json";
    int fds[2];
    if (pipe(fds) != 0) return Fail(error, "no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      std::vector<std::string> args = {program,   "--port",           "0",
                                       "--state", ":memory:",         "--seed",
                                       "8",       "--write-operator", operatorFile_.string()};
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (std::string& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char c[256];
      ssize_t n = read(fds[0], c, sizeof c);
      if (n <= 0) break;
      line.append(c, static_cast<size_t>(n));
    }
    close(fds[0]);
    auto at = line.find("api=");
    if (at == std::string::npos) return Fail(error, "refserver did not start: " + line);
    apiPort_ = std::atoi(line.c_str() + at + 4);

    auto config = platform::OperatorConfig::Load(operatorFile_, error);
    if (!config) return false;
    config_ = std::move(*config);
    std::ifstream adminFile(operatorFile_.string() + ".admin.json");
    nlohmann::json admin = nlohmann::json::parse(adminFile, nullptr, false);
    if (admin.is_discarded()) return Fail(error, "no admin file");
    adminBase_ = admin.value("adminBase", "");
    adminToken_ = admin.value("token", "");
    http_ = std::make_unique<platform::Http>(platform::HttpConfig{config_.caFile});
    return true;
  }

  void Stop() {
    // Our own keep-alive connection would hold the server's shutdown until
    // it times out.
    http_.reset();
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }

  int apiPort() const { return apiPort_; }
  pid_t pid() const { return pid_; }
  const platform::OperatorConfig& config() const { return config_; }
  const std::filesystem::path& operatorFile() const { return operatorFile_; }

  // A plain request to the server and its reply body ("" when it failed).
  std::string Exchange(const std::string& method, const std::string& url, const std::string& body,
                       std::vector<std::pair<std::string, std::string>> headers,
                       long* status = nullptr) {
    if (!http_) return std::string();
    platform::HttpOptions options;
    options.headers = std::move(headers);
    options.timeout = std::chrono::seconds(10);
    auto request = method == "GET" ? http_->Get(url, options) : http_->Post(url, body, options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
      http_->Poll();
      if (!request->IsDone()) http_->Wait(std::chrono::milliseconds(5));
    }
    if (status) *status = request->Status();
    return request->IsDone() ? request->Body() : std::string();
  }

  std::string Admin(const std::string& method, const std::string& route,
                    const nlohmann::json& body = {}) {
    return Exchange(method, adminBase_ + route, body.is_null() ? "" : body.dump(),
                    {{"X-Admin-Token", adminToken_}, {"content-type", "application/json"}});
  }

  // Scripts the next `count` requests of a command: {"fault": ...} or
  // {"reply": {...}, "replace": bool}.
  void Script(const std::string& command, nlohmann::json entry) {
    entry["command"] = command;
    Admin("POST", "script", entry);
  }

  // The decrypted requests of one command the server received, in order.
  std::vector<nlohmann::json> Requests(const std::string& command) {
    nlohmann::json all = nlohmann::json::parse(Admin("GET", "requests"), nullptr, false);
    std::vector<nlohmann::json> out;
    if (!all.is_array()) return out;
    for (const auto& r : all)
      if (r.value("command", "") == command) out.push_back(r);
    return out;
  }

 private:
  static bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
  }

  pid_t pid_ = -1;
  int apiPort_ = 0;
  std::filesystem::path operatorFile_;
  platform::OperatorConfig config_;
  std::string adminBase_;
  std::string adminToken_;
  std::unique_ptr<platform::Http> http_;
};

}  // namespace e2e
