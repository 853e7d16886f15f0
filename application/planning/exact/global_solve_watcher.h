#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace zorvek {

// One progress callback shared by the solving thread and the watcher: calls never overlap,
// so a callback that writes to a pipe or a log gets whole messages.
class GuardedProgress {
 public:
  using Callback = std::function<void(int done, int total, const QString& stage)>;
  explicit GuardedProgress(Callback callback) : callback_(std::move(callback)) {}

  explicit operator bool() const { return static_cast<bool>(callback_); }
  void operator()(int done, int total, const QString& stage);

 private:
  std::mutex mutex_;
  Callback callback_;
};

// Watches a running search from its own thread: it stops the search when the run is
// cancelled or its hard limit is reached, and reports progress at a fixed interval. The
// thread is joined by finish() or the destructor, which wake it at once, so it ends within
// one poll of the search's end and never outlives the solve.
class GlobalSolveWatcher {
 public:
  struct Settings {
    std::function<bool()> is_cancelled{};
    std::function<bool()> hard_stop{};
    std::function<void()> stop_search{};
    GuardedProgress* progress = nullptr;
    std::function<QString(int elapsed_seconds)> progress_text{};
    int total = 0;
    std::chrono::duration<double> poll{0.05};
    std::chrono::duration<double> report_interval{3.0};
  };

  explicit GlobalSolveWatcher(Settings settings);
  ~GlobalSolveWatcher();
  GlobalSolveWatcher(const GlobalSolveWatcher&) = delete;
  GlobalSolveWatcher& operator=(const GlobalSolveWatcher&) = delete;

  // Ends the watch and joins the thread; later calls do nothing.
  void finish();
  // Whether the watcher saw the cancellation (and stopped the search for it).
  bool saw_cancellation() const noexcept { return cancelled_.load(); }
  bool saw_hard_stop() const noexcept { return hard_stopped_.load(); }

 private:
  void watch(std::stop_token stop);

  Settings settings_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> hard_stopped_{false};
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;
};

}  // namespace zorvek
