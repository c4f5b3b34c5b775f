# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
"""Reads the clock's accessibility tree over the AT-SPI bus, as a screen reader does.

Usage:
  screen_reader.py tree            one line per object, from the clock's window down
  screen_reader.py names SECONDS   the name and description changes heard for SECONDS
  screen_reader.py clocks          the name of the clock in each running clock's window
  screen_reader.py active          the same, for the windows that say they are active

Each line of the tree is tab-separated: the path of child indexes (checked against the
index each object gives for itself in its parent), the role as a screen reader names it,
the name, the description and the states a listener hears ("checked", "focused"). Whether a
check box is also "checkable" is left out: its role says so, and only newer Qt states it.
"""
import sys

import pyatspi
from gi.repository import GLib

APPLICATION = "Quorvel"
HEARD_STATES = [
    ("checked", pyatspi.STATE_CHECKED),
    ("focused", pyatspi.STATE_FOCUSED),
]


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APPLICATION:
            return app
    sys.exit(f"no application named {APPLICATION} on the accessibility bus")


def describe(obj, path):
    states = obj.getState()
    heard = ",".join(name for name, state in HEARD_STATES if states.contains(state))
    return "\t".join([path, obj.getLocalizedRoleName(), obj.name, obj.description, heard or "-"])


def walk(obj, path, lines):
    lines.append(describe(obj, path))
    for index in range(obj.childCount):
        child = obj.getChildAtIndex(index)
        child_path = f"{path}.{index}"
        if child is None:
            lines.append(f"{child_path}\tmissing")
            continue
        if child.getIndexInParent() != index or child.parent != obj:
            lines.append(f"{child_path}\tnot linked back to its parent")
        walk(child, child_path, lines)


def tree():
    app = application()
    lines = [f"application\t{app.childCount}"]
    for index in range(app.childCount):
        walk(app.getChildAtIndex(index), str(index), lines)
    print("\n".join(lines))


def clocks(active_only=False):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APPLICATION:
            for window in app:
                if window is None or window.childCount == 0:
                    continue
                if active_only and not window.getState().contains(pyatspi.STATE_ACTIVE):
                    continue
                print(window.getChildAtIndex(0).name)


def names(seconds):
    application()  # the clock is on the bus before listening starts
    heard = []

    def on_event(event):
        if event.host_application.name != APPLICATION:
            return
        kind = event.type.split(":")[-1]
        # The text the event carries, as a screen reader takes it, not what the object says now.
        value = event.any_data
        heard.append(f"{kind}\t{event.source.getLocalizedRoleName()}\t{value}")

    for kind in ("accessible-name", "accessible-description"):
        pyatspi.Registry.registerEventListener(on_event, f"object:property-change:{kind}")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    print("\n".join(heard))


if __name__ == "__main__":
    if sys.argv[1:2] == ["tree"]:
        tree()
    elif sys.argv[1:2] == ["clocks"]:
        clocks()
    elif sys.argv[1:2] == ["active"]:
        clocks(active_only=True)
    elif sys.argv[1:2] == ["names"] and len(sys.argv) == 3:
        names(float(sys.argv[2]))
    else:
        sys.exit(__doc__)
