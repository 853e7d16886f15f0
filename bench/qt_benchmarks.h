#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace zorvek::bench {

// The main of a benchmark that needs a Qt application object (QCoreApplication, or
// QApplication for widgets): `prepare` readies it, the runs happen while it lives, and
// `release` drops what the runs kept across runs before it goes.
template <typename Application>
int run_benchmarks_in(int argc, char** argv, const std::function<void()>& release = {},
                      const std::function<void(Application&)>& prepare = {}) {
  Application application(argc, argv);
  if (prepare) prepare(application);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (release) release();
  return 0;
}

}  // namespace zorvek::bench
