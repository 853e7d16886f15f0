#!/usr/bin/env bash
# Builds the planning engine's tests and the realistic school's planning benchmark with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer in a build folder of their
# own (build-sanitizers/, or ZORVEK_SANITIZER_BUILD_DIR, shared with sanitize-import-tests.sh)
# and runs them: the engine's tests, then one thorough run of the 760-lesson realistic school
# (BENCHMARK_FILTER picks another run of bench_tight_school_planning). The searches keep lists
# indexed by unit and bucket that a wrong index corrupts silently in a plain build; here the
# first write outside a buffer ends the run with its stack. It takes far longer than CI allows
# (the thorough run alone several minutes), so it is run by hand after changing the engine.
# JOBS sets the build's parallel jobs and, unless SHARDS is given, the test processes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sanitizer-build.sh"
BENCHMARK_FILTER="${BENCHMARK_FILTER:-BM_TightSchoolPlanning/760/thorough}"
sanitizer_build ON application_tests bench_tight_school_planning

# The engine's tests are the suites of the files under tests/application/planning/.
suites="$(grep -rhoE '^TEST(_F|_P)?\(\w+' "$REPO_ROOT/tests/application/planning" | sed -E 's/^TEST(_F|_P)?\(//' | sort -u)"
filter="$(printf '%s.*:' $suites)"
filter="${filter%:}"
# Parameterised suites carry an instantiation prefix.
filter="$filter:$(printf '*/%s.*:' $suites)"
filter="${filter%:}"
# The real schools' quick and normal runs are bounded by their clock: at the sanitizers' pace they end
# before their plan is complete, which says nothing about memory. The thorough run below and
# the engine's other tests cover the same searches.
filter="$filter-*/RealSchoolQuickPlanningTest.*:RealSchoolNormalPlanningTest.*"
# Under the sanitizers the engine's tests take most of an hour in one process, so they run as
# SHARDS processes side by side (gtest's own sharding; JOBS of them unless SHARDS says otherwise),
# beside the thorough run. Each writes its own log; a failing one is printed whole.
SHARDS="${SHARDS:-$JOBS}"
LOG_DIR="$BUILD_DIR/sanitize-planning-logs"
rm -rf "$LOG_DIR"
mkdir -p "$LOG_DIR"
echo "== A tervezőmotor tesztjei ($SHARDS részben) és $BENCHMARK_FILTER"
pids=()
logs=()
for ((shard = 0; shard < SHARDS; ++shard)); do
  (cd "$BUILD_DIR/tests/application" &&
    GTEST_TOTAL_SHARDS="$SHARDS" GTEST_SHARD_INDEX="$shard" \
      ./application_tests --gtest_filter="$filter" >"$LOG_DIR/shard-$shard.log" 2>&1) &
  pids+=("$!")
  logs+=("$LOG_DIR/shard-$shard.log")
done
"$BUILD_DIR/bench/bench_tight_school_planning" --benchmark_filter="$BENCHMARK_FILTER" \
  >"$LOG_DIR/thorough.log" 2>&1 &
pids+=("$!")
logs+=("$LOG_DIR/thorough.log")
failed=""
for i in "${!pids[@]}"; do
  # A process the sanitizer stopped exits non-zero; its log holds the report and the stack.
  if ! wait "${pids[$i]}"; then
    echo "== Hiba: ${logs[$i]}"
    cat "${logs[$i]}"
    failed=1
  fi
done
grep -h '^\[  PASSED  \]' "$LOG_DIR"/shard-*.log || true
tail -n 3 "$LOG_DIR/thorough.log"
if [[ -n "$failed" ]]; then
  echo "Memóriahiba vagy sikertelen teszt: a naplók itt vannak: $LOG_DIR" >&2
  exit 1
fi
echo "Nincs memóriahiba."
