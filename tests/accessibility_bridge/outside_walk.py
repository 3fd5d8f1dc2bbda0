#!/usr/bin/env python3
"""Reads the application through the real accessibility bridge, from outside.

Starts a virtual X server, a session bus and the accessibility bus, then the fake logger and the
application on them, and two accessibility clients: one walks the whole tree over and over, the
other presses through the screens and checks every dialog it meets. Passes when the pressing
client got through, the walking client kept reading and the application still runs at the end.
Every process it started, and every process those started, is ended before it returns.

Exit status: 0 passed, 1 failed, 77 no X server could be started (the test is skipped)."""

import argparse
import ctypes
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from gi.repository import Gio, GLib

SKIPPED = 77
# The whole test stays within a minute, however loaded the machine.
BUDGET = 55
HERE = Path(__file__).resolve().parent
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class Failure(Exception):
    pass


class Skip(Exception):
    pass


class Stopped(Exception):
    """The test itself was asked to stop (its time ran out in CTest, or Ctrl+C)."""


def become_subreaper():
    # Processes started by the ones we start (the accessibility bus, its registry) are handed to
    # us when their parent ends, so that none outlives the test.
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def child_pids():
    own = str(os.getpid())
    pids = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        # The command name is in parentheses and may hold spaces; the parent follows the state.
        fields = stat[stat.rfind(")") + 2 :].split()
        if len(fields) > 1 and fields[1] == own:
            pids.append(int(entry.name))
    return pids


def read_line(stream, timeout, what):
    """The first line the process writes, within the time given."""
    ready, _, _ = select.select([stream], [], [], timeout)
    if not ready:
        raise Failure(f"{what} said nothing within {timeout} s")
    line = stream.readline()
    if not line:
        raise Failure(f"{what} ended without saying anything")
    return line.decode().strip()


