"""Reads and drives the editor's canvas over AT-SPI, as a screen reader would.

The editor runs on $DOC; its text is that file's lines joined by "\\n".
Exits non-zero, naming each failed check, when the canvas does not behave.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []
events = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL " + what, flush=True)
    return ok


def pump(seconds, until=lambda: False):
    """Lets the bus deliver for up to seconds, or until until() holds."""
    end = time.time() + seconds
    ctx = GLib.MainContext.default()
    while True:
        while ctx.pending():
            ctx.iteration(False)
        if until():
            return True
        if time.time() > end:
            return False
        time.sleep(0.02)


def find(node, want, depth=0):
    if node is None or depth > 20:
        return None
    if want(node):
        return node
    for child in node:
        hit = find(child, want, depth + 1)
        if hit is not None:
            return hit
    return None


def editor_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "tidybas":
            return app
    return None


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def saved_text():
    keys("ctrl+s")
    time.sleep(0.5)
    pump(0.3)
    with open(os.environ["DOC"], "rb") as f:
        return f.read().decode("cp1252").replace("\r\n", "\n")


def on_event(e):
    events.append((e.type, e.detail1, e.detail2, e.any_data))


def events_of(kind):
    return [(d1, d2, data) for (t, d1, d2, data) in events if t == kind]


def main():
    with open(os.environ["DOC"], "rb") as f:
        doc = f.read().decode("cp1252")

    app = None
    pump(30, lambda: editor_app() is not None)
    app = editor_app()
    if not check(app is not None, "the editor shows on the accessibility bus"):
        return

    def is_canvas(n):
        s = n.getState()
        return (n.getRole() == pyatspi.ROLE_TEXT and s.contains(pyatspi.STATE_EDITABLE)
                and s.contains(pyatspi.STATE_MULTI_LINE))

    # The window takes the keyboard as a click on it would (there is no window manager).
    subprocess.run(["xdotool", "search", "--sync", "--name", "doc.bas", "windowfocus", "--sync"],
                   check=True, timeout=20)
    canvas = None
    pump(10, lambda: find(app, is_canvas) is not None)
    canvas = find(app, is_canvas)
    if not check(canvas is not None, "an editable multi-line text in the window"):
        return
    frame = canvas
    while frame.parent is not None and frame.parent.getRole() != pyatspi.ROLE_APPLICATION:
        frame = frame.parent
    check(canvas.name == frame.name and "doc.bas" in canvas.name,
          "the canvas is named as its window: %r" % canvas.name)
    pump(5, lambda: canvas.getState().contains(pyatspi.STATE_FOCUSED))
    check(canvas.getState().contains(pyatspi.STATE_FOCUSED), "the canvas has the focus")

    text = canvas.queryText()
    check(text.characterCount == len(doc), "character count %d, the document has %d"
          % (text.characterCount, len(doc)))
    check(text.getText(0, -1) == doc, "the text read back is the document")
    check(text.caretOffset == 0, "the caret starts at 0, not %d" % text.caretOffset)
    line, start, end = text.getTextAtOffset(len(doc.split("\n")[0]) + 3,
                                            pyatspi.TEXT_BOUNDARY_LINE_START)
    check((line, start) == ('Print "caf\xe9"\n', doc.index("Print")),
          "the second line with its break: %r at %d" % (line, start))

    pyatspi.Registry.registerEventListener(on_event, "object:text-changed:insert",
                                           "object:text-changed:delete",
                                           "object:text-caret-moved")
    pump(0.5)

    # A word typed at the start of the first line.
    keys("g", "o")
    pump(5, lambda: len(events_of("object:text-changed:insert")) >= 2)
    check(events_of("object:text-changed:insert")[:2] == [(0, 1, "g"), (1, 1, "o")],
          "an insert event for each typed letter: %r" % events_of("object:text-changed:insert"))
    check([d1 for (d1, _, _) in events_of("object:text-caret-moved")] == [1, 2],
          "a caret event after each letter: %r" % events_of("object:text-caret-moved"))
    check(text.caretOffset == 2, "caret at 2 after typing, not %d" % text.caretOffset)
    check(text.getText(0, 4) == "go' ", "the typed word in the text: %r" % text.getText(0, 4))

    # The arrows; leaving the line may tidy it, so the offsets come from the text as it is now.
    del events[:]
    keys("Down")
    pump(5, lambda: events_of("object:text-caret-moved"))
    now = text.getText(0, -1)
    second = now.index("\n") + 1
    check(text.caretOffset == second + 2,
          "Down: caret at %d, the second line starts at %d" % (text.caretOffset, second))
    check([d1 for (d1, _, _) in events_of("object:text-caret-moved")] == [second + 2],
          "a caret event for Down: %r" % events_of("object:text-caret-moved"))
    keys("Right", "Right")
    pump(2, lambda: text.caretOffset == second + 4)
    check(text.caretOffset == second + 4, "Right twice: caret at %d" % text.caretOffset)
    keys("Up")
    pump(2, lambda: text.caretOffset == 4)
    check(text.caretOffset == 4, "Up: caret at %d" % text.caretOffset)
    check(saved_text() == text.getText(0, -1), "the text read back is the document after typing")

    # Far down: the caret put there over AT-SPI, a letter typed, the geometry asked for.
    now = text.getText(0, -1)
    far = now.index("y = 2500\n") + 2
    text.setCaretOffset(far)
    pump(2, lambda: text.caretOffset == far)
    check(text.caretOffset == far, "caret set to %d, reads %d" % (far, text.caretOffset))
    check(text.getTextAtOffset(far, pyatspi.TEXT_BOUNDARY_LINE_START)[0] == "y = 2500\n",
          "the line at the far caret")
    del events[:]
    keys("7")
    pump(5, lambda: events_of("object:text-changed:insert"))
    check(events_of("object:text-changed:insert")[:1] == [(far, 1, "7")],
          "the insert event far down: %r" % events_of("object:text-changed:insert"))
    check(text.caretOffset == far + 1, "caret after the letter far down: %d" % text.caretOffset)
    x, y, w, h = text.getCharacterExtents(far, pyatspi.DESKTOP_COORDS)
    x2, y2, _, _ = text.getCharacterExtents(far + 1, pyatspi.DESKTOP_COORDS)
    x3, y3, _, _ = text.getCharacterExtents(far + len("y 7= 2500\n"), pyatspi.DESKTOP_COORDS)
    check(w > 0 and h > 0 and x2 == x + w and y2 == y and y3 == y + h and x3 == x,
          "character cells side by side, the next line below: %r" % [(x, y, w, h), (x2, y2), (x3, y3)])
    fx, fy, fw, fh = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check(fx <= x < fx + fw and fy <= y < fy + fh, "the caret's cell lies in the window")
    check(text.getOffsetAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS) == far,
          "the offset at the cell's middle is its character")
    check(saved_text() == text.getText(0, -1), "the text read back is the document far down")

    # A client that knows only the text it read and the events since keeps the
    # same text through line breaks, deletions, undo and redo, near the end too.
    model = text.getText(0, -1)
    del events[:]
    keys("Return", "BackSpace", "Return", "a", "b", "Up", "shift+Down", "shift+Down", "Delete",
         "ctrl+z", "ctrl+z", "ctrl+y", "ctrl+End", "shift+Up", "shift+Up", "Delete", "ctrl+z",
         "ctrl+y")
    settled = [len(events), time.time()]

    def quiet():
        if len(events) != settled[0]:
            settled[:] = [len(events), time.time()]
        return time.time() - settled[1] > 1.0

    pump(15, quiet)
    for (kind, start, length, data) in events:
        if kind == "object:text-changed:insert":
            check(length == len(data), "an insert's length is its text's")
            model = model[:start] + data + model[start:]
        elif kind == "object:text-changed:delete":
            check(model[start:start + length] == data,
                  "a delete at %d tells the text there: %r, not %r"
                  % (start, model[start:start + length], data))
            model = model[:start] + model[start + length:]
    kinds = {kind for (kind, _, _, _) in events}
    check({"object:text-changed:insert", "object:text-changed:delete"} <= kinds,
          "the edits told of text put in and taken out: %r" % kinds)
    now = text.getText(0, -1)
    check(model == now, "the text followed by its events is the text read back")
    check(saved_text() == now, "the text read back is the document after the edits")


main()
sys.exit(1 if failures else 0)
