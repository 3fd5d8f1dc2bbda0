"""What the two outside clients share: finding the application on the accessibility bus and
reading its tree through pyatspi, every question a call into the application."""

import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import pyatspi  # noqa: E402

APPLICATION_NAME = "Stelvane"
# A busy application on a loaded machine may take a while to answer one question.
CALL_TIMEOUT_MS = 10_000


class Failure(Exception):
    """The application did not do what a user of assistive technology needs."""


def connect():
    Atspi.set_timeout(CALL_TIMEOUT_MS, CALL_TIMEOUT_MS)


def find_application(cached=False):
    """The application's root on the desktop, or None while it has not registered. Uncached,
    every question goes to the application, as from a client that keeps no copy of the tree."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == APPLICATION_NAME:
            if not cached:
                application.set_cache_mask(Atspi.Cache.NONE)
            return application
    return None


def wait_for(description, condition, timeout):
    """Asks until the condition gives something; a question the application could not answer
    (an object gone between two questions) counts as not yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            result = condition()
        except GLib.Error:
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"waited {timeout} s for {description}")
        time.sleep(0.1)
        deliver_events()


def deliver_events():
    """Hands the events that have arrived to the listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def role_name(node):
    return node.getRoleName()


def is_showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def children(node):
    count = node.childCount
    for index in range(count):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield child


# What lies inside these is cells and entries, never a control or dialog of the walk.
TABLE_ROLES = {"table", "tree table", "tree", "list", "list box"}


def descendants(root, showing_only=True):
    """The nodes below the root, depth first, without the cells of tables and lists; hidden
    screens and dialogs are left out unless asked. A node that goes while it is read is passed
    over with what is below it."""
    pending = [root]
    while pending:
        node = pending.pop()
        try:
            if node is not root and role_name(node) in TABLE_ROLES:
                continue
            below = list(children(node))
        except GLib.Error:
            continue
        for child in below:
            try:
                if showing_only and not is_showing(child):
                    continue
            except GLib.Error:
                continue
            yield child
            pending.append(child)


def find(root, role, name):
    """The first showing node below the root with that role name and accessible name."""
    for node in descendants(root):
        if node.name == name and role_name(node) == role:
            return node
    return None


def texts_below(root):
    return {node.name for node in descendants(root) if role_name(node) == "label"}


def press(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index).lower() == "press":
            action.doAction(index)
            return
    raise Failure(f"{role_name(node)} {node.name!r} cannot be pressed")


def set_text(node, text):
    node.queryEditableText().setTextContents(text)
