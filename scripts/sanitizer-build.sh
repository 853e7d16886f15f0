# Sourced by the sanitizer scripts: configures the build folder of the sanitizer builds
# (build-sanitizers/, or ZORVEK_SANITIZER_BUILD_DIR) with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, builds the targets given, and sets the sanitizers' run-time options, with
# the one leak suppression that they need.
# JOBS sets the build's parallel jobs. Warnings stay warnings in this build only: GCC's flow
# analysis sees the sanitizers' checks and reports variables as maybe uninitialised that the
# plain build, which keeps -Werror, proves initialised.
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ZORVEK_SANITIZER_BUILD_DIR:-$REPO_ROOT/build-sanitizers}"
JOBS="${JOBS:-4}"

# sanitizer_build <build the benchmarks: ON|OFF> <targets>...
sanitizer_build() {
  local bench="$1"
  shift
  local sanitizers="address,undefined,leak"
  local flags="-fsanitize=$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g1"
  cmake -S "$REPO_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEK_WERROR=OFF \
    -DZORVEK_BUILD_BENCH="$bench" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=$sanitizers" \
    >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "$@"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
  # One leak is known and not ours: libxlsxwriter (1.1.4 and later) copies a list validation's
  # formula twice into one field and frees only the second copy, so every workbook with a
  # drop-down list (each KRÉTA export) loses those bytes (workbook_writer.cpp). The library has no
  # frame pointers, so the stack LeakSanitizer keeps of that copy ends at lxw_strdup itself. The
  # anchored name hides only what lxw_strdup allocates; a workbook left unclosed still shows in
  # the library's other allocations, and every leak of ours stays reported.
  local suppressions="$BUILD_DIR/leak-suppressions.txt"
  printf 'leak:^lxw_strdup$\n' >"$suppressions"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$suppressions:print_suppressions=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export QT_QPA_PLATFORM=offscreen
}
