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
# The application's own options and the toolkit's go through (here to a built application).
expect run-application-options 0 "Stelvane 0." -- "$source_dir/scripts/run" -platform offscreen -reverse --version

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

# Commands that would install or build: each stands in for the real one, notes that it ran and fails,
# so a script that got past its arguments stops at its first step.
stubs="$work/stubs"
ran="$work/ran"
mkdir -p "$stubs"
for command in dpkg-query apt-get sudo cmake ctest ninja clazy-standalone; do
    printf '#!/bin/sh\necho %s >>"%s"\nexit 1\n' "$command" "$ran" >"$stubs/$command"
    chmod +x "$stubs/$command"
done
stubbed=(env PATH="$stubs:$PATH" STELVANE_BUILD_DIR="$work/bench-build" STELVANE_FUZZ_BUILD_DIR="$work/bench-build"
    STELVANE_SANITIZE_BUILD_DIR="$work/bench-build")

# refuses <name> <text of the refusal> -- <command...>: exit 2 with that text, nothing installed or built.
refuses() {
    local name="$1" text="$2"
    shift 3
    rm -f "$ran"
    local status=0
    "${stubbed[@]}" "$@" >"$work/output" 2>&1 || status=$?
    local problem=""
    if [ "$status" -ne 2 ]; then
        problem="exit $status, expected 2"
    elif ! grep -qF -- "$text" "$work/output"; then
        problem="no \"$text\" in the output"
    elif [ -e "$ran" ]; then
        problem="ran $(tr '\n' ' ' <"$ran")before refusing"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL refuses $name: $problem" >&2
        sed 's/^/    /' "$work/output" >&2
        failures=$((failures + 1))
    fi
}

# accepts <name> -- <command...>: no refusal, and it went on to install or build.
accepts() {
    local name="$1"
    shift 2
    rm -f "$ran"
    local status=0
    "${stubbed[@]}" "$@" >"$work/output" 2>&1 || status=$?
    if [ "$status" -eq 2 ] || grep -qF -- "(see --help)" "$work/output" || [ ! -e "$ran" ]; then
        echo "FAIL accepts $name: exit $status, $(cat "$ran" 2>/dev/null | head -1 || true)" >&2
        sed 's/^/    /' "$work/output" >&2
        failures=$((failures + 1))
    fi
}

scripts="$source_dir/scripts"
refuses test-option "scripts/test: unknown option '--no-such-option'" -- "$scripts/test" --no-such-option
refuses test-argument "scripts/test: unexpected argument 'stray'" -- "$scripts/test" stray
refuses test-option-after-good-ones "unknown option '--no-such-option'" -- "$scripts/test" -R tst_x --no-such-option
refuses test-no-value "option '-R' needs a value" -- "$scripts/test" -R
refuses test-jobs "'many' is not a number for '-j'" -- "$scripts/test" -j many
refuses test-attached-jobs "'4x' is not a number of jobs" -- "$scripts/test" -j4x
refuses test-repeat "is not <until-fail|until-pass|after-timeout>:<n>" -- "$scripts/test" --repeat forever
refuses test-timeout "'soon' is not a number of seconds" -- "$scripts/test" --timeout soon
refuses test-ctest-only-option "unknown option '-S'" -- "$scripts/test" -S script.cmake
accepts test-options -- "$scripts/test" -R tst_x -E tst_y -L fast -LE slow -j 4 -j4 --parallel 2 -V -VV \
    --output-on-failure --rerun-failed --repeat until-fail:3 --repeat-until-fail 2 --timeout 60 \
    --stop-on-failure -N --show-only=json-v1 --schedule-random -Q --progress -I 1,5 -U --no-tests=error \
    --under-load
