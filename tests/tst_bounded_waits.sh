#!/usr/bin/env bash
# No test and no screenshot scene awaits a coroutine without a bound: QCoro::waitFor runs its own
# event loop until the coroutine ends, so a routine that never ends hangs the whole test program
# until ctest kills it, and the tests after it never run. Tests use WAIT_FOR_TASK
# (tests/support/task_wait.h), scenes SceneWaits::finished (tools/screenshots/scene_waits.h).
#     tst_bounded_waits.sh <source folder>
set -euo pipefail
source_dir="$1"
cd "$source_dir"
found="$(grep -rn --include='*.cpp' --include='*.h' 'QCoro::waitFor(' tests tools/screenshots || true)"
if [ -n "$found" ]; then
    echo "FAIL: awaited without a bound (use WAIT_FOR_TASK in a test, SceneWaits::finished in a scene):" >&2
    echo "$found" >&2
    exit 1
fi
echo "PASS"
