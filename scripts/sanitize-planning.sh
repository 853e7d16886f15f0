#!/usr/bin/env bash
# Builds the planning engine's tests and the realistic school's planning benchmark with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer in a build folder of their
# own (build-sanitizers/, or ZORVEK_SANITIZER_BUILD_DIR, shared with sanitize-import-tests.sh)
# and runs them: the engine's tests, then one thorough run of the 760-lesson realistic school
# (BENCHMARK_FILTER picks another run of bench_tight_school_planning). The searches keep lists
# indexed by unit and bucket that a wrong index corrupts silently in a plain build; here the
# first write outside a buffer ends the run with its stack. It takes far longer than CI allows
# (the thorough run alone several minutes), so it is run by hand after changing the engine.
# JOBS sets the build's parallel jobs.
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
echo "== A tervezőmotor tesztjei"
(cd "$BUILD_DIR/tests/application" && ./application_tests --gtest_filter="$filter")
echo "== $BENCHMARK_FILTER"
"$BUILD_DIR/bench/bench_tight_school_planning" --benchmark_filter="$BENCHMARK_FILTER"
echo "Nincs memóriahiba."
