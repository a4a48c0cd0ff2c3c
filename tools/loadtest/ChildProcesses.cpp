#include "ChildProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace loadtest {

namespace {

constexpr auto kGrace = std::chrono::seconds(10);

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGTERM, SIGINT, SIGHUP})
    sigaddset(&set, sig);
  return set;
}

// Waits up to the grace time for `pid` to end, then kills it; reaps it.
void EndAndReap(pid_t pid) {
  kill(pid, SIGTERM);
  const auto until = std::chrono::steady_clock::now() + kGrace;
  while (std::chrono::steady_clock::now() < until) {
    pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == pid || r < 0) return;
    usleep(20000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

ChildProcesses::ChildProcesses(std::filesystem::path work) : work_(std::move(work)) {
  sigset_t set = StopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  waiter_ = std::thread([this] { WaitForSignals(); });
}

ChildProcesses::~ChildProcesses() {
  // Wakes the waiter with a signal of its own kind, marked as the end.
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  pthread_kill(waiter_.native_handle(), SIGHUP);
  waiter_.join();
}

void ChildProcesses::WaitForSignals() {
  sigset_t set = StopSignals();
  int sig = 0;
  sigwait(&set, &sig);
  std::unique_lock lock(mutex_);
  if (stopping_) return;  // the destructor's wake-up: loadtest ends normally
  stopping_ = true;
  std::fprintf(stderr, "loadtest: stopping on signal %d: %zu processes, then %s\n", sig,
               running_.size(), work_.c_str());
  for (pid_t pid : running_)
    kill(pid, SIGTERM);
  for (pid_t pid : running_)
    EndAndReap(pid);
  running_.clear();
  std::error_code ec;
  std::filesystem::remove_all(work_, ec);
  std::fflush(stdout);
  _exit(128 + sig);
}

Process ChildProcesses::Spawn(const std::vector<std::string>& args, bool quiet, int niceness) {
  Process p;
  std::lock_guard lock(mutex_);
  if (stopping_) return p;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return p;
  p.pid = fork();
  if (p.pid == 0) {
    // The stop signals are blocked in loadtest's threads; the new program
    // gets them as usual.
    sigset_t set = StopSignals();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    dup2(fds[1], STDOUT_FILENO);
    if (quiet) dup2(fds[1], STDERR_FILENO);  // the reasons go with the output
    if (niceness > 0 && nice(niceness) == -1) _exit(126);
    std::vector<char*> argv;
    for (const auto& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  if (p.pid < 0) {
    close(fds[0]);
    return p;
  }
  p.out = fds[0];
  running_.push_back(p.pid);
  return p;
}

int ChildProcesses::Wait(pid_t pid) {
  if (pid < 0) return -1;
  // Waits without reaping, so the id stays this process's until it is
  // reaped under the lock.
  siginfo_t info{};
  waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  std::lock_guard lock(mutex_);
  int status = -1;
  waitpid(pid, &status, 0);
  running_.erase(std::remove(running_.begin(), running_.end(), pid), running_.end());
  return status;
}

void ChildProcesses::Stop(pid_t pid) {
  if (pid < 0) return;
  std::lock_guard lock(mutex_);
  EndAndReap(pid);
  running_.erase(std::remove(running_.begin(), running_.end(), pid), running_.end());
}

}  // namespace loadtest