refuses build-option "scripts/build: unknown option '-G'" -- "$scripts/build" -G Ninja
refuses build-argument "scripts/build: unexpected argument 'stray'" -- "$scripts/build" stray
refuses build-definition "'-DNOVALUE' is not -D<name>=<value>" -- "$scripts/build" -DNOVALUE
refuses build-separate-definition "option '-D' needs <name>=<value>" -- "$scripts/build" -D
accepts build-definitions -- "$scripts/build" -DSTELVANE_BUILD_BENCH=OFF -D CMAKE_EXPORT_COMPILE_COMMANDS:BOOL=ON
refuses run-option "scripts/run: unknown option '--no-such-option'" -- "$scripts/run" --no-such-option
refuses run-argument "scripts/run: unexpected argument 'stray'" -- "$scripts/run" --demo stray
refuses run-no-value "option '-platform' needs a value" -- "$scripts/run" -platform
refuses bench-option "scripts/bench: unknown option '--benchmark_no_such=1'" -- "$scripts/bench" --benchmark_no_such=1
refuses bench-argument "scripts/bench: unexpected argument 'stray'" -- "$scripts/bench" stray
accepts bench-options -- "$scripts/bench" --benchmark_filter=x --benchmark_list_tests --benchmark_repetitions=3 \
    --benchmark_format=json --benchmark_time_unit=ms
refuses clazy-file "scripts/clazy: no file 'no/such/file.cpp'" -- "$scripts/clazy" no/such/file.cpp
refuses clazy-option "scripts/clazy: unknown option '--no-such-option'" -- "$scripts/clazy" --no-such-option
refuses deps-argument "scripts/deps: unknown argument 'stray'" -- "$scripts/deps" stray
accepts deps -- "$scripts/deps"
refuses fuzz-option "scripts/fuzz: unknown option '--no-such-option'" -- "$scripts/fuzz" 5 --no-such-option
refuses fuzz-seconds "'--seconds=5' (see --help)" -- "$scripts/fuzz" --seconds=5
refuses fuzz-not-seconds "'five' is not a number of seconds" -- "$scripts/fuzz" five
refuses fuzz-target "no fuzz target 'fuzz_no_such_thing'" -- "$scripts/fuzz" 1 fuzz_no_such_thing
refuses sanitize-option "scripts/sanitize: unknown option '--no-such-option'" -- "$scripts/sanitize" --no-such-option
refuses sanitize-test "no test 'tst_no_such_thing'" -- "$scripts/sanitize" tst_no_such_thing
refuses ci-argument ".ci/run: unknown argument '--no-such-option'" -- "$source_dir/.ci/run" --no-such-option
accepts ci-without-arguments -- "$source_dir/.ci/run"
expect ci-help 0 "Usage: .ci/run" -- "$source_dir/.ci/run" --help

# scripts/test --under-load keeps a loop of its own busy on every core while ctest runs, hands
# ctest's options and exit status on, and ends every loop with itself.
load="$work/under-load"
mkdir -p "$load/scripts" "$load/build" "$load/bin"
cp "$source_dir/scripts/test" "$load/scripts/test"
printf '#!/bin/sh\nexit 0\n' >"$load/scripts/build"
# The stand-in for ctest lists its siblings (the loops) and its arguments, and fails as ctest may.
printf '#!/bin/sh\nps -o pid= --ppid "$PPID" | grep -vw "$$" >"%s"\necho "$@" >"%s"\nexit 3\n' \
    "$work/loops" "$work/ctest-arguments" >"$load/bin/ctest"
chmod +x "$load/scripts/build" "$load/bin/ctest"
status=0
env PATH="$load/bin:$PATH" STELVANE_BUILD_DIR="$load/build" "$load/scripts/test" --under-load -R tst_x \
    >"$work/output" 2>&1 || status=$?
loops="$(wc -l <"$work/loops" 2>/dev/null || echo 0)"
still_running=0
for pid in $(cat "$work/loops" 2>/dev/null); do
    if kill -0 "$pid" 2>/dev/null; then
        still_running=$((still_running + 1))
        kill "$pid" 2>/dev/null || true
    fi
done
if [ "$status" -ne 3 ] || [ "$loops" -ne "$(nproc)" ] || [ "$still_running" -ne 0 ] ||
    ! grep -qx -- "--output-on-failure -j$(nproc) -R tst_x" "$work/ctest-arguments"; then
    echo "FAIL test-under-load: exit $status, $loops loops beside ctest for $(nproc) cores," \
        "$still_running left running, ctest given: $(cat "$work/ctest-arguments" 2>/dev/null)" >&2
    sed 's/^/    /' "$work/output" >&2
    failures=$((failures + 1))
fi

if [ -e "$work/bench-build" ]; then
    echo "FAIL: a script built before answering or refusing" >&2
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
