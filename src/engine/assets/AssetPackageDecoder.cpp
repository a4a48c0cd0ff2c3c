/*
 * Moves package opening, reading and decoding off the calling thread. Requests become jobs in one
 * queue, a single thread runs them one by one, and each job ends by posting its answer to the main
 * thread, which keeps answers in request order. The queue and the two state flags are shared under
 * one mutex.
 */
#include "engine/assets/AssetPackageDecoder.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/scene/MainThread.h"

namespace engine {
namespace {

// One worker thread with a queue; started on first use, stopped and joined at
// program exit.
class Worker {
 public:
  // The main thread's queue is made first, so it outlives the worker at exit.
  Worker() { (void)MainThread::PendingCount(); }

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      // Jobs not yet started are dropped without an answer. A running one is finished, since the
      // join waits for it, and the lock must be released first because Run takes it again after
      // the job.
      jobs_.clear();  // at exit nobody waits for the answers
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Push(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      // Starting the thread under the lock keeps two first callers from each starting one.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    // `busy_` is needed because a job leaves the queue before it runs, so an empty queue alone
    // does not mean idle. Called from within a job, this would wait forever.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      // The job runs unlocked, so Push does not block behind a slow decode.
      lock.unlock();
      job();
      lock.lock();
      busy_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

void AssetPackageDecoder::OpenAsync(std::string path, OnOpened done, AssetPackageLimits limits) {
  if (!done) return;
  TheWorker().Push([path = std::move(path), done = std::move(done), limits]() mutable {
    std::string error;
    std::shared_ptr<AssetPackage> pkg = AssetPackage::Open(path, &error, limits);
    // The package and error move on with the callback, so the worker keeps no share in them.
    MainThread::Post(
        [pkg = std::move(pkg), error = std::move(error), done = std::move(done)]() mutable {
          done(std::move(pkg), std::move(error));
        });
  });
}

void AssetPackageDecoder::DecodeAsync(std::shared_ptr<AssetPackage> package, std::string name,
                                      AssetKind kind, OnDecoded done) {
  if (!done) return;
  TheWorker().Push([package = std::move(package), name = std::move(name), kind,
                    done = std::move(done)]() mutable {
    auto result = std::make_shared<DecodedAsset>();
    // The result holds the package because `entry` points into its manifest.
    result->package = package;
    if (!package) {
      result->error = "no package";
    } else if (const AssetEntry* entry = package->Find(name, kind)) {
      result->entry = entry;
      if (kind == AssetKind::Sprite || kind == AssetKind::Texture) {
        result->surface = package->DecodePicture(*entry, &result->error);
      } else {
        package->ReadAsset(*entry, result->bytes, &result->error);
      }
    } else {
      result->error = package->Name() + ": no " + AssetKindName(kind) + " " + name;
    }
    // The result sits behind a shared pointer so that the callback can move it out of a lambda
    // whose own captures are const.
    MainThread::Post([result, done = std::move(done)] { done(std::move(*result)); });
  });
}

// Answers may still be waiting in the main thread's queue when this returns; they arrive when that
// queue is run.
void AssetPackageDecoder::WaitIdle() {
  TheWorker().WaitIdle();
}

}  // namespace engine
