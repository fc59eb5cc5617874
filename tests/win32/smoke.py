#!/usr/bin/env python3
"""End-to-end test of the Windows program under Wine on an X server.

Drives tidybas.exe with real X input (xdotool), reads the document back
through the clipboard (xclip) and looks at colours on the screen (import): the
glyphs themselves differ between font renderers, colours do not.

Usage: smoke.py TIDYBAS.EXE   (DISPLAY, WINEPREFIX and PATH to wine64 set)
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

EXE = sys.argv[1]
TIMEOUT = 20  # seconds for any window to appear or go
KEY_DELAY = "80"  # ms between keys: the editor drops navigation keys within 30 ms

YELLOW = (255, 255, 0)  # the search highlight
BACKGROUND = (224, 224, 224)  # the window's client area
DEMO = [
    "' by QEL",
    "' contact: editor@example.org",
    "",
    "Dim NAME$ As String",
    "Dim age$ As String",
    'Input "What is your name"; NAME$',
    'Print "Hello, "; NAME$; "! ";',
    'Input "How old are you"; age$',
    'Print "The user, "; NAME$; " is "; age$; " years old"',
    "End",
]

failures = []
helpers = []  # processes to end at exit (clipboard owners)


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def run(*args, timeout=10):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout)


def xdo(*args):
    run("xdotool", *args)


def keys(*names):
    xdo("key", "--delay", KEY_DELAY, *names)
    time.sleep(0.3)


def type_text(text):
    xdo("type", "--delay", "40", text)
    time.sleep(0.3)


def wait_for(condition, what, timeout=TIMEOUT, required=True):
    """The condition's first true value; a time-out fails the whole test."""
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    if required:
        raise SystemExit("FAIL timed out waiting for " + what)
    return None


def window(name):
    out = run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % name).stdout.split()
    return out[0] if out else None


def set_clipboard(text):
    # xclip serves the selection until another program takes it.
    p = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    p.stdin.write(text.encode("utf-8"))
    p.stdin.close()
    helpers.append(p)
    time.sleep(0.3)


def clipboard():
    return run("xclip", "-o", "-selection", "clipboard").stdout


def copied(*key_names):
    """What the editor puts on the X clipboard when these keys are pressed."""
    set_clipboard("-")
    keys(*key_names)
    return wait_for(lambda: (lambda t: t if t != "-" else None)(clipboard()), "the copy")


def copy_all():
    """The whole document through Ctrl+A, Ctrl+C and the X clipboard, as lines."""
    return copied("ctrl+a", "ctrl+c").replace("\r\n", "\n").split("\n")


def check_document(lines, what):
    """A click on the canvas, then the whole document read back."""
    click(300, 300)
    got = copy_all()
    check(got == lines, "%s: %r" % (what, got))


class Screen:
    """The root window's pixels, as (r, g, b) by (x, y), pop-up menus included."""

    def __init__(self):
        size = run("xdotool", "getdisplaygeometry").stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                                   capture_output=True, timeout=20).stdout

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


def canvas_origin(s):
    """The canvas's top-left pixel on the screen: a grey gutter pixel with the
    window's background for 8 pixels to its left and above it."""
    for y in range(8, 200):
        for x in range(8, 200):
            p = s.pixel(x, y)
            if p[0] == p[1] == p[2] and 150 < p[0] < 210 and \
                    all(s.pixel(x - d, y) == BACKGROUND for d in range(1, 9)) and \
                    all(s.pixel(x, y - d) == BACKGROUND for d in range(1, 9)):
                return x, y
    return None


def yellow_columns(s, row):
    """The x (canvas pixels) of highlighted pixels across the middle of a text row."""
    y = oy + row * line_height + line_height // 2
    return [x for x in range(44, 780) if s.pixel(ox + x, y) == YELLOW]


def click(x, y, button=1):
    xdo("mousemove", str(ox + x), str(oy + y))
    time.sleep(0.1)
    xdo("click", str(button))
    time.sleep(0.3)


def top_line():
    """The first shown line, from where its highlight starts: line i holds the
    search text after i dots, so its box starts 3 pixels before column i."""
    cols = yellow_columns(Screen(), 0)
    return round((cols[0] + 3 - 44) / char_width) if cols else None


