#pragma once

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace loadtest {

// A process loadtest started: its id and the read end of its output.
struct Process {
  pid_t pid = -1;
  int out = -1;
  std::string text;
};

// Every process loadtest starts, kept by process id, and its temporary
// folder. A stop signal (SIGTERM, SIGINT, SIGHUP) asks each process still
// running to stop (SIGTERM, then SIGKILL after a grace time), waits for it,
// removes the folder and ends loadtest with 128 + the signal.
//
// The signals are blocked in the constructing thread and so in every thread
// it starts later; one waiter thread takes them. A process is reaped only
// through `Wait` or `Stop`, under the lock the waiter takes, so the waiter
// never signals an id the system has handed to another process.
class ChildProcesses {
 public:
  explicit ChildProcesses(std::filesystem::path work);
  ~ChildProcesses();
  ChildProcesses(const ChildProcesses&) = delete;
  ChildProcesses& operator=(const ChildProcesses&) = delete;

  // Starts args[0] with args, its stdout (and with `quiet` its stderr) on a
  // pipe, at the given niceness. A process with pid -1 when it could not be
  // started or a stop has begun.
  Process Spawn(const std::vector<std::string>& args, bool quiet, int niceness = 0);
  // Waits for the process to end and reaps it; its wait status.
  int Wait(pid_t pid);
  // SIGTERM, then waits for it and reaps it.
  void Stop(pid_t pid);

 private:
  void WaitForSignals();

  std::filesystem::path work_;
  std::mutex mutex_;
  std::vector<pid_t> running_;
  bool stopping_ = false;
  std::thread waiter_;
};

}  // namespace loadtest
