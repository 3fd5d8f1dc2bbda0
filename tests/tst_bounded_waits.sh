#!/usr/bin/env bash
# No test and no screenshot scene awaits a coroutine without a bound: QCoro::waitFor runs its own
# event loop until the coroutine ends, so a routine that never ends hangs the whole test program
# until ctest kills it, and the tests after it never run. Tests use WAIT_FOR_TASK
# (tests/support/task_wait.h), scenes SceneWaits::finished (tools/screenshots/scene_waits.h).
# Nor does a wait inside a loop have a bound of its own: each turn would wait its whole bound after
# a fault, and the runner would kill the program before the tests after it ran. The waits of a loop
# share one deadline (WAIT_FOR_TASK_BY).
# Nor is what a wait yields taken unchecked: .value() of a Result that failed or ran out throws, and
# QtTest ends the whole program on an exception that leaves a test function (* and -> read what is
# not there). Such a value is taken with CHECKED_VALUE (tests/support/checked_value.h), which fails
# the test instead. Nor is its failure text: .error() of a Result that succeeded reads what is not
# there; CHECKED_ERROR takes it, and fails the test if the Result holds a value.
# Nor is a child looked up and used unchecked: findChild gives nullptr when a screen lost or renamed
# the widget, and going on through it ends the whole program. Tests take it with CHECKED_CHILD
# (tests/support/checked_child.h), scenes with SceneWaits::child, both failing instead. Nor is a
# screen taken from the navigator by a cast and used unchecked: the cast gives nullptr when another
# screen, or none, was opened; tests take it with CHECKED_FOUND.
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

# Each WAIT_FOR_TASK or WAIT_FOR_TASK_WITH_TIMEOUT within the body (or the head) of a for, while or
# do loop. Strings, characters and line comments are dropped first; a loop is known by its keyword before the
# brace that opens its body, or, without braces, until the statement's semicolon.
looped="$(find tests -name '*.cpp' -o -name '*.h' | sort | xargs awk '
    FNR == 1 { depth = 0; parens = 0; pending = 0; split("", isLoop) }
    {
        line = $0
        gsub(/R"\(([^)]|\)[^"])*\)"/, "\"\"", line)
        gsub(/\047([^\047\\]|\\.)\047/, "\047 \047", line)
        gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
        sub(/\/\/.*/, "", line)
        if (line ~ /#[ \t]*define/) {
            next
        }
        if (line ~ /(^|[^A-Za-z0-9_])(for|while)[ \t]*\(/ || line ~ /(^|[^A-Za-z0-9_])do[ \t]*(\{|$)/) {
            pending = 1
        }
        inLoop = pending
        for (i = 1; i <= length(line); ++i) {
            c = substr(line, i, 1)
            if (c == "(") {
                ++parens
            } else if (c == ")" && parens > 0) {
                --parens
            } else if (c == "{") {
                isLoop[++depth] = pending
                pending = 0
            } else if (c == "}") {
                if (depth > 0) {
                    --depth
                }
            } else if (c == ";" && parens <= 0) {
                pending = 0
            }
            if (isLoop[depth] && depth > 0) {
                inLoop = 1
            }
        }
        for (d = 1; d <= depth; ++d) {
            if (isLoop[d]) {
                inLoop = 1
            }
        }
        if (inLoop && line ~ /WAIT_FOR_TASK(_WITH_TIMEOUT)?[ \t]*\(/) {
            print FILENAME ":" FNR ": " $0
        }
    }')"
if [ -n "$looped" ]; then
    echo "FAIL: a wait in a loop with a bound of its own (share one TaskWait::Deadline with WAIT_FOR_TASK_BY):" >&2
    echo "$looped" >&2
    exit 1
fi
# Prints each match of the pattern (a Perl regular expression) in the C++ files under the folders
# whose group 1 (a * before it) or group 3 (what follows it) matched, as file:line: text. Group 2
# is the call's arguments, matched to their closing parenthesis across lines.
unchecked_uses() {
    local pattern="$1"
    shift
    find "$@" -name '*.cpp' -o -name '*.h' | sort | PATTERN="$pattern" xargs perl -0777 -ne '
        while (/$ENV{PATTERN}/g) {
            next unless defined $1 || defined $3;
            my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
            (my $text = $&) =~ s/\s+/ /g;
            print "$ARGV:$line: $text\n";
        }'
}
# Each WAIT_FOR_TASK, WAIT_FOR_TASK_WITH_TIMEOUT or WAIT_FOR_TASK_BY whose result is dereferenced or
# followed by .value(), .error() or ->.
unchecked="$(unchecked_uses '(\*\s*)?WAIT_FOR_TASK\w*\s*(\((?:[^()]++|(?2))*\))(\s*(?:\.\s*(?:value|error)\s*\(\s*\)|->))?' tests)"
if [ -n "$unchecked" ]; then
    echo "FAIL: the value or failure of a wait taken unchecked (take it with CHECKED_VALUE or CHECKED_ERROR):" >&2
    echo "$unchecked" >&2
    exit 1
fi
# Each findChild whose result is dereferenced or followed by ->.
lookups="$(unchecked_uses '(\*\s*)?\bfindChild\s*<[^<>;]*(?:<[^<>;]*>)?[^<>;]*>\s*(\((?:[^()]++|(?2))*\))(\s*->)?' tests tools/screenshots)"
if [ -n "$lookups" ]; then
    echo "FAIL: a child looked up and used unchecked (take it with CHECKED_CHILD in a test, SceneWaits::child in a scene):" >&2
    echo "$lookups" >&2
    exit 1
fi
# Each screen taken from the navigator by a cast and used through -> unchecked: at once, or through
# the pointer it was kept in before anything checked it (its next mention is a use).
screens="$(find tests tools/screenshots -name '*.cpp' -o -name '*.h' | sort | xargs perl -0777 -ne '
    while (/\bqobject_cast\s*<[^<>;]*>\s*(\(((?:[^()]++|(?1))*)\))/g) {
        my ($start, $end, $argument) = ($-[0], $+[0], $2);
        next unless $argument =~ /\bcurrentScreen\s*\(\s*\)/;
        my $rest = substr($_, $end);
        my $used = $rest =~ /^\s*->/;
        my ($name) = substr($_, 0, $start) =~ /\b(\w+)\s*=\s*$/;
        if (!$used && defined $name && $rest =~ /^\s*;/) {
            $used = $rest =~ /^\s*;(?:(?!\b\Q$name\E\b).)*?(\*\s*\Q$name\E\b|\b\Q$name\E\s*->)/s;
        }
        next unless $used;
        my $line = 1 + (substr($_, 0, $start) =~ tr/\n//);
        (my $text = substr($_, $start, $end - $start)) =~ s/\s+/ /g;
        print "$ARGV:$line: $text\n";
    }')"
if [ -n "$screens" ]; then
    echo "FAIL: a screen taken by a cast and used unchecked (take it with CHECKED_FOUND in a test):" >&2
    echo "$screens" >&2
    exit 1
fi
echo "PASS"
