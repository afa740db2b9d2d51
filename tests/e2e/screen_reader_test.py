#!/usr/bin/python3
"""The real program as a screen reader meets it, through AT-SPI.

Run inside a private session bus (dbus-run-session): starts Xvfb and openbox, starts pramik with
Qt's AT-SPI bridge always on, and listens to AT-SPI's events as a screen reader does (Orca speaks
a notification that comes up, focus changes, and the states it asks for). Presses buttons and the
menu item through AT-SPI's action, as a screen reader's user would, and checks that each press
returns at once, even where a window or box opens.

Usage: screen_reader_test.py PRAMIK_EXECUTABLE PRAMIK_PLOT_EXECUTABLE
"""

import csv
import io
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi_checks  # noqa: E402
from atspi_checks import check, drain, failures  # noqa: E402

WAIT = 20.0  # seconds to wait for something to appear


def wait_for(find, seconds=WAIT):
    return atspi_checks.wait_for(find, seconds, 0.05)


# A field of the program's, asked for its text as a barrier: the program sends its events in
# order, so once it has answered, everything it sent before has arrived and can be delivered.
# Text is never cached on the listener's side: the question always reaches the program.
barrier_field = None


def barrier():
    if barrier_field is not None:
        try:
            barrier_field.queryText().characterCount
        except GLib.Error:
            pass
    drain()


class Listener:
    """Keeps the events a screen reader listens to: what came up, focus, states, descriptions."""

    kinds = [
        "object:state-changed:showing",
        "object:state-changed:focused",
        "object:state-changed:read-only",
        "object:state-changed:editable",
        "object:property-change:accessible-description",
        "focus:",
    ]

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self.heard, *self.kinds)

    def heard(self, event):
        try:
            role = event.source.getRole()
            name = event.source.name
            spoken = ""
            if event.type == "object:state-changed:showing" and event.detail1 \
                    and role == pyatspi.ROLE_NOTIFICATION:
                # What Orca speaks for it: the labels inside the notification.
                spoken = " ".join(child.name for child in event.source
                                  if child.getRole() == pyatspi.ROLE_LABEL)
            self.events.append((event.type, event.detail1, role, name, spoken))
        except GLib.Error:
            pass

    def clear(self):
        barrier()
        self.events = []

    def announced(self):
        """The notifications heard for a command: once the first has come, and the program has
        answered after it, so that a second one would have come too."""
        wait_for(self.notifications)
        barrier()
        return self.notifications()

    def notifications(self):
        return [spoken for (kind, detail, role, _, spoken) in self.events
                if kind == "object:state-changed:showing" and detail == 1
                and role == pyatspi.ROLE_NOTIFICATION]

    def focused(self):
        return [name for (kind, detail, _, name, _) in self.events
                if kind == "object:state-changed:focused" and detail == 1]

    def state_changes(self, state):
        return [(name, detail) for (kind, detail, _, name, _) in self.events
                if kind == "object:state-changed:" + state]


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "pramik":
            return app
    return None


def find(root, name, roles=None):
    def matches(node):
        return node is not None and node.name == name and (
            roles is None or node.getRole() in roles)
    if root is None:
        return None
    return pyatspi.findDescendant(root, matches)


def key(display, keys):
    """Presses keys on the keyboard in the main window, which the window manager focuses first."""
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Pramik$", "windowfocus",
                    "--sync", "key", "--delay", "50", keys],
                   env=dict(os.environ, DISPLAY=display), check=False, timeout=20)


def window_named(name, role):
    app = application()
    if app is None:
        return None
    for window in app:
        if window is not None and window.name == name and window.getRole() == role \
                and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def box_saying(text):
    """The message box on the screen whose text is text."""
    app = application()
    if app is None:
        return None
    for window in app:
        if window is None or not window.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if window.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
            continue
        if find(window, text) is not None:
            return window
    return None


def press(node, what):
    """Presses through AT-SPI's action, as a screen reader does; True if it returned. An action
    that opened a box or window inside the call would return only once that was answered, which
    nobody does while the call runs: the call times out (after 10 s) and fails. So returning at
    all is returning before what it opens, and no time decides it."""
    started = time.monotonic()
    try:
        node.queryAction().doAction(0)
        answered = True
    except GLib.Error as error:
        print("       the action failed: %s" % error.message, flush=True)
        answered = False
    took = time.monotonic() - started
    return check(answered, "pressing %s returns at once (%.3f s)" % (what, took))


