#include "application/planning/exact/solver_worker_allowance.h"

#include <algorithm>

namespace zorvek {

namespace {

// Six workers on a model of the whole timetable took 2.5 GB; this much size times workers
// leaves the largest models of the schools one or two workers and a neighbourhood's small
// model all of them, and holds the solves running at once to about the memory of one.
constexpr std::int64_t PROCESS_ALLOWANCE = 400'000;

}  // namespace

SolverWorkerAllowance& SolverWorkerAllowance::shared() {
  static SolverWorkerAllowance allowance(PROCESS_ALLOWANCE);
  return allowance;
}

SolverWorkerAllowance::Share::Share(Share&& other) noexcept
    : owner_(other.owner_), workers_(other.workers_), held_(other.held_) {
  other.owner_ = nullptr;
}

SolverWorkerAllowance::Share::~Share() {
  if (owner_ != nullptr) owner_->give_back(held_);
}

std::optional<SolverWorkerAllowance::Share> SolverWorkerAllowance::take(int requested, std::int64_t size,
                                                                       const std::function<bool()>& give_up,
                                                                       std::chrono::duration<double> poll) {
  const std::int64_t model = std::max<std::int64_t>(1, size);
  std::unique_lock lock(mutex_);
  while (true) {
    const std::int64_t fits = (allowance_ - held_) / model;
    if (fits >= 1 || held_ == 0) {
      const int workers = static_cast<int>(std::clamp<std::int64_t>(fits, 1, std::max(1, requested)));
      held_ += model * workers;
      return Share(this, workers, model * workers);
    }
    if (give_up && give_up()) return std::nullopt;
    given_back_.wait_for(lock, poll);
  }
}

std::int64_t SolverWorkerAllowance::held() const {
  const std::lock_guard lock(mutex_);
  return held_;
}

void SolverWorkerAllowance::give_back(std::int64_t held) {
  {
    const std::lock_guard lock(mutex_);
    held_ -= held;
  }
  given_back_.notify_all();
}

}  // namespace zorvek