def start():
    return subprocess.Popen(["wine64", EXE], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


# Recovery copies that earlier runs left would be offered at the start.
STATE = glob.glob(os.path.join(os.environ.get("WINEPREFIX", ""), "drive_c", "users", "*",
                               "AppData", "Local", "tidybas"))
for old_state in STATE:
    shutil.rmtree(old_state)


def recovery_copies():
    return glob.glob(os.path.join(os.environ.get("WINEPREFIX", ""), "drive_c", "users", "*",
                                  "AppData", "Local", "tidybas", "*.tidybas-recovery"))


def copy_holding(text):
    for c in recovery_copies():
        with open(c, "rb") as f:
            if text in f.read():
                return c
    return None


proc = start()
try:
    # Wine now and then never shows a program's first window (about one start
    # in sixty): such a start is ended and made once more.
    if not wait_for(lambda: window("Form1"), "the main window", required=False):
        print("note: no window after %ds; starting once more" % TIMEOUT, flush=True)
        proc.kill()
        run("wineserver", "-k")
        proc = start()
    wait_for(lambda: window("Form1"), "the main window")
    check(True, 'the window opens with the caption "Form1"')
    time.sleep(1)
    screen = Screen()
    origin = canvas_origin(screen)
    if not check(origin is not None, "the canvas sits 8 pixels inside the grey client area"):
        raise SystemExit(1)
    ox, oy = origin
    # "by QEL" at column 2 of line 0 is highlighted from the start; its box
    # begins 3 pixels before the column, so the highlight gives the font's size.
    line_height = 15
    row0 = [x for x in range(44, 780) if screen.pixel(ox + x, oy + 7) == YELLOW]
    check(bool(row0), 'the demo\'s "by QEL" is highlighted at start-up')
    char_width = (row0[0] + 3 - 44) // 2 if row0 else 8
    check(char_width == 8 and row0[-1] - row0[0] + 1 >= 6 * 8,
          "character cells are 8 pixels wide: %r" % row0[:1])

    # The blink timer: the caret at column 0 of line 0 comes and goes.
    seen = set()
    for _ in range(10):
        seen.add(Screen().pixel(ox + 44, oy + 10) == (0, 0, 0))
        time.sleep(0.15)
    check(seen == {True, False}, "the caret blinks")

    # Focus the canvas with a click below the text: the cursor goes to the end.
    click(300, 300)
    check(copy_all() == DEMO, "the demo document reads back through the clipboard")

    # Typing: recased keywords, spaced operators, Enter keeping the indentation.
    click(300, 300)
    keys("Return")
    type_text("    if a=1 then")
    keys("Return")
    type_text("print a")
    keys("Return")
    lines = copy_all()
    check(lines[10:12] == ["    If a = 1 Then", "    Print a"],
          "typing recases and respaces, Enter keeps the indentation: %r" % lines[10:13])

    # Completion: one match replaces at once; several open the list, Down and
    # Space pick the second.
    click(300, 300)
    type_text("prin")
    keys("ctrl+space")
    type_text(" b")
    keys("Return")
    type_text("pri")
    keys("ctrl+space")
    keys("Down", "space")
    lines = copy_all()
    check(lines[12:14] == ["    Print b", "    Private"],
          "Ctrl+Space completes, from the list too: %r" % lines[12:14])

    # Shift+arrows select; Ctrl+C puts the selection on the Windows clipboard.
    click(300, 300)
    check(copied("shift+Left", "shift+Left", "shift+Left", "ctrl+c") == "ate",
          "Shift+Left three times selects three characters")
    # Ctrl and Shift as the key state tells them: the start of the document, then its first line.
    got = copied("ctrl+Home", "shift+End", "ctrl+c")
    check(got == "' by QEL", "Ctrl+Home, then Shift+End selects the first line: %r" % got)

    # The mouse: a drag selects, a double-click selects a word (line 3 is
    # "Dim NAME$ As String").
    def gap(column):
        return 44 + column * char_width + 1

    y3 = 3 * line_height + 7
    xdo("mousemove", str(ox + gap(0)), str(oy + y3))
    time.sleep(0.1)
    xdo("mousedown", "1")
    for c in (1, 2, 3):
        time.sleep(0.1)
        xdo("mousemove", str(ox + gap(c)), str(oy + y3))
    time.sleep(0.1)
    xdo("mouseup", "1")
    time.sleep(0.3)
    got = copied("ctrl+c")
    check(got == "Dim", "dragging selects: %r" % got)
    xdo("mousemove", str(ox + gap(6)), str(oy + y3))
    time.sleep(0.1)
    xdo("click", "--repeat", "2", "--delay", "80", "1")
    time.sleep(0.3)
    got = copied("ctrl+c")
    check(got == "NAME$", "a double-click selects the word: %r" % got)

    # Ctrl+V of text from an X program, Windows-1252 letters included, and back.
    click(300, 300)
    set_clipboard("caf\u00e9 \u20ac1\nmore")
    keys("Return", "ctrl+v")
    lines = copy_all()
    check(lines[14:16] == ["    caf\u00e9 \u20ac1", "more"],
          "Ctrl+V pastes the X clipboard as lines, and Ctrl+C gives it back: %r" % lines[14:16])

    # The context menu: Cut and Copy only with a selection, Past with clipboard text.
    def menu_bands(mx, my):
        """Enabled state of the first three items of the menu whose top-left
        corner is at (mx, my): black text, not grey."""
        s = Screen()
        # Rows of text of the menu, top down, each as "has black pixels".
        bands, inside = [], False
        for y in range(my + 3, min(my + 220, s.height)):  # below the frame
            row = [s.pixel(x, y) for x in range(mx + 8, mx + 60)]
            ink = [p for p in row if max(p) < 200]
            if ink and not inside:
                bands.append(False)
            inside = bool(ink)
            if ink and any(max(p) < 40 for p in ink):
                bands[-1] = True
        keys("Escape")
        print("     menu text rows, black or not:", bands)
        return bands[:3]

    def menu_states():
        xdo("mousemove", str(ox + 300), str(oy + 100))
        time.sleep(0.1)
        xdo("click", "3")
        time.sleep(0.8)
        return menu_bands(ox + 300, oy + 100)

    click(300, 300)
    check(menu_states() == [False, False, True],
          "the menu without a selection: Cut and Copy disabled, Past enabled")
    keys("shift+Left")
    check(menu_states() == [True, True, True], "the menu with a selection: all three enabled")

    # While the menu's modal loop runs the canvas keeps the focus, so the
    # thread hook hands each arrow to the editor too (once, though Windows
    # shows it to the hook twice). The clicks put the cursor at column 7 of
    # line 3; two Downs take it to line 5, whose column 7 holds "W" (one or
    # four would find "$" or "H").
    click(44 + 7 * char_width + 1, 3 * line_height + 7)
    xdo("click", "3")
    time.sleep(0.8)
    keys("Down", "Down", "Escape")
    got = copied("shift+Right", "ctrl+c")
    check(got == "W", "arrows pressed in the open menu move the editor's cursor as well: %r" % got)

    # The keyboard opens the same menu at the caret: its top-left corner at the
    # bottom-left of the caret's cell (column 8, the end of line 0).
    def menu_corner(chord):
        """Where a menu the keys open appears: the top-left of what changed in
        whole rows and columns (the caret's blink changes only a few pixels)."""
        before = Screen()
        keys(chord)
        time.sleep(0.8)
        s = Screen()
        changed = [(x, y) for y in range(oy, oy + 320) for x in range(ox + 20, ox + 260)
                   if s.pixel(x, y) != before.pixel(x, y)]
        rows = [y for y in {y for _, y in changed} if sum(1 for _, v in changed if v == y) > 30]
        cols = [x for x in {x for x, _ in changed} if sum(1 for u, _ in changed if u == x) > 30]
        return (min(cols) - ox, min(rows) - oy) if rows and cols else None

    click(300, 300)
    keys("ctrl+Home", "End")
    for chord in ("shift+F10", "Menu"):
        corner = menu_corner(chord)
        check(corner == (44 + 8 * char_width, line_height),
              "%s opens the menu below the caret's cell: %r" % (chord, corner))
        check(menu_bands(ox + corner[0], oy + corner[1]) == [False, False, True] if corner else False,
              "%s: the menu without a selection, Cut and Copy disabled" % chord)
    keys("shift+Left")
    corner = menu_corner("shift+F10")
    check(corner == (44 + 7 * char_width, line_height) and
          menu_bands(ox + corner[0], oy + corner[1]) == [True, True, True],
          "Shift+F10 with a selection: all three enabled, at its moving end %r" % (corner,))
    # No window menu waits for the next key after Shift+F10: it types.
    keys("ctrl+End", "ctrl+Home", "End", "shift+F10", "Escape")
    type_text("Z")
    got = copy_all()[0]
    check(got == "' by QELZ", "after Shift+F10 and Escape the next key types: %r" % got)
    keys("ctrl+z")

    # Zoom: the cursor row's gutter block is one line high.
    def shown_line_height():
        s = Screen()
        return sum(1 for y in range(oy, oy + 200) if s.pixel(ox + 2, y) == (192, 192, 192))

    def canvas_pixels():
        s = Screen()  # below the caret's line, which blinks
        return [s.pixel(ox + x, oy + y) for y in range(2 * line_height, 400, 3)
                for x in range(0, 800, 3)]

    click(300, 300)
    keys("ctrl+Home")
    before = canvas_pixels()
    check(shown_line_height() == line_height, "at the design size a line is %d pixels high"
          % line_height)
    keys("ctrl+plus")
    larger = shown_line_height()
    check(larger > line_height, "Ctrl+Plus grows the text: lines %d pixels high" % larger)
    keys("ctrl+KP_Add")
    check(shown_line_height() > larger, "keypad plus with Ctrl grows it once more")
    keys("ctrl+minus")
    check(shown_line_height() == larger, "Ctrl+Minus shrinks it a step")
    keys("ctrl+0")
    check(shown_line_height() == line_height, "Ctrl+0 sets the design size again")
    xdo("mousemove", str(ox + 300), str(oy + 100))
    xdo("keydown", "ctrl")
    xdo("click", "4")
    xdo("keyup", "ctrl")
    time.sleep(0.5)
    check(shown_line_height() == larger, "Ctrl+wheel away from the user grows the text a step")
    keys("ctrl+0")
    check(canvas_pixels() == before, "back at the design size every pixel is as before")

    # The wheel, through the canvas's subclassed procedure: three lines a notch.
    set_clipboard("\n".join("." * i + "by QEL" for i in range(60)))
    click(300, 300)
    keys("ctrl+a", "ctrl+v")
    xdo("mousemove", str(ox + 300), str(oy + 100))
    for _ in range(30):  # back to the top first
        xdo("click", "4")
    time.sleep(0.5)
    check(top_line() == 0, "the pasted document shows from its first line")
    xdo("click", "5")
    time.sleep(0.5)
    check(top_line() == 3, "one notch toward the user scrolls three lines down")
    xdo("click", "--repeat", "2", "--delay", "100", "5")
    time.sleep(0.5)
    check(top_line() == 9, "two more notches scroll six more lines")
    xdo("click", "4")
    time.sleep(0.5)
    check(top_line() == 6, "a notch away from the user scrolls three lines up")

    # Ctrl+F: the find dialog, its text highlighted live as it is typed.
    click(300, 300)
    keys("ctrl+f")
    wait_for(lambda: window("Find"), "the find dialog")
    check(True, "Ctrl+F opens the find dialog")
    time.sleep(0.5)
    keys("End", "shift+Home")  # the word at the cursor came first: type over it
    type_text("..........by")
    time.sleep(0.5)
    s = Screen()
    shown = [row for row in range(20) if yellow_columns(s, row)]
    # Lines 10 and on hold ten dots before "by"; line 6 is at the top.
    check(shown and shown[0] == 4 and len(shown) >= 10,
          "the typed search text is highlighted live on the lines that hold it: rows %r" % shown)
    keys("Return")
    check(window("Find") is not None, "Enter (the default button, Next) leaves it open")
    # Tab goes from the text box through "Find" and "Next" to "Close".
    keys("Tab", "Tab", "Tab", "space")
    wait_for(lambda: window("Find") is None, "the find dialog to hide")
    check([row for row in range(20) if yellow_columns(Screen(), row)] == shown,
          '"Close" hides the dialog and the highlight stays')
    click(300, 300)
    keys("ctrl+f")
    wait_for(lambda: window("Find"), "the find dialog again")
    keys("Escape")
    check(wait_for(lambda: window("Find") is None, "Escape to hide the dialog", required=False),
          "Escape closes the find dialog")

    # F3 and Shift+F3 select the hits of the search text, wrapping at either end;
    # typing then replaces the selected one. The search text is "x", the word
    # at the cursor when Ctrl+F opens the dialog.
    set_clipboard("x = 1\nprint x\nx2 = x + 1\nend\n")
    click(300, 300)
    keys("ctrl+a", "ctrl+v", "ctrl+Home", "ctrl+f")
    wait_for(lambda: window("Find"), "the find dialog on the word x")
    keys("Escape")
    wait_for(lambda: window("Find") is None, "the find dialog to hide")
    click(300, 300)  # the cursor to the end: the first F3 wraps to the top
    keys("F3", "F3", "shift+F3", "shift+F3")
    type_text("Y")
    typed = ["x = 1", "Print x", "x2 = Y + 1", "End", ""]
    check_document(typed, "F3 twice, then Shift+F3 twice, selects the last hit")

    # Ctrl+H: the Replace dialog; Replace All, then one Ctrl+Z undoes it all.
    click(300, 300)
    keys("ctrl+h")
    wait_for(lambda: window("Replace"), "the replace dialog")
    time.sleep(0.5)
    keys("End", "shift+Home")
    type_text("x")
    keys("Tab")
    type_text("z")
    keys("Tab", "Tab", "Tab", "Tab", "space")  # "Match case", "Find", "Replace", "Replace All"
    keys("Escape")
    check(wait_for(lambda: window("Replace") is None, "Escape to hide it", required=False),
          "Escape closes the replace dialog")
    check_document(["z = 1", "Print z", "z2 = Y + 1", "End", ""], "Replace All replaces every hit")
    keys("ctrl+z")
    check_document(typed, "one Ctrl+Z undoes the whole Replace All")

    # Ctrl+G: a line number as the gutter shows it.
    click(300, 300)
    keys("ctrl+g")
    wait_for(lambda: window("Go to Line"), "the Go to Line dialog")
    time.sleep(0.3)
    type_text("2")
    keys("Return")
    wait_for(lambda: window("Go to Line") is None, "the Go to Line dialog to close")
    got = copied("shift+End", "ctrl+c")
    check(got == "x2 = Y + 1", "Ctrl+G 2 goes to the start of line 2: %r" % got)

    # No hit and no dialog open: a message box says so, and nothing moves. At
    # the empty last line there is no word, so the box opens empty.
    click(300, 300)
    keys("ctrl+f")
    wait_for(lambda: window("Find"), "the find dialog")
    keys("Escape")
    wait_for(lambda: window("Find") is None, "the find dialog to hide")
    click(300, 300)
    keys("F3")
    check(wait_for(lambda: window("tidybas"), "the message box", required=False) is not None,
          "F3 with nothing to find shows a message box")
    keys("Return")
    wait_for(lambda: window("tidybas") is None, "the message box to close")
    type_text("z")
    check_document(typed[:4] + ["z"], "and the cursor stayed")
    click(300, 300)
    keys("ctrl+f")
    wait_for(lambda: window("Find"), "the find dialog again")

    # Closing: the window goes, the find dialog with it, the program exits 0
    # (the demo was edited, so first the question: No, do not save).
    click(300, 300)
    keys("alt+F4")
    wait_for(lambda: window("tidybas"), "the question about unsaved changes")
    keys("n")
    wait_for(lambda: proc.poll() is not None, "the program to end")
    check(proc.returncode == 0, "closing the window unhooks and exits 0 (exit code %r)"
          % proc.returncode)
    check(window("Find") is None, "the find dialog closes with the main window")

    # A file named on the command line: read, edited, saved with its CR LF
    # line breaks, and the question before unsaved changes are closed. Its
    # lines are kept as read until edited; Tidy All tidies all of them.
    folder = tempfile.mkdtemp(prefix="tidybas-smoke-")
    path = os.path.join(folder, "prog.bas")
    with open(path, "wb") as f:
        f.write(b"print 1\r\nx=1\r\nprint 2\r\n")
    proc = subprocess.Popen(["wine64", EXE, "Z:" + path.replace("/", "\\")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: window(r"prog\.bas - Form1"), 'the window "prog.bas - Form1"')
    check(True, "a FILE on the command line opens, its name in the caption")
    time.sleep(0.5)
    click(300, 300)
    lines = copy_all()
    check(lines[:3] == ["print 1", "x=1", "print 2"],
          "the file's text reads back as it was, though painted: %r" % lines)
    click(100, line_height + 7)  # the cursor crosses the middle line
    click(300, 300)
    type_text(" ' ok")
    wait_for(lambda: window(r"\*prog\.bas - Form1"), "the modified mark in the caption")
    # A screen reader in a process of its own asks the canvas what it is.
    probe = os.path.join(os.path.dirname(EXE), "tests", "accessible_probe.exe")
    said = dict(line.split("=", 1) for line in
                run("wine64", probe, timeout=30).stdout.splitlines() if "=" in line)
    check(said.get("name") == "*prog.bas - Form1" and said.get("role") == "42"
          and said.get("value") == "Print 2 ' ok"
          and int(said.get("state", "0")) & 0x100004 == 0x100004,  # focusable, focused
          "the canvas is a focused text named as the caption, its value the caret's line: %r"
          % said)
    keys("ctrl+s")
    wait_for(lambda: window(r"prog\.bas - Form1"), "the caption without the mark")
    with open(path, "rb") as f:
        saved = f.read()
    check(saved == b"print 1\r\nx=1\r\nPrint 2 ' ok\r\n",
          "Ctrl+S writes the edited line tidied and the others as read, with the file's line "
          "breaks: %r" % saved)

    # Tidy All, the context menu's last item (Up from the top wraps to it),
    # and Ctrl+Shift+F: every line tidied, as one step that marks the
    # document modified.
    xdo("mousemove", str(ox + 300), str(oy + 100))
    time.sleep(0.1)
    xdo("click", "3")
    time.sleep(0.8)
    keys("Up", "Return")
    check(wait_for(lambda: window(r"\*prog\.bas - Form1"), "Tidy All's caption", required=False),
          "the menu's Tidy All marks the document modified")
    keys("ctrl+s")
    wait_for(lambda: window(r"prog\.bas - Form1"), "the caption without the mark")
    with open(path, "rb") as f:
        saved = f.read()
    tidied = b"Print 1\r\nx = 1\r\nPrint 2 ' ok\r\n"
    check(saved == tidied, "the menu's Tidy All tidies every line: %r" % saved)
    keys("ctrl+z")
    wait_for(lambda: window(r"\*prog\.bas - Form1"), "undo's caption")
    lines = copy_all()
    check(lines[:3] == ["print 1", "x=1", "Print 2 ' ok"], "Ctrl+Z undoes all of it: %r" % lines)
    click(300, 300)
    keys("ctrl+shift+f")
    keys("ctrl+s")
    wait_for(lambda: window(r"prog\.bas - Form1"), "the caption without the mark")
    with open(path, "rb") as f:
        saved = f.read()
    check(saved == tidied, "Ctrl+Shift+F tidies every line too: %r" % saved)
    click(300, 300)
    type_text("x")
    wait_for(lambda: window(r"\*prog\.bas - Form1"), "the modified mark again")
    # Undo back to the saved text clears the mark; redo sets it again.
    keys("ctrl+z")
    check(wait_for(lambda: window(r"prog\.bas - Form1"), "undo's caption", required=False),
          "Ctrl+Z undoes the typing back to the saved state")
    keys("ctrl+y")
    check(wait_for(lambda: window(r"\*prog\.bas - Form1"), "redo's caption", required=False),
          "Ctrl+Y redoes it")
    keys("alt+F4")
    wait_for(lambda: window("tidybas"), "the question about unsaved changes")
    keys("Escape")  # Cancel
    wait_for(lambda: window("tidybas") is None, "the question to go")
    time.sleep(0.5)
    check(proc.poll() is None and window(r"\*prog\.bas - Form1") is not None,
          "Cancel keeps the window and the changes")

    # Another program appends to the file: Ctrl+S asks first, and Cancel
    # leaves their line; once the document is back to what it read, coming
    # back to the window reloads the file.
    with open(path, "ab") as f:
        f.write(b"' theirs\r\n")
    saved += b"' theirs\r\n"
    keys("ctrl+s")
    wait_for(lambda: window("tidybas"), "the question about the changed file")
    keys("Escape")  # Cancel
    wait_for(lambda: window("tidybas") is None, "the question to go")
    with open(path, "rb") as f:
        check(f.read() == saved, "Ctrl+S over a changed file asks, and Cancel writes nothing")
    keys("ctrl+z")
    wait_for(lambda: window(r"prog\.bas - Form1"), "the unmodified caption")
    keys("ctrl+f")
    wait_for(lambda: window("Find"), "the find dialog, another window to go to")
    click(300, 300)
    lines = wait_for(lambda: (lambda l: l if "' theirs" in l else None)(copy_all()),
                     "the reloaded text", required=False)
    theirs = saved.decode("cp1252").split("\r\n")[:-1]  # the file's lines, as read
    check(lines and lines[:len(theirs)] == theirs,
          "activating the window reloads the file another program changed: %r" % lines)
    click(300, 300)
    type_text("x")
    wait_for(lambda: window(r"\*prog\.bas - Form1"), "the modified mark once more")
    keys("alt+F4")
    wait_for(lambda: window("tidybas"), "the question again")
    keys("n")  # No: close without saving
    wait_for(lambda: proc.poll() is not None, "the program to end")
    with open(path, "rb") as f:
        check(f.read() == saved and proc.returncode == 0,
              "No closes without saving and exits 0 (exit code %r)" % proc.returncode)

    # Keys right after a file opens: its "?" message dismissed with Enter,
    # then Ctrl+End and Ctrl+Right as chords, the key a few milliseconds after
    # Ctrl (xdotool's own pace); Shift+Tab; Escape and Enter in the list.
    path = os.path.join(folder, "keys.bas")
    with open(path, "wb") as f:
        f.write("rem \u03a9\r\n        a = 1\r\nend\r\n".encode("utf-8"))
    proc = subprocess.Popen(["wine64", EXE, "Z:" + path.replace("/", "\\")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: window("tidybas"), 'the message about the "?"')
    time.sleep(0.5)
    keys("Return")
    wait_for(lambda: window("tidybas") is None, "the message to go")
    time.sleep(0.5)

    def selected_after(*chord):
        """What Shift+Home (or Shift+End) selects after the chord, pressed fast."""
        set_clipboard("-")
        for c in chord:
            xdo("key", c)
            time.sleep(0.3)
        keys("shift+End" if chord[-1] == "ctrl+Right" else "shift+Home", "ctrl+c")
        got = wait_for(lambda: (lambda t: t if t != "-" else None)(clipboard()), "the copy",
                       timeout=3, required=False)
        keys("Left")
        return got

    got = selected_after("ctrl+End")
    check(got and got.lower() == "end",
          "the first Ctrl+End after the message goes to the end: %r" % got)
    got = selected_after("ctrl+Home", "ctrl+Right")
    check(got == "?", "Ctrl+Right goes to the next word: %r" % got)
    keys("Down", "End", "shift+Tab")
    time.sleep(0.3)
    keys("shift+Tab", "Return")
    type_text("pr")
    keys("ctrl+space", "Return")
    type_text("a = 1")
    keys("Return")
    type_text("pr")
    keys("ctrl+space", "Escape")
    type_text(" x")
    lines = copy_all()
    check(lines[1] == "a = 1", "Shift+Tab outdents a step at a time: %r" % lines[1:2])
    check(lines[2:5] == ["pr", "a = 1", "pr x"],
          "Enter and Escape close the completion list: %r" % lines[2:5])

    # Ctrl+Backspace outdents a selected block. It is read from the key itself:
    # Wine's WM_CHAR gives it as a plain Backspace, which would delete the selection.
    set_clipboard("    a = 1\n    b = 2\nc = 3")
    click(300, 300)
    keys("ctrl+a", "ctrl+v", "ctrl+Home", "shift+Down", "shift+End", "ctrl+BackSpace")
    lines = copy_all()
    check(lines == ["a = 1", "b = 2", "c = 3"], "Ctrl+Backspace outdents the block: %r" % lines)

    # Ctrl+A in the find box selects all of its text: typing then replaces it.
    keys("ctrl+f")
    wait_for(lambda: window("Find"), "the find dialog")
    time.sleep(0.5)
    type_text("zz")
    keys("ctrl+a")
    type_text("qq")
    got = copied("ctrl+a", "ctrl+c")
    check(got == "qq", "Ctrl+A in the find box selects its text: %r" % got)
    keys("Escape")
    wait_for(lambda: window("Find") is None, "the find dialog to hide")
    keys("alt+F4")
    wait_for(lambda: window("tidybas"), "the question about unsaved changes")
    keys("n")
    wait_for(lambda: proc.poll() is not None, "the program to end")

    # The view: a 300-character line, tab-indented lines and 123,457 lines,
    # so that the gutter has six digits to show.
    STRING = (192, 64, 32)  # the colour of string literals
    KEYWORD = (0, 0, 128)
    BLACK = (0, 0, 0)
    view = os.path.join(folder, "view.bas")
    long_line = "a" * 288 + ' = "the end"'
    with open(view, "wb") as f:
        f.write(("\r\n".join([long_line, "\tprint a", "x", "    print a", "x", "\t\tprint b",
                               "x", "        print b"] + ["x"] * (123457 - 8)) + "\r\n").encode())
    proc = subprocess.Popen(["wine64", EXE, "Z:" + view.replace("/", "\\")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: window(r"view\.bas - Form1"), 'the window "view.bas - Form1"')
    time.sleep(0.5)

    def row_pixels(s, row, colour, x0=0, x1=785):
        y0 = oy + row * line_height
        return [x for x in range(x0, x1)
                if any(s.pixel(ox + x, y) == colour for y in range(y0 + 1, y0 + line_height - 1))]

    s = Screen()
    # Six digits need a gutter to x = 56 (the text starts at 60 and tabs reach to 4 columns).
    check(s.pixel(ox + 56, oy + 200) == (128, 128, 128) and s.pixel(ox + 40, oy + 200) ==
          (200, 200, 200), "with 123,457 lines the gutter widens to x = 56")
    check(not row_pixels(s, 0, STRING), "the end of the long line lies right of the view")
    rows = {row: row_pixels(s, row, KEYWORD, 60) for row in (1, 3, 5, 7)}
    check(rows[1] and rows[1] == rows[3] and rows[5] and rows[5] == rows[7] and
          60 + 4 * char_width <= rows[1][0] < 60 + 5 * char_width and
          rows[5][0] - rows[1][0] == 4 * char_width,
          "tab-indented lines line up with space-indented ones, keywords recased: %r"
          % [r[:1] for r in rows.values()])

    click(300, 3)  # on line 0, then to its end
    keys("End")
    shown = []
    for _ in range(10):  # the caret blinks: look a few times
        s = Screen()
        strings = row_pixels(s, 0, STRING)
        # Drawn two pixels wide by a repaint, one pixel wide by the blink.
        bars = [x for x in range(60, 783)
                if all(s.pixel(ox + x, oy + y) == BLACK for y in range(2, line_height - 2))]
        shown.append((strings[-1] if strings else None, bars, strings[:1]))
        time.sleep(0.15)
    caret = [bars for end, bars, _ in shown if bars]
    check(caret and all(end is not None and end < bars[0] < 785 - 2 for end, bars, _ in shown
                        if bars),
          "End on a 300-character line: the view scrolls, the caret shows right after the text: %r"
          % shown[:2])
    before = shown[0][2][0] if shown[0][2] else None  # where the string starts
    xdo("mousemove", str(ox + 300), str(oy + 100))
    xdo("keydown", "shift")
    xdo("click", "4")
    xdo("keyup", "shift")
    time.sleep(0.5)
    after = row_pixels(Screen(), 0, STRING)
    check(before is not None and after and after[0] == before + 8 * char_width,
          "Shift+wheel scrolls eight columns to the left: %r, %r" % (before, after[:1]))
    keys("ctrl+End")
    time.sleep(0.5)
    s = Screen()
    check(row_pixels(s, 26, BLACK, 0, 8) and row_pixels(s, 26, BLACK, 40, 48) and
          not row_pixels(s, 26, BLACK, 48, 56),
          "line 123456's number is drawn whole, all six digits left of the gutter line")
    keys("alt+F4")
    wait_for(lambda: proc.poll() is not None, "the program to end")

    # Recovery: typing, a pause, the program killed (as by a crash); the next
    # start on the file offers the copy, and Yes (Recover) brings every line back.
    lost = os.path.join(folder, "lost.bas")
    with open(lost, "wb") as f:
        f.write(b"' old\r\n")
    proc = subprocess.Popen(["wine64", EXE, "Z:" + lost.replace("/", "\\")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: window(r"lost\.bas - Form1"), 'the window "lost.bas - Form1"')
    time.sleep(0.5)
    click(300, 300)
    keys("ctrl+Home")
    type_text("print 1")
    keys("Return")
    type_text("print 2")
    keys("Return")
    check(wait_for(lambda: copy_holding(b"rint 2"), "the recovery copy", required=False),
          "a pause in typing writes a recovery copy to %LOCALAPPDATA%\\tidybas")
    proc.kill()
    proc.wait()
    proc = subprocess.Popen(["wine64", EXE, "Z:" + lost.replace("/", "\\")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: window("tidybas"), "the offer of the recovery copy")
    keys("y")  # Yes: Recover
    wait_for(lambda: window(r"\*lost\.bas - Form1"), "the recovered, modified document")
    time.sleep(0.5)
    click(300, 300)
    lines = copy_all()
    check(lines[:3] == ["Print 1", "Print 2", "' old"],
          "the next start offers the copy and Recover brings back every line: %r" % lines)
    keys("ctrl+s")
    wait_for(lambda: window(r"lost\.bas - Form1"), "the saved caption")
    with open(lost, "rb") as f:
        saved = f.read()
    check(saved == b"Print 1\r\nPrint 2\r\n' old\r\n",
          "the recovered document saves with the file's line breaks: %r" % saved)
    check(wait_for(lambda: not recovery_copies(), "the copy to go", required=False),
          "the save removes the recovery copy")
    keys("alt+F4")
    wait_for(lambda: proc.poll() is not None, "the program to end")
    shutil.rmtree(folder)
finally:
    if proc.poll() is None:
        proc.kill()
    for h in helpers:
        if h.poll() is None:
            h.kill()

if failures:
    print("smoke: %d check(s) failed" % len(failures))
    sys.exit(1)
print("smoke: all checks passed")