QUERY_LIMIT = 8.0  # seconds a text query may take before the program counts as hung: only a hang

BOUNDARIES = [
    ("character", pyatspi.TEXT_BOUNDARY_CHAR),
    ("word start", pyatspi.TEXT_BOUNDARY_WORD_START),
    ("word end", pyatspi.TEXT_BOUNDARY_WORD_END),
    ("sentence start", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
    ("sentence end", pyatspi.TEXT_BOUNDARY_SENTENCE_END),
    ("line start", pyatspi.TEXT_BOUNDARY_LINE_START),
    ("line end", pyatspi.TEXT_BOUNDARY_LINE_END),
]


class Hung(Exception):
    """The program did not answer a query in time: it is stuck and nothing more can be asked."""


def ask(what, query):
    """Makes one query with a short time-out; its answer, or None if it was refused. Raises Hung
    if no answer came in time."""
    Atspi.set_timeout(int(QUERY_LIMIT * 1000), 15000)
    started = time.monotonic()
    try:
        return query()
    except GLib.Error as error:
        if time.monotonic() - started >= QUERY_LIMIT * 0.9:
            check(False, "%s answers (no answer in %.0f s: the program hangs)"
                  % (what, QUERY_LIMIT))
            raise Hung() from error
        return None
    finally:
        Atspi.set_timeout(10000, 15000)


def query_every_piece(field, value):
    """Every text query a screen reader makes on a field, before, at and after offsets over the
    whole text, by character, word, sentence and line: each answers with a piece of the text."""
    field.queryEditableText().setTextContents(value)
    text = field.queryText()
    length = len(value)
    offsets = sorted({0, 1, length // 2, length - 1, length} & set(range(0, length + 1)))
    wrong = []
    for (name, boundary) in BOUNDARIES:
        for (whence, query) in (("before", text.getTextBeforeOffset),
                                ("at", text.getTextAtOffset),
                                ("after", text.getTextAfterOffset)):
            for offset in offsets:
                what = "the text %s offset %d of %d by %s" % (whence, offset, length, name)
                answer = ask(what, lambda: query(offset, boundary))
                if answer is None:
                    wrong.append(what + ": refused")
                    continue
                piece, start, end = answer
                if not (0 <= start <= end <= length and piece == value[start:end]):
                    wrong.append("%s: %r [%d, %d)" % (what, piece, start, end))
    check(not wrong, "every text query on a field of %d characters answers with a piece of it%s"
          % (length, "" if not wrong else ": " + "; ".join(wrong[:3])))


def heard_value(field):
    """The field's value as a screen reader reads it: run by run of its text attributes."""
    text = field.queryText()
    length = text.characterCount
    offset = 0
    runs = []
    while offset < length:
        _, start, end = ask("the attributes at %d" % offset, lambda: text.getAttributes(offset))
        if end <= offset:
            # An empty run: the reader gets one character and goes on from the next.
            runs.append(text.getText(offset, offset + 1))
            offset += 1
        else:
            runs.append(text.getText(offset, end))
            offset = end
    return runs


def states(node):
    return node.getState()


def plotted_table(plot, lines):
    """pramik-plot's CSV for the lines on the initial limits, as records of fields."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "t.csv")
        subprocess.run([plot] + ["--line=" + line for line in lines] + ["-o", path],
                       check=True, timeout=60)
        with open(path, encoding="utf-8", newline="") as written:
            return [row for row in csv.reader(io.StringIO(written.read()))]


def heard_table(table):
    """A table as a screen reader walks it: each column's header, then every cell, row by row."""
    cells = table.queryTable()
    heard = [[cells.getColumnHeader(column).name for column in range(cells.nColumns)]]
    for row in range(cells.nRows):
        heard.append([cells.getAccessibleAt(row, column).name
                      for column in range(cells.nColumns)])
    return heard


def menu_shown(display):
    """Whether a popup menu of the program is on the screen: a window the window manager does
    not title, which takes the application's name."""
    shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^pramik$"],
                           env=dict(os.environ, DISPLAY=display), capture_output=True,
                           check=False, timeout=20)
    return shown.stdout.strip() != b""


def right_click(display, node):
    """A right click in the middle of a node, as the mouse gives it."""
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                    "click", "3"], env=dict(os.environ, DISPLAY=display), check=False, timeout=20)


