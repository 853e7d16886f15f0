#!/usr/bin/env bash
# Builds the import engine's tests with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer in a build folder of their own (build-sanitizers/, or
# ZORVEK_SANITIZER_BUILD_DIR) and runs them: the hostile workbooks of those tests must end in
# refusals without a read outside a buffer, an overflow or a leak. It takes far longer than CI
# allows, so it is run by hand after changing the workbook reader, the archive checks or the
# clipboard adapter. Arguments go to the test program (--gtest_filter=… to run a part);
# JOBS sets the build's parallel jobs.
#
# Warnings stay warnings in this build only: GCC's flow analysis sees the sanitizers' checks
# and reports variables as maybe uninitialised that the plain build, which keeps -Werror,
# proves initialised. The test that bounds the memory of a deflate bomb leaves that bound out
# here, since the sanitizers' shadow memory and quarantine are counted in it too.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ZORVEK_SANITIZER_BUILD_DIR:-$REPO_ROOT/build-sanitizers}"
JOBS="${JOBS:-4}"
SANITIZERS="address,undefined,leak"
FLAGS="-fsanitize=$SANITIZERS -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g1"
cmake -S "$REPO_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEK_WERROR=OFF \
  -DZORVEK_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$FLAGS" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$SANITIZERS" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=$SANITIZERS" \
  >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target importing_tests
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR/tests/importing"
./importing_tests "$@"
