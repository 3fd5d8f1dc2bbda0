"""The reading client, as a screen reader runs: it listens to the application's events and walks
its whole accessible tree every 250 ms, hidden parts included, asking each object for its name,
role, state and child count and then for each child by its index. Runs until it is told to stop,
then prints how much it read."""

import json
import signal
import sys

from gi.repository import GLib

import atspi_client
import pyatspi

WALK_INTERVAL_MS = 250
# A table page holds a few hundred cells; far more than that is a loop in the tree.
MOST_NODES = 20_000


def walk(root):
    """Reads the tree once; returns how many objects answered."""
    answered = 0
    pending = [root]
    while pending and answered < MOST_NODES:
        node = pending.pop()
        try:
            node.name
            node.getRole()
            node.getState()
            count = node.childCount
            answered += 1
            for index in range(count):
                child = node.getChildAtIndex(index)
                if child is not None:
                    pending.append(child)
        except GLib.Error:
            # The object went between two questions; the rest of the tree is still read.
            continue
    return answered


class Walker:
    def __init__(self):
        self.application = None
        self.read = {"walks": 0, "objects": 0, "events": 0}

    def listen(self, _event):
        self.read["events"] += 1

    def tick(self):
        try:
            self.application = self.application or atspi_client.find_application(cached=True)
        except GLib.Error:
            self.application = None
        if self.application is not None:
            self.read["objects"] += walk(self.application)
            self.read["walks"] += 1
        return GLib.SOURCE_CONTINUE


def main():
    signal.signal(signal.SIGTERM, lambda _signal, _frame: pyatspi.Registry.stop())
    atspi_client.connect()
    walker = Walker()
    pyatspi.Registry.registerEventListener(
        walker.listen, "object:children-changed", "object:state-changed", "object:property-change", "focus:"
    )
    GLib.timeout_add(WALK_INTERVAL_MS, walker.tick)
    pyatspi.Registry.start()
    print(json.dumps(walker.read), flush=True)


if __name__ == "__main__":
    sys.exit(main())