def main():
    executable = sys.argv[1]
    plot = sys.argv[2]
    # A blocked action must show as a slow one, not as an early time-out.
    Atspi.set_timeout(10000, 15000)

    server = subprocess.Popen(
        ["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-dpi", "96",
         "-nolisten", "tcp"], stdout=subprocess.PIPE)
    display = ":" + server.stdout.readline().decode().strip()
    environment = dict(os.environ, DISPLAY=display)
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        listener = Listener()
        program_environment = dict(environment, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                   QT_QPA_PLATFORM="xcb", QT_FONT_DPI="96",
                                   QT_ACCESSIBILITY="1")
        program_environment.pop("QT_SCALE_FACTOR", None)
        program = subprocess.Popen([executable], env=program_environment)

        main_window = wait_for(lambda: window_named("Pramik", pyatspi.ROLE_FRAME))
        if not check(main_window is not None, "the main window is on the bus"):
            return
        field_a = wait_for(lambda: find(main_window, "Zadejte a", [pyatspi.ROLE_TEXT]))
        global barrier_field
        barrier_field = field_a
        check(field_a is not None and wait_for(
            lambda: states(field_a).contains(pyatspi.STATE_FOCUSED)),
            "the focus starts in 'Zadejte a'")

        print("       heard at start: %r, %s, %r" % (field_a.name, field_a.getRoleName(),
                                                      heard_value(field_a)), flush=True)
        # A screen reader reads a field's value whole, in one attribute run.
        check(heard_value(field_a) == ["-2"],
              "'Zadejte a' is read as '-2' in one run: %r" % heard_value(field_a))
        # Every text query a screen reader makes on a field answers, on texts it meets there.
        try:
            for value in ["", "-2", "-10", "1E5000", "e\u0301 x\u0301\u0323. a", "-1.5 " * 2000]:
                query_every_piece(field_a, value)
        except Hung:
            return
        field_a.queryEditableText().setTextContents("-2")
        field_a.queryText().setCaretOffset(2)

        # Moving by word in a field: the program goes on answering, and the word at the caret is
        # the number.
        key(display, "ctrl+Left")
        try:
            # The key has arrived once the caret has moved from the end.
            wait_for(lambda: ask("the caret", lambda: field_a.queryText().caretOffset) != 2)
            caret = ask("the caret", lambda: field_a.queryText().caretOffset)
            word = ask("the word at the caret after Ctrl+Left", lambda: field_a.queryText()
                       .getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_WORD_START))
            print("       heard after Ctrl+Left: %r (caret %r)" % (word, caret), flush=True)
            check(word is not None and word[0] == "-2",
                  "after Ctrl+Left the word at the caret is '-2': %r" % (word,))
            key(display, "ctrl+Right")
            wait_for(lambda: ask("the caret", lambda: field_a.queryText().caretOffset) != caret)
            caret = ask("the caret", lambda: field_a.queryText().caretOffset)
            word = ask("the word at the caret after Ctrl+Right", lambda: field_a.queryText()
                       .getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_WORD_START))
            print("       heard after Ctrl+Right: %r (caret %r)" % (word, caret), flush=True)
            check(word is not None and word[0] == "-2",
                  "after Ctrl+Right the word at the caret is '-2': %r" % (word,))
        except Hung:
            return

        # The picture: an enabled, readable image described as empty.
        picture = find(main_window, "Graf")
        check(picture is not None and picture.getRole() == pyatspi.ROLE_IMAGE,
              "the picture 'Graf' is an image")
        check(states(picture).contains(pyatspi.STATE_ENABLED)
              and states(picture).contains(pyatspi.STATE_SENSITIVE)
              and states(picture).contains(pyatspi.STATE_SHOWING),
              "the picture is enabled, sensitive and showing")
        # Qt 6.4's bridge publishes no Image interface; the description is the image's text.
        check(picture.description == "Prázdný obrázek, nic není nakresleno.",
              "the picture is described as empty")

        # Kreslení draws, and the change is heard without moving the focus.
        kreslit = find(main_window, "Kreslení", [pyatspi.ROLE_PUSH_BUTTON])
        listener.clear()
        press(kreslit, "Kreslení")
        heard = listener.announced()
        check(heard == [
            "Nakresleno. Klesající přímka y = -2x + 3 protíná osu x v bodě 1,50 a osu y v "
            "bodě 3,00."], "after Kreslení the line drawn is announced: %r" % heard)
        check("Graf" not in listener.focused(), "drawing does not move the focus")
        check(picture.description.startswith("Osa x od -5 do 5"),
              "the picture's description says what is drawn")

        # The description heard again: the drawn picture takes the focus last, after Ymax.
        ymax = find(main_window, "Ymax", [pyatspi.ROLE_TEXT])
        ymax.queryComponent().grabFocus()
        check(wait_for(lambda: states(ymax).contains(pyatspi.STATE_FOCUSED)),
              "the focus is in 'Ymax'")
        listener.clear()
        key(display, "Tab")
        check(wait_for(lambda: "Graf" in listener.focused()),
              "Tab from Ymax takes the focus to the picture: %r" % listener.focused())
        check(states(picture).contains(pyatspi.STATE_FOCUSABLE)
              and states(picture).contains(pyatspi.STATE_FOCUSED),
              "the focused picture is focusable and focused")
        print("       heard on the picture: %r, %s, %r"
              % (picture.name, picture.getRoleName(), picture.description), flush=True)
        check(picture.description.startswith("Osa x od -5 do 5")
              and "y = -2x + 3" in picture.description,
              "the focused picture is described whole")
        listener.clear()
        key(display, "Tab")
        check(wait_for(lambda: "Zadejte a" in listener.focused()),
              "Tab from the picture goes on to 'Zadejte a'")

        # The table of values, from the picture's menu: a dialog of its own beside the main
        # window, whose table a screen reader walks cell by cell, each column named by its
        # equation: pramik-plot's CSV for the same line.
        # Qt gives the open menu no place on the bus, so the item is chosen by the keys a sighted
        # user presses: Up from the top comes round to the last, Tisk…, and once more to it.
        right_click(display, picture)
        check(wait_for(lambda: menu_shown(display)), "a right click on the picture opens its menu")
        subprocess.run(["xdotool", "key", "--delay", "100", "Up", "Up", "Return"],
                       env=environment, check=False, timeout=20)
        table_window = wait_for(lambda: window_named("Tabulka hodnot", pyatspi.ROLE_DIALOG))
        if check(table_window is not None, "the table window is a dialog named 'Tabulka hodnot'"):
            table = find(table_window, "Tabulka hodnot", [pyatspi.ROLE_TABLE])
            if check(table is not None, "it holds a table named 'Tabulka hodnot'"):
                heard = heard_table(table)
                print("       heard in the table: %r ... %r" % (heard[:2], heard[-1:]), flush=True)
                check(heard == plotted_table(plot, ["-2,3"]),
                      "the table's headers and cells are pramik-plot's CSV")
            close = find(table_window, "Zavřít", [pyatspi.ROLE_PUSH_BUTTON])
            press(close, "the table window's Zavřít")
            check(wait_for(lambda: window_named("Tabulka hodnot", pyatspi.ROLE_DIALOG) is None),
                  "Zavřít closes the table window")

        # Nové zadání: announced; the limits turn read-only and not editable, and say so.
        nove = find(main_window, "Nové zadání", [pyatspi.ROLE_PUSH_BUTTON])
        listener.clear()
        press(nove, "Nové zadání")
        heard = listener.announced()
        check(heard == ["Nové zadání: zadejte a a b, meze os zůstávají a nelze je měnit."],
              "after Nové zadání the new input is announced: %r" % heard)
        xmin = find(main_window, "Xmin", [pyatspi.ROLE_TEXT])
        check(states(xmin).contains(pyatspi.STATE_READ_ONLY)
              and not states(xmin).contains(pyatspi.STATE_EDITABLE),
              "a locked limit is read-only and not editable")
        check(("Xmin", 1) in listener.state_changes("read-only")
              and ("Xmin", 0) in listener.state_changes("editable"),
              "the lock is sent as a state change: %r" % listener.state_changes("read-only"))

        # Kreslení with a wrong entry: the press returns, then the box comes up; after its OK the
        # focus is in the field in error.
        listener.clear()
        press(kreslit, "Kreslení with a wrong entry")
        # a and b are both empty; b is the one reported.
        box = wait_for(lambda: box_saying("Chybně zadaný údaj b"))
        if not check(box is not None, "the information box comes up after the press"):
            for window in application():
                print("       window %r %s %r" % (window.name, window.getRoleName(),
                                                  [(c.name, c.getRoleName()) for c in window]))
        check(("Xmin", 0) in listener.state_changes("read-only")
              and ("Xmin", 1) in listener.state_changes("editable"),
              "unlocking the limits is sent as a state change")
        check(states(xmin).contains(pyatspi.STATE_EDITABLE)
              and not states(xmin).contains(pyatspi.STATE_READ_ONLY),
              "an unlocked limit is editable and not read-only")
        if box is not None:
            print("       heard in the box: %r, %s, %r" % (
                box.name, box.getRoleName(),
                [(child.name, child.getRoleName()) for child in box]), flush=True)
            ok = find(box, "OK", [pyatspi.ROLE_PUSH_BUTTON])
            press(ok, "the box's OK")
            field_b = find(main_window, "Zadejte b", [pyatspi.ROLE_TEXT])
            check(wait_for(lambda: states(field_b).contains(pyatspi.STATE_FOCUSED)),
                  "after the box the focus is in 'Zadejte b'")

        # Mazání: announced; the picture stays in the tree, described as empty.
        mazani = find(main_window, "Mazání", [pyatspi.ROLE_PUSH_BUTTON])
        listener.clear()
        press(mazani, "Mazání")
        heard = listener.announced()
        check(heard == ["Smazáno: obrázek je prázdný a všechna pole jsou prázdná."],
              "after Mazání the erase is announced: %r" % heard)
        picture = find(main_window, "Graf")
        check(picture is not None and states(picture).contains(pyatspi.STATE_SHOWING)
              and picture.description == "Prázdný obrázek, nic není nakresleno.",
              "the erased picture stays in the tree, described as empty")
        check(not states(picture).contains(pyatspi.STATE_FOCUSABLE),
              "the erased picture takes no focus")

        # O programu: the press returns while the About window is open; it is a dialog of the
        # main window with a named text area; closing it gives the focus back with an event.
        kreslit_focus = wait_for(lambda: states(field_a).contains(pyatspi.STATE_FOCUSED))
        check(kreslit_focus, "the focus is in 'Zadejte a' before the About window")
        menu_item = find(main_window, "O programu", [pyatspi.ROLE_MENU_ITEM])
        listener.clear()
        press(menu_item, "O programu")
        about = wait_for(lambda: window_named("O programu", pyatspi.ROLE_DIALOG))
        check(about is not None, "the About window is a dialog named 'O programu'")
        if about is not None:
            text = find(about, "Popis programu", [pyatspi.ROLE_TEXT])
            check(text is not None, "its text area is named 'Popis programu'")
            closing = find(about, "Konec", [pyatspi.ROLE_PUSH_BUTTON])
            listener.clear()
            press(closing, "the About window's Konec")
            check(wait_for(lambda: "Zadejte a" in listener.focused()),
                  "closing it gives the focus back to 'Zadejte a' with a focus event")

        # Konec: the press returns, then the question comes up; No keeps the program.
        konec = find(main_window, "Konec", [pyatspi.ROLE_PUSH_BUTTON])
        press(konec, "Konec")
        question = wait_for(lambda: box_saying("Opravdu chcete skončit?"))
        check(question is not None, "the confirmation comes up after the press")
        if question is not None:
            no = find(question, "No", [pyatspi.ROLE_PUSH_BUTTON])
            press(no, "the confirmation's No")
            gone = wait_for(lambda: box_saying("Opravdu chcete skončit?") is None)
            # Answering after the box has gone, the program is still running.
            check(gone and ask("the field a after No",
                               lambda: field_a.queryText().characterCount) is not None
                  and program.poll() is None, "after No the program goes on")
    finally:
        if program is not None:
            program.kill()
            program.wait(10)
        manager.terminate()
        manager.wait(10)
        server.terminate()
        server.wait(10)

    if failures:
        print("%d checks failed" % len(failures), flush=True)


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
