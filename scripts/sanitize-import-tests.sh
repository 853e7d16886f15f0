#!/usr/bin/env bash
# Builds the import engine's tests with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer in a build folder of their own (build-sanitizers/, or
# ZORVEK_SANITIZER_BUILD_DIR) and runs them: the hostile workbooks of those tests must end in
# refusals without a read outside a buffer, an overflow or a leak. It takes far longer than CI
# allows, so it is run by hand after changing the workbook reader, the archive checks or the
# clipboard adapter. Arguments go to the test program (--gtest_filter=… to run a part);
# JOBS sets the build's parallel jobs.
#
# Warnings stay warnings there (sanitizer-build.sh says why). The test that bounds the memory
# of a deflate bomb leaves that bound out here, since the sanitizers' shadow memory and
# quarantine are counted in it too.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sanitizer-build.sh"
sanitizer_build OFF importing_tests
cd "$BUILD_DIR/tests/importing"
./importing_tests "$@"
