#!/usr/bin/env bash
# Builds the outputs' tests and the file layer's tests with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer in a build folder of their own (build-sanitizers/,
# or ZORVEK_SANITIZER_BUILD_DIR, shared with the other sanitizer scripts) and runs them: every
# PDF, workbook and KRÉTA export, and every save, read and refusal of a project file, must end
# without a read outside a buffer, an overflow or a leak. It takes far longer than CI allows, so
# it is run by hand after changing a writer, the atomic writes or the project file store.
# Arguments go to both test programs (--gtest_filter=… to run a part); JOBS sets the build's
# parallel jobs.
#
# Warnings stay warnings there, and the one known leak of the workbook library is suppressed
# (sanitizer-build.sh says why).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sanitizer-build.sh"
sanitizer_build OFF exporting_tests persistence_tests
failed=""
for suite in exporting persistence; do
  echo "== ${suite}_tests"
  (cd "$BUILD_DIR/tests/$suite" && "./${suite}_tests" "$@") || failed=1
done
if [[ -n "$failed" ]]; then
  echo "Memóriahiba vagy sikertelen teszt: a fenti kimenet mutatja." >&2
  exit 1
fi
echo "Nincs memóriahiba."
