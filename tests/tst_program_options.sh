#!/usr/bin/env bash
# Every program of ours answers --help with its usage and refuses what it does not know with a
# message naming it, without taking it as a file or folder name.
#     tst_program_options.sh <source folder> <build folder>
set -euo pipefail
source_dir="$1"
build_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

application="$build_dir/src/app/stelvane"
fake_logger="$build_dir/tools/fake-logger/fake-logger"
screenshots="$build_dir/tools/screenshots/screenshots"
# Neither script may build here: scripts/run starts what is built, scripts/bench must stop first.
export STELVANE_NO_BUILD=1 STELVANE_BUILD_DIR="$build_dir" QT_QPA_PLATFORM=offscreen

# expect <name> <exit: 0 or nonzero> <text the output must hold> -- <command...>
# Runs the command in an empty folder, which must stay empty.
expect() {
    local name="$1" exit_kind="$2" text="$3"
    shift 4
    local folder="$work/$name" status=0
    mkdir -p "$folder"
    (cd "$folder" && timeout 30 "$@") >"$work/output" 2>&1 || status=$?
    local problem=""
    if [ "$exit_kind" = 0 ] && [ "$status" -ne 0 ]; then
        problem="exit $status"
    elif [ "$exit_kind" = nonzero ] && { [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; }; then
        problem="exit $status, expected a refusal"
    elif ! grep -qF -- "$text" "$work/output"; then
        problem="no \"$text\" in the output"
    elif [ -n "$(ls -A "$folder")" ]; then
        problem="wrote $(ls -A "$folder" | tr '\n' ' ')"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $name: $problem" >&2
        sed 's/^/    /' "$work/output" >&2
        failures=$((failures + 1))
    fi
}

expect application-help 0 "Usage:" -- "$application" --help
# Help and version need no window system: answered where there is no display to connect to.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
expect application-help-without-display 0 "Usage:" -- "${no_display[@]}" "$application" --help
expect application-version-without-display 0 "Stelvane 0." -- "${no_display[@]}" "$application" --version
expect application-toolkit-option-and-help 0 "Usage:" -- "${no_display[@]}" "$application" -platform xcb -h
expect application-option nonzero "Unknown option 'no-such-option'" -- "$application" --no-such-option
expect application-argument nonzero "unexpected argument 'stray'" -- "$application" stray

expect fake-logger-help 0 "--record-days" -- "$fake_logger" --help
expect fake-logger-option nonzero "Unknown option 'no-such-option'" -- "$fake_logger" --no-such-option
expect fake-logger-argument nonzero "unexpected argument 'stray'" -- "$fake_logger" stray

expect screenshots-help 0 "name-filter" -- "$screenshots" --help
expect screenshots-option nonzero "Unknown option 'no-such-option'" -- "$screenshots" --no-such-option
expect screenshots-no-folder nonzero "Usage:" -- "$screenshots"
expect screenshots-arguments nonzero "Usage:" -- "$screenshots" one two three

expect run-help 0 "--demo" -- "$source_dir/scripts/run" --help
expect run-option nonzero "Unknown option 'no-such-option'" -- "$source_dir/scripts/run" --no-such-option

expect bench-help 0 "--benchmark_filter" -- env STELVANE_BUILD_DIR="$work/bench-build" "$source_dir/scripts/bench" --help
expect bench-option nonzero "unknown option '--no-such-option'" -- \
    env STELVANE_BUILD_DIR="$work/bench-build" "$source_dir/scripts/bench" --benchmark_filter=x --no-such-option

# The other scripts answer --help before they install, build or run anything, and refuse a
# misspelt argument the same way.
for script in build test clazy deps fuzz sanitize; do
    expect "$script-help" 0 "Usage: scripts/$script" -- env STELVANE_BUILD_DIR="$work/bench-build" \
        STELVANE_FUZZ_BUILD_DIR="$work/bench-build" STELVANE_SANITIZE_BUILD_DIR="$work/bench-build" \
        "$source_dir/scripts/$script" --help
done
expect sanitize-option nonzero "unknown option '--no-such-option'" -- \
    env STELVANE_SANITIZE_BUILD_DIR="$work/bench-build" "$source_dir/scripts/sanitize" --no-such-option
expect sanitize-test nonzero "no test 'tst_no_such_thing'" -- \
    env STELVANE_SANITIZE_BUILD_DIR="$work/bench-build" "$source_dir/scripts/sanitize" tst_no_such_thing
expect fuzz-seconds nonzero "'--seconds=5' (see --help)" -- \
    env STELVANE_FUZZ_BUILD_DIR="$work/bench-build" "$source_dir/scripts/fuzz" --seconds=5
expect fuzz-not-seconds nonzero "'five' is not a number of seconds" -- \
    env STELVANE_FUZZ_BUILD_DIR="$work/bench-build" "$source_dir/scripts/fuzz" five
expect fuzz-target nonzero "no fuzz target 'fuzz_no_such_thing'" -- \
    env STELVANE_FUZZ_BUILD_DIR="$work/bench-build" "$source_dir/scripts/fuzz" 1 fuzz_no_such_thing
expect clazy-option nonzero "unknown option '--no-such-option'" -- \
    env STELVANE_BUILD_DIR="$work/bench-build" "$source_dir/scripts/clazy" --no-such-option
expect deps-argument nonzero "unknown argument 'stray'" -- "$source_dir/scripts/deps" stray
if [ -e "$work/bench-build" ]; then
    echo "FAIL: a script built before answering or refusing" >&2
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
