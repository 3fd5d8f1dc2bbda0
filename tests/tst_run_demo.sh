#!/usr/bin/env bash
# scripts/run --demo on the programs of this build: it starts the fake logger and the application,
# the logger answers the demo logins, the preferences carry the address, and nothing it started
# outlives it, whether the application is closed or the script itself is stopped or killed.
#     tst_run_demo.sh <source folder> <build folder>
set -euo pipefail
source_dir="$1"
build_dir="$2"
work="$(mktemp -d)"
session=""

cleanup() {
    if [ -n "$session" ]; then
        pkill -KILL -s "$session" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- output of scripts/run --demo:" >&2
    cat "$work/output" >&2 || true
    exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
eventually() {
    local tries="$1"
    shift
    for _ in $(seq "$tries"); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

owns_its_session() {
    [ "$(ps -o sid= -p "$session" | tr -d ' ')" = "$session" ]
}

running_in_session() {
    pgrep -s "$session" -x "$1" >/dev/null
}

session_empty() {
    ! pgrep -s "$session" >/dev/null
}

# Starts the demo in a session of its own, so every process it starts can be found afterwards.
start_demo() {
    STELVANE_NO_BUILD=1 STELVANE_BUILD_DIR="$build_dir" STELVANE_DEMO_DIR="$work/demo" QT_QPA_PLATFORM=offscreen \
        setsid "$source_dir/scripts/run" --demo >"$work/output" 2>&1 &
    session=$!
    # setsid makes the new session only once it runs, a moment after the shell has forked it.
    eventually 50 owns_its_session || fail "the demo did not get a session of its own"
    eventually 600 grep -q '^Demo logger at ' "$work/output" || fail "no address printed"
    address="$(sed -n 's/^Demo logger at \([^:]*:[0-9]*\):.*/\1/p' "$work/output")"
    eventually 300 running_in_session stelvane || fail "the application did not start"
    running_in_session fake-logger || fail "the fake logger is not running"
}

# Logs in as $1 with password $2 and prints the reply.
login() {
    curl -sS --max-time 10 -H 'Content-Type: application/json' \
        -d "{\"username\":\"$1\",\"password\":\"$2\"}" "http://$address/api/v1/authentication"
}

expect_logins() {
    local reply
    reply="$(login admin admin)" || fail "no answer to the admin login"
    [[ "$reply" == *'"token"'* && "$reply" == *'"user_type":1'* ]] || fail "admin login: $reply"
    reply="$(login viewer viewer)" || fail "no answer to the viewer login"
    [[ "$reply" == *'"user_type":3'* ]] || fail "viewer login: $reply"
    reply="$(login admin wrong)" || fail "no answer to a wrong password"
    [[ "$reply" != *'"token"'* ]] || fail "a wrong password logged in: $reply"
}

expect_all_gone() {
    eventually 200 session_empty || fail "left running: $(pgrep -a -s "$session" | tr '\n' ';')"
    session=""
}

settings="$work/demo/config/Stelvane/Stelvane.conf"

# First run: closing the application ends the demo.
start_demo
expect_logins
grep -qx "ip=$address" "$settings" || fail "the address is not in the preferences"
grep -qx "username=admin" "$settings" || fail "the user name is not in the preferences"
grep -q "^XDG_DOCUMENTS_DIR=\"$work/demo/Documents\"$" "$work/demo/config/user-dirs.dirs" \
    || fail "the documents folder is not the demo's"
pkill -TERM -s "$session" -x stelvane
expect_all_gone

# Second run over the preferences the first one left, with a language chosen in between: the new
# address replaces the old one and the choice stays. Stopping the script ends the demo.
sed -i 's/^\[General\]$/[General]\nselected_language=en/' "$settings"
start_demo
expect_logins
[ "$(grep -c '^ip=' "$settings")" = 1 ] && grep -qx "ip=$address" "$settings" || fail "the address was not replaced"
grep -qx "selected_language=en" "$settings" || fail "the chosen language was lost"
kill -TERM "$session"
expect_all_gone

# Third run: killed outright, the script runs no clean-up of its own, and still the fake logger ends.
start_demo
expect_logins
kill -KILL "$session"
expect_all_gone
echo "PASS"