class Session:
    def __init__(self, deadline):
        self.deadline = deadline
        self.folder = Path(tempfile.mkdtemp(prefix="stelvane-a11y-"))
        self.processes = []
        self.environment = self.clean_environment()

    def remaining(self, most):
        return max(1.0, min(most, self.deadline - time.monotonic()))

    def clean_environment(self):
        home = self.folder / "home"
        runtime = self.folder / "runtime"
        home.mkdir()
        runtime.mkdir(mode=0o700)
        environment = {
            key: value
            for key, value in os.environ.items()
            if not key.startswith(
                ("DISPLAY", "WAYLAND", "DBUS_", "AT_SPI", "XDG_", "QT_", "GTK_", "NO_AT_BRIDGE", "LANG", "LC_")
            )
        }
        environment.update(
            {
                "HOME": str(home),
                "XDG_RUNTIME_DIR": str(runtime),
                "XDG_CONFIG_HOME": str(home / ".config"),
                "XDG_DATA_HOME": str(home / ".local/share"),
                "XDG_CACHE_HOME": str(home / ".cache"),
                # No settings daemon is started for the buses to wake.
                "GSETTINGS_BACKEND": "memory",
                "LANG": "C.UTF-8",
                "LANGUAGE": "en",
            }
        )
        return environment

    def start(self, name, command, stdout=None, **options):
        """Starts the process in a process group of its own; what it writes to its error output,
        and to its output unless that is taken, goes to its log."""
        with open(self.folder / f"{name}.log", "wb") as log:
            process = subprocess.Popen(
                command,
                env=self.environment,
                stdin=subprocess.DEVNULL,
                stdout=log if stdout is None else stdout,
                stderr=log,
                start_new_session=True,
                **options,
            )
        process.log = self.folder / f"{name}.log"
        self.processes.append(process)
        return process

    def log_tail(self, process, lines=20):
        try:
            text = process.log.read_text(errors="replace").splitlines()
        except OSError:
            return ""
        return "\n".join(text[-lines:])

    def start_x_server(self):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            raise Skip("Xvfb is not installed")
        reading, writing = os.pipe()
        try:
            server = self.start(
                "xvfb",
                [xvfb, "-displayfd", str(writing), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(writing,),
                stdout=subprocess.DEVNULL,
            )
        finally:
            os.close(writing)
        with os.fdopen(reading, "rb") as numbers:
            try:
                display = read_line(numbers, self.remaining(20), "the X server")
            except Failure as failure:
                raise Skip(f"no X server could be started: {failure}\n{self.log_tail(server)}")
        self.environment["DISPLAY"] = f":{display}"

    def start_buses(self):
        # A session bus that starts no service on demand: what the machine has installed (a keyring
        # daemon whose password prompt takes the keyboard from the window, say) stays out of the test.
        config = self.folder / "session-bus.conf"
        config.write_text(SESSION_BUS_CONFIG.format(folder=self.folder))
        bus = self.start(
            "session-bus",
            ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE,
        )
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus.stdout, self.remaining(20), "the session bus")
        if not Path(BUS_LAUNCHER).exists():
            raise Failure(f"{BUS_LAUNCHER} is missing (scripts/deps installs at-spi2-core)")
        launcher = self.start("accessibility-bus", [BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL)
        # Ready once it gives the accessibility bus's address on the session bus.
        session_bus = Gio.DBusConnection.new_for_address_sync(
            self.environment["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None,
            None,
        )
        try:
            while True:
                try:
                    session_bus.call_sync(
                        "org.a11y.Bus",
                        "/org/a11y/bus",
                        "org.a11y.Bus",
                        "GetAddress",
                        None,
                        GLib.VariantType("(s)"),
                        Gio.DBusCallFlags.NO_AUTO_START,
                        5000,
                        None,
                    )
                    return
                except GLib.Error:
                    pass
                if launcher.poll() is not None:
                    raise Failure(f"the accessibility bus launcher ended:\n{self.log_tail(launcher)}")
                if time.monotonic() > self.deadline:
                    raise Failure("the accessibility bus did not come up")
                time.sleep(0.1)
        finally:
            session_bus.close_sync(None)

    def start_logger(self, program):
        logger = self.start(
            "fake-logger", [program, "--port", "0", "--user", "engineer:secret:1"], stdout=subprocess.PIPE
        )
        line = read_line(logger.stdout, self.remaining(20), "the fake logger")
        match = re.search(r"\(port (\d+)\)", line)
        if not match:
            raise Failure(f"the fake logger said {line!r}")
        return logger, f"127.0.0.1:{match.group(1)}"

    def start_application(self, program):
        self.environment.update(
            {"QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        )
        application = self.start("application", [program])
        # No window manager runs: the window is given the keyboard as one would give it, so that
        # the focus the application moves into its dialogs is real.
        try:
            subprocess.run(
                ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(application.pid), "--name", "Stelvane"]
                + ["windowfocus", "--sync"],
                env=self.environment,
                stdin=subprocess.DEVNULL,
                capture_output=True,
                timeout=self.remaining(30),
                check=True,
            )
        except (subprocess.TimeoutExpired, subprocess.CalledProcessError) as error:
            raise Failure(f"the application's window could not be given the keyboard: {error}")
        return application

    def client(self, name, script, *arguments, stdout=None):
        return self.start(name, [sys.executable, str(HERE / script), *arguments], stdout=stdout)

    def end(self, process, grace=5.0):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGCONT)
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(grace)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()

    def end_all(self):
        # The newest first: the clients and the application before the buses and the X server.
        for process in reversed(self.processes):
            self.end(process)
        # Whatever they left behind was handed to us: end it too, and collect it.
        for attempt in range(50):
            orphans = child_pids()
            if not orphans:
                break
            for pid in orphans:
                try:
                    os.kill(pid, signal.SIGTERM if attempt < 20 else signal.SIGKILL)
                except ProcessLookupError:
                    pass
            time.sleep(0.1)
            for pid in orphans:
                try:
                    os.waitpid(pid, os.WNOHANG)
                except ChildProcessError:
                    pass
        shutil.rmtree(self.folder, ignore_errors=True)


def wait_for_driver(session, driver, application):
    while driver.poll() is None:
        if application.poll() is not None:
            raise Failure(describe_end(session, application))
        if time.monotonic() > session.deadline:
            raise Failure(f"the walk did not finish within {BUDGET} s")
        time.sleep(0.1)


def describe_end(session, application):
    code = application.returncode
    how = f"signal {signal.Signals(-code).name}" if code < 0 else f"exit status {code}"
    return f"the application ended ({how}):\n{session.log_tail(application)}"


def run(session, application_program, logger_program):
    session.start_x_server()
    session.start_buses()
    logger, address = session.start_logger(logger_program)
    application = session.start_application(application_program)
    walker = session.client("walker", "walk_tree.py", stdout=subprocess.PIPE)
    driver = session.client("driver", "press_through.py", "--address", address, "--logger-pid", str(logger.pid))
    try:
        wait_for_driver(session, driver, application)
    finally:
        print(session.log_tail(driver, lines=40))
    if driver.returncode != 0:
        raise Failure("the pressing client did not get through")

    session.end(walker)
    walked = json.loads(walker.stdout.read().decode() or "{}")
    print(
        f"walker: {walked.get('walks', 0)} walks, {walked.get('objects', 0)} objects read, "
        f"{walked.get('events', 0)} events"
    )
    if walked.get("walks", 0) < 2:
        raise Failure(f"the walking client hardly read the tree:\n{session.log_tail(walker)}")
    if application.poll() is not None:
        raise Failure(describe_end(session, application))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--application", required=True)
    parser.add_argument("--logger", required=True)
    arguments = parser.parse_args()

    def stop(_signal, _frame):
        raise Stopped()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    become_subreaper()
    session = Session(time.monotonic() + BUDGET)
    try:
        run(session, arguments.application, arguments.logger)
    except Skip as skip:
        print(f"SKIPPED: {skip}")
        return SKIPPED
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    except Stopped:
        print("FAILED: stopped before the walk ended")
        return 1
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        session.end_all()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
