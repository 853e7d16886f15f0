#pragma once

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zorvek::bench {

using Clock = std::chrono::steady_clock;

// The time the run spends in each stage it reports through its progress, per depth of a
// staged run, in the order the stages first came, with the last count the stage reported. A
// stage belongs to the depth that ends after it; what comes after the last depth's end is the
// run's own ending. The progress also comes from the global solver's watcher thread.
class StageClock {
 public:
  void start() {
    const std::lock_guard lock(mutex_);
    stages_.clear();
    current_.clear();
    depths_ended_ = 0;
    since_ = Clock::now();
  }

  void enter(const QString& stage, int done, int total) {
    const std::lock_guard lock(mutex_);
    if (stage != current_) {
      close();
      current_ = stage;
    }
    find_or_add(current_).done_total = {done, total};
  }

  void end_depth(const QString& depth) {
    const std::lock_guard lock(mutex_);
    close();
    for (Stage& stage : stages_) {
      if (stage.depth_index == depths_ended_) stage.depth = depth;
    }
    ++depths_ended_;
    current_.clear();
  }

  void print(const std::string& run) {
    const std::lock_guard lock(mutex_);
    close();
    for (std::size_t i = 0; i < stages_.size(); ++i) {
      const Stage& stage = stages_[i];
      std::printf("%s stage %2zu %-8s %-60s %7.2f s  %d/%d\n", run.c_str(), i,
                  stage.depth.isEmpty() ? "vége" : qPrintable(stage.depth), qPrintable(stage.name), stage.seconds,
                  stage.done_total.first, stage.done_total.second);
    }
  }

 private:
  struct Stage {
    int depth_index = 0;
    QString depth;
    QString name;
    double seconds = 0.0;
    std::pair<int, int> done_total{};
  };

  Stage& find_or_add(const QString& name) {
    auto found = std::find_if(stages_.begin(), stages_.end(), [&](const Stage& stage) {
      return stage.depth_index == depths_ended_ && stage.name == name;
    });
    if (found != stages_.end()) return *found;
    Stage added;
    added.depth_index = depths_ended_;
    added.name = name;
    return stages_.emplace_back(std::move(added));
  }

  void close() {
    const Clock::time_point now = Clock::now();
    if (!current_.isEmpty()) find_or_add(current_).seconds += std::chrono::duration<double>(now - since_).count();
    since_ = now;
  }

  std::mutex mutex_;
  std::vector<Stage> stages_;
  QString current_;
  int depths_ended_ = 0;
  Clock::time_point since_{};
};

}  // namespace zorvek::bench
