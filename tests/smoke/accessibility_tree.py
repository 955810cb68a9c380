#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the running editor's AT-SPI tree as a screen reader does and checks what it says: menu
items named without key text and with their keys, the toolbar's buttons named, the map named
"Map" with the cursor's hex as its description, which follows the Right key.

   accessibility_tree.py WINDOW_ID      (the editor's X window, for the key press)

Prints what it read; exits 1 on the first thing that is wrong, 2 when the editor never shows up
on the bus."""
import subprocess
import sys
import time

import pyatspi


def wait_for(what, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = what()
        if found:
            return found
        time.sleep(0.2)
    return None


def editor():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "corvane":
            return app
    return None


def find(node, test):
    if node is None:
        return None
    if test(node):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), test)
        if found is not None:
            return found
    return None


def key_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return ""
    return action.getKeyBinding(0) if action.nActions else ""


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


app = wait_for(editor)
if app is None:
    print("FAIL: the editor did not appear on the accessibility bus")
    sys.exit(2)
frame = wait_for(lambda: find(app, lambda n: n.getRoleName() == "frame"))
if frame is None:
    fail("no window")

for name, key in [("New", "Ctrl+N"), ("Save As...", "Ctrl+Shift+S"), ("Water", "W"),
                  ("Full Screen", "F11")]:
    item = find(frame, lambda n: n.getRoleName() == "menu item" and n.name == name)
    if item is None:
        fail(f"no menu item named {name!r}")
    print(f"menu item {item.name!r} key {key_of(item)!r}")
    if key_of(item) != key:
        fail(f"{name!r} tells the key {key_of(item)!r}, not {key!r}")
items = []
find(frame, lambda n: n.getRoleName() == "menu item" and items.append(n.name) and False)
for name in items:
    if not name or "\t" in name or "&" in name:
        fail(f"menu item named {name!r}")

toolbar = find(frame, lambda n: n.getRoleName() == "tool bar")
for i in range(toolbar.childCount):
    button = toolbar.getChildAtIndex(i)
    if button.getRoleName() in ("push button", "check box", "toggle button"):
        if not button.name or "(" in button.name:
            fail(f"toolbar button named {button.name!r}")
about = find(toolbar, lambda n: n.name == "About corvane")
if about is None:
    fail("the toolbar's About button has no name")

view = find(frame, lambda n: n.name == "Map")
if view is None:
    fail("nothing is named Map")
first = wait_for(lambda: view.description)
print(f"map {view.name!r} description {first!r}")
if first != "X Pos: 0, Y Pos: 0, Level 2 Clear":
    fail(f"the map describes {first!r}")
subprocess.run(["xdotool", "windowfocus", "--sync", sys.argv[1], "key", "Right"], check=True)
moved = wait_for(lambda: view.description if view.description != first else None, 20)
print(f"after Right: {moved!r}")
if moved != "X Pos: 1, Y Pos: 0, Level 3 Mountain":
    fail(f"after Right the map describes {moved!r}")
print("PASS: names, keys and the map's description as a screen reader reads them")
