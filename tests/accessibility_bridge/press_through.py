"""The pressing client: goes through the application as a user of a screen reader would, from
the home screen to a workbook, only through the accessibility bus (the press action of buttons,
the text of fields), and checks that each dialog is found under the application's root with its
role, title, texts and buttons. Prints each step; exits non-zero with the reason on a failure."""

import argparse
import os
import signal
import sys
import time

from gi.repository import GLib

import atspi_client
import pyatspi
from atspi_client import Failure, descendants, find, press, set_text, wait_for

# Generous: the machine may be building beside the test.
STEP_TIMEOUT = 25
DOWNLOAD_TIMEOUT = 40


def focused_name(root):
    for node in (root, *descendants(root)):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node.name
    return None


class Walk:
    def __init__(self, application, logger_pid):
        self.application = application
        self.logger_pid = logger_pid
        self.started = time.monotonic()
        self.announced = []
        pyatspi.Registry.registerEventListener(self.announce, "object:children-changed:add")

    def announce(self, event):
        self.announced.append(event.any_data)

    def step(self, text):
        print(f"{time.monotonic() - self.started:5.1f} s  {text}", flush=True)

    def find(self, role, name, timeout=STEP_TIMEOUT):
        return wait_for(f"{role} {name!r}", lambda: find(self.application, role, name), timeout)

    def press(self, role, name):
        press(self.find(role, name))

    def gone(self, role, name):
        wait_for(f"{role} {name!r} to close", lambda: find(self.application, role, name) is None, STEP_TIMEOUT)

    def dialog(self, role, title, focus, texts=(), buttons=()):
        """Waits for the dialog and checks what a screen reader reads of it: its role, its title
        as its name, that it was announced, the modal state, the focus on the named control, its
        texts as labels and its buttons below it."""
        dialog = self.find(role, title)
        wait_for(f"{title!r} announced as a new child", lambda: dialog in self.announced, STEP_TIMEOUT)
        if not dialog.getState().contains(pyatspi.STATE_MODAL):
            raise Failure(f"{role} {title!r} is not modal")
        wait_for(f"the focus on {focus!r} in {title!r}", lambda: focused_name(dialog) == focus, STEP_TIMEOUT)
        for text in texts:
            wait_for(f"the text {text!r} in {title!r}", lambda: text in atspi_client.texts_below(dialog), STEP_TIMEOUT)
        for button in buttons:
            wait_for(f"the button {button!r} in {title!r}", lambda: find(dialog, "push button", button), STEP_TIMEOUT)
        return dialog

    def read_child_counts(self):
        """The child count of every object on screen, which is what a step can hide, as a client
        walking the tree keeps them (the cells of tables aside: Qt's tables check the index they
        are asked for)."""
        held = []
        for node in descendants(self.application):
            try:
                held.append((node, node.childCount))
            except GLib.Error:
                pass
        return held

    def ask_for_held_children(self, held):
        """Asks every object still there for each child it had and for the one at its count now,
        as a client does that read the counts before a scroll bar hid: a child that is gone comes
        back as none."""
        for node, held_count in held:
            try:
                count = node.childCount
                for index in range(max(held_count, count + 1)):
                    child = node.getChildAtIndex(index)
                    if index >= count and child is not None:
                        raise Failure(f"{node.getRoleName()} {node.name!r} gave child {index} of {count}")
            except GLib.Error:
                # The object went with the screen or menu that closed.
                continue

    def hold_logger(self):
        os.kill(self.logger_pid, signal.SIGSTOP)

    def release_logger(self):
        os.kill(self.logger_pid, signal.SIGCONT)

    def log_in(self, address, username, password):
        set_text(self.find("text", "Device IP & Host Address"), address)
        set_text(self.find("text", "Username"), username)
        set_text(self.find("password text", "Password"), password)
        self.press("push button", "Connect to Device")


def run(address, logger_pid):
    atspi_client.connect()
    application = wait_for("the application on the accessibility bus", atspi_client.find_application, 40)
    walk = Walk(application, logger_pid)

    walk.step("home")
    walk.press("push button", "STATION MANAGEMENT WITH IP")

    walk.step("login with a wrong password")
    # The logger is held so that the login's progress dialog stays open to be read.
    walk.hold_logger()
    try:
        walk.log_in(address, "engineer", "wrong")
        walk.dialog("dialog", "Login..", focus="Login..", texts=("Login..",))
    finally:
        walk.release_logger()
    walk.dialog(
        "alert",
        "Failed to Login.",
        focus="Understand",
        texts=("Failed to Login.", "Kullanıcı adı veya şifre hatalı"),
        buttons=("Understand",),
    )
    walk.press("push button", "Understand")
    walk.gone("alert", "Failed to Login.")

    walk.step("login with the right password")
    walk.log_in(address, "engineer", "secret")

    walk.step("dashboard")
    walk.find("push button", "Refresh")

    walk.step("menu")
    walk.press("push button", "Menu")
    walk.dialog("dialog", "Menu", focus="Data and Graphics", buttons=("Data and Graphics",))
    # The push hides the dashboard and its scroll bar under a client that counted its children.
    held = walk.read_child_counts()
    walk.press("push button", "Data and Graphics")
    walk.gone("dialog", "Menu")

    walk.step("records")
    walk.find("push button", "Download Data")
    walk.ask_for_held_children(held)
    walk.press("push button", "Download Data")

    walk.step("download")
    walk.dialog(
        "dialog",
        "Data Download Menu",
        focus="Download All Data",
        texts=("Data Download Menu",),
        buttons=("Download All Data",),
    )
    walk.press("push button", "Download All Data")
    wait_for(
        "the download to complete",
        lambda: any(text.startswith("Download complete!") for text in atspi_client.texts_below(application)),
        DOWNLOAD_TIMEOUT,
    )

    walk.step("chart")
    walk.press("push button", "Graphics")
    walk.find("push button", "Screen Shot")
    held = walk.read_child_counts()
    walk.press("push button", "Back")
    walk.find("push button", "Create Excel File")
    walk.ask_for_held_children(held)

    walk.step("Excel")
    walk.press("push button", "Create Excel File")
    walk.find("label", "Excel files of the device")
    walk.press("push button", "Create Excel File")
    walk.dialog(
        "dialog",
        "File Created",
        focus="Cancel",
        texts=("File Created", "Would you like to open the generated file"),
        buttons=("Cancel", "Confirm"),
    )
    walk.press("push button", "Cancel")
    walk.gone("dialog", "File Created")
    walk.step("done")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", required=True)
    parser.add_argument("--logger-pid", type=int, required=True)
    arguments = parser.parse_args()
    try:
        run(arguments.address, arguments.logger_pid)
    except Failure as failure:
        print(f"FAILED: {failure}", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
