#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace zorvek {

// What the global solves of the process may hold at once. Every solver worker holds a copy of
// its presolved model with its own clauses and relaxations, so a solve holds about its model's
// size (variables and constraints) times its workers; the searches of a run solve side by
// side, and three whole-timetable solves at once took several times the memory of one. The
// solves share one allowance of size times workers: a solve gets as many workers as the
// allowance leaves room for beside the solves already running, and one that finds no room for
// even one worker waits for them. A solve alone always gets at least one worker, however large
// its model.
class SolverWorkerAllowance {
 public:
  explicit SolverWorkerAllowance(std::int64_t allowance) : allowance_(allowance) {}
  SolverWorkerAllowance(const SolverWorkerAllowance&) = delete;
  SolverWorkerAllowance& operator=(const SolverWorkerAllowance&) = delete;

  // The process's allowance, shared by every global solve.
  static SolverWorkerAllowance& shared();

  // A solve's part of the allowance, given back when it ends.
  class Share {
   public:
    Share(Share&& other) noexcept;
    Share& operator=(Share&&) = delete;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share();

    int workers() const noexcept { return workers_; }

   private:
    friend class SolverWorkerAllowance;
    Share(SolverWorkerAllowance* owner, int workers, std::int64_t held)
        : owner_(owner), workers_(workers), held_(held) {}

    SolverWorkerAllowance* owner_;
    int workers_;
    std::int64_t held_;
  };

  // Up to `requested` workers (at least one) for a model of `size`. While the running solves
  // leave no room for one worker it waits, asking `give_up` every `poll`; none once that says
  // so.
  std::optional<Share> take(int requested, std::int64_t size, const std::function<bool()>& give_up,
                            std::chrono::duration<double> poll);

  // The part the running solves hold.
  std::int64_t held() const;

 private:
  void give_back(std::int64_t held);

  const std::int64_t allowance_;
  mutable std::mutex mutex_;
  std::condition_variable given_back_;
  std::int64_t held_ = 0;
};

}  // namespace zorvek
